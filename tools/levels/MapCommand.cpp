/*
 * Turns the words of a command line into a PNG of one track. The words are sorted into options and
 * two file names, and paths not given get their defaults. The themes are read before the track,
 * because the reader checks the track against them and the map takes its colours from them. The
 * first stage that fails prints its reason to stderr and ends the command with 1, so the picture
 * is written only after everything before it has succeeded.
 */
#include "MapCommand.h"

#include <cstdio>
#include <filesystem>

#include "InputFile.h"
#include "LevelMap.h"
#include "Themes.h"
#include "TrackBuild.h"
#include "TrackReader.h"

namespace cw::levels {

namespace {

namespace fs = std::filesystem;

// As build reads them: refused by size (1 MB) before they are read.
bool ReadText(const fs::path& path, std::string& out) {
  std::string error;
  if (InputFile::Read(path, out, error)) return true;
  std::fprintf(stderr, "%s\n", error.c_str());
  return false;
}

int Usage(const char* why) {
  std::fprintf(stderr, "charmwalk-levels map: %s\nusage: charmwalk-levels %s\n", why, kMapUsage);
  return 1;
}

}  // namespace

int MapCommand(const std::vector<std::string>& args) {
  std::vector<fs::path> files;
  fs::path themesFile, font, package;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--themes" || a == "--font" || a == "--package") {
      // The next word is taken as the value whatever it looks like: "--font --themes" makes
      // "--themes" the font. An option given twice keeps its last value.
      if (i + 1 >= args.size()) return Usage((a + " needs a value").c_str());
      (a == "--themes" ? themesFile : a == "--font" ? font : package) = args[++i];
    } else if (a.starts_with("--")) {
      return Usage(("unknown option " + a).c_str());
    } else {
      files.emplace_back(a);
    }
  }
  // Counted after the loop, so options may stand before, between or after the two files.
  if (files.size() != 2) return Usage("expected a track and the picture to write");
  const fs::path& trackFile = files[0];
  const fs::path& out = files[1];
  if (out.extension() != ".png") return Usage((out.string() + ": the picture is written as a .png").c_str());
  // The package's own themes and font unless the command line says.
  if (package.empty()) package = TrackBuild::DefaultPackage();
  // The package must be settled first, since both defaults are built from it.
  if (themesFile.empty()) themesFile = TrackBuild::ThemesIn(package);
  if (font.empty()) font = package / "Resources" / "Fonts" / "NotoSansSC-Bold.otf";

  std::string text;
  Themes themes;
  if (!ReadText(themesFile, text)) return 1;
  if (!themes.Read(text, themesFile.string())) {
    for (const std::string& e : themes.Errors()) std::fprintf(stderr, "%s\n", e.c_str());
    return 1;
  }
  if (!ReadText(trackFile, text)) return 1;
  TrackReader reader;
  if (!reader.Read(text, trackFile.string(), &themes)) {
    for (const std::string& e : reader.Errors()) std::fprintf(stderr, "%s\n", e.c_str());
    return 1;
  }
  const Track& track = reader.Result();
  LevelMap map;
  // A font that cannot be opened also ends here, so no picture is written without its labels.
  if (!map.Draw(track, themes.Find(track.theme), font)) {
    std::fprintf(stderr, "charmwalk-levels map: %s\n", map.Error().c_str());
    return 1;
  }
  if (!map.WritePng(out)) {
    std::fprintf(stderr, "charmwalk-levels map: %s\n", map.Error().c_str());
    return 1;
  }
  std::printf("%s: %dx%d, %d column%s\n", out.string().c_str(), map.Width(), map.Height(), map.Columns(),
              map.Columns() == 1 ? "" : "s");
  return 0;
}

}  // namespace cw::levels
