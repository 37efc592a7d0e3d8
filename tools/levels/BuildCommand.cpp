#include "BuildCommand.h"

#include <cstdio>
#include <filesystem>

#include "TrackBuild.h"
#include "platform/resources/FileContents.h"

namespace cw::levels {

namespace {

namespace fs = std::filesystem;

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
  fs::path out = ".", themesFile, baseFile, resources, package;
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
    else if (a == "--package") ok = value(package);
    else if (a.starts_with("--")) ok = false;
    else tracks.emplace_back(a);
    if (!ok) {
      std::fprintf(stderr, "charmwalk-levels build: %s needs a value or is unknown\nusage: charmwalk-levels %s\n", a.c_str(),
                   kBuildUsage);
      return 1;
    }
  }
  if (tracks.empty()) {
    std::fprintf(stderr, "charmwalk-levels build: no track given\nusage: charmwalk-levels %s\n", kBuildUsage);
    return 1;
  }
  // By default the package's own themes and base scene, so a track builds wherever it lies; the
  // materials go to the Resources beside the scenes' folder.
  if (package.empty()) package = TrackBuild::DefaultPackage();
  if (themesFile.empty()) themesFile = TrackBuild::ThemesIn(package);
  if (baseFile.empty()) baseFile = TrackBuild::BaseIn(package);
  if (resources.empty()) resources = (fs::absolute(out) / "..").lexically_normal() / "Resources";

  TrackBuild build;
  if (!build.Load(themesFile, baseFile)) {
    for (const std::string& e : build.errors()) std::fprintf(stderr, "%s\n", e.c_str());
    return 1;
  }
  int code = 0;
  for (const fs::path& path : tracks) {
    TrackBuild::Level level;
    if (!build.Build(path, level)) {
      for (const std::string& e : build.errors()) std::fprintf(stderr, "%s\n", e.c_str());
      // Nor is an earlier build of it left to be played as if it were this one; a name that is no
      // level's (BuildList, Start, "..") names no build of it either.
      std::error_code ec;
      if (!build.faultyScene().empty()) fs::remove(out / (build.faultyScene() + ".json"), ec);
      code = 1;
      continue;
    }
    bool ok = WriteFile(out / (level.scene + ".json"), level.json);
    for (const auto& [name, material] : level.materials) ok = WriteFile(resources / name, material) && ok;
    if (!ok) code = 1;
  }
  return code;
}

}  // namespace cw::levels
