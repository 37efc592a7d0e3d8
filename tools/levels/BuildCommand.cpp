#include "BuildCommand.h"

#include <cstdio>
#include <filesystem>

#include "InputFile.h"
#include "Themes.h"
#include "TrackBuilder.h"
#include "TrackReader.h"
#include "platform/resources/FileContents.h"

namespace cw::levels {

namespace {

namespace fs = std::filesystem;

bool ReadFile(const fs::path& path, std::string& out, std::string& error) { return InputFile::Read(path, out, error); }

// Written whole or not at all, with the reason when not (a full disk, a file-size limit).
bool WriteFile(const fs::path& path, const std::string& text) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::string why;
  if (engine::WriteFileContents(path, text, why)) return true;
  std::fprintf(stderr, "%s: %s\n", path.string().c_str(), why.c_str());
  return false;
}

}  // namespace

int BuildCommand(const std::vector<std::string>& args) {
  std::vector<fs::path> tracks;
  fs::path out = ".", themesFile, baseFile, resources;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](fs::path& to) {
      if (i + 1 >= args.size()) return false;
      to = args[++i];
      return true;
    };
    bool ok = true;
    if (a == "--out") ok = value(out);
    else if (a == "--themes") ok = value(themesFile);
    else if (a == "--base") ok = value(baseFile);
    else if (a == "--resources") ok = value(resources);
    else if (a.starts_with("--")) ok = false;
    else tracks.emplace_back(a);
    if (!ok) {
      std::fprintf(stderr, "charmwalk-levels build: %s needs a value or is unknown\n", a.c_str());
      return 1;
    }
  }
  if (tracks.empty()) {
    std::fprintf(stderr, "charmwalk-levels build: no track given\n");
    return 1;
  }
  // By default the repository's layout: assets/tracks/themes.txt beside the tracks, the base
  // scene assets/templates/Track/Base.json, the materials in the package's Resources beside its Scenes.
  if (themesFile.empty()) themesFile = tracks.front().parent_path() / "themes.txt";
  if (baseFile.empty()) baseFile = themesFile.parent_path().parent_path() / "templates" / "Track" / "Base.json";
  if (resources.empty()) resources = (fs::absolute(out) / "..").lexically_normal() / "Resources";

  std::string text, error;
  Themes themes;
  if (!ReadFile(themesFile, text, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (!themes.Read(text, themesFile.string())) {
    for (const std::string& e : themes.Errors()) std::fprintf(stderr, "%s\n", e.c_str());
    return 1;
  }
  const std::optional<TrackBuilder::Json> base = InputFile::ReadScene(baseFile, error);
  if (!base) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  int code = 0;
  for (const fs::path& path : tracks) {
    if (!ReadFile(path, text, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      code = 1;
      continue;
    }
    TrackReader reader;
    if (!reader.Read(text, path.string(), &themes)) {
      for (const std::string& e : reader.Errors()) std::fprintf(stderr, "%s\n", e.c_str());
      // Nor is an earlier build of it left to be played as if it were this one; a name that is no
      // level's (BuildList, Start, "..") names no build of it either.
      std::error_code ec;
      if (TrackReader::IsLevelName(reader.Result().scene)) fs::remove(out / (reader.Result().scene + ".json"), ec);
      code = 1;
      continue;
    }
    const Track& track = reader.Result();
    const Themes::Theme& theme = *themes.Find(track.theme);
    const TrackBuilder::Json scene = TrackBuilder::Scene(track, theme, *base);
    bool ok = WriteFile(out / (track.scene + ".json"), scene.dump(1) + "\n");
    for (const auto& [name, material] : TrackBuilder::Materials(theme))
      ok = WriteFile(resources / (name + ".mat"), material.dump() + "\n") && ok;
    if (!ok) code = 1;
  }
  return code;
}

}  // namespace cw::levels
