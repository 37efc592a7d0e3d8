/*
 * Builds a level's scene and material texts from a track file. Load comes first and keeps the
 * themes and the base scene, which later builds share. Build reads the file and hands its text to
 * BuildText, which parses it and passes the track to TrackBuilder. A failure returns false with
 * the reasons in errors_.
 */
#include "TrackBuild.h"

#include <cstdlib>

#include "InputFile.h"
#include "TrackBuilder.h"
#include "TrackReader.h"

namespace cw::levels {

namespace fs = std::filesystem;

// A variable set to nothing counts as unset. Otherwise the folder lies beside the executable:
// /opt/bin/tool gives /opt/bin/package. If the link cannot be read, the working directory stands
// in.
fs::path TrackBuild::DefaultPackage() {
  if (const char* env = std::getenv("CHARMWALK_PACKAGE"); env && *env) return env;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return (ec ? fs::current_path(ec) : exe.parent_path()) / "package";
}

fs::path TrackBuild::ThemesIn(const fs::path& package) { return package / "Tracks" / "themes.txt"; }
fs::path TrackBuild::BaseIn(const fs::path& package) { return package / "Resources" / "Track" / "Base.json"; }

bool TrackBuild::Load(const fs::path& themesFile, const fs::path& baseFile) {
  errors_.clear();
  std::string text, error;
  if (!InputFile::Read(themesFile, text, error)) {
    errors_.push_back(error);
    return false;
  }
  themes_ = Themes();
  if (!themes_.Read(text, themesFile.string())) {
    errors_ = themes_.Errors();
    return false;
  }
  base_ = InputFile::ReadScene(baseFile, error);
  if (!base_) {
    errors_.push_back(error);
    return false;
  }
  return true;
}

bool TrackBuild::Build(const fs::path& track, Level& out) {
  std::string text, error;
  if (!InputFile::Read(track, text, error)) {
    errors_ = {error};
    faultyScene_.clear();
    return false;
  }
  return BuildText(text, track.string(), out);
}

bool TrackBuild::BuildText(const std::string& text, const std::string& path, Level& out) {
  errors_.clear();
  faultyScene_.clear();
  if (!base_) {
    errors_.push_back(path + ": no themes and base scene to build it on");
    return false;
  }
  TrackReader reader;
  if (!reader.Read(text, path, &themes_)) {
    errors_ = reader.Errors();
    // The reader's result is used even after a failed read, but only for a scene name of the
    // proper form.
    if (TrackReader::IsLevelName(reader.Result().scene)) faultyScene_ = reader.Result().scene;
    return false;
  }
  const Track& track = reader.Result();
  // Needs the track's theme to be in themes_, the same set the reader was given.
  const Themes::Theme& theme = *themes_.Find(track.theme);
  // First write to out, so a failed build leaves the caller's level as it was.
  out.scene = track.scene;
  out.json = TrackBuilder::Scene(track, theme, *base_).dump(1) + "\n";
  out.materials.clear();
  for (const auto& [name, material] : TrackBuilder::Materials(theme)) out.materials.emplace_back(name + ".mat", material.dump() + "\n");
  return true;
}

}  // namespace cw::levels
