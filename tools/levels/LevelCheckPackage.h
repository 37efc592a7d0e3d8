// LevelCheckPackage: the game's package with scenes of the caller's own added to its build list
// (a level built from a track file, a test's scene), in a temporary folder that goes with it.
// The package's own files are linked, not copied; a scene named as one of the package's takes
// that one's place (and build index), any other is added at the end of the list.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace cw::levels {

class LevelCheckPackage {
 public:
  // False (with error) when the package's build list cannot be read.
  bool Open(const std::filesystem::path& package, std::string& error);
  ~LevelCheckPackage();

  // The build list, in order (index 0 is the start-up scene).
  const std::vector<std::string>& scenes() const { return scenes_; }
  // The folder to run the game with: the package itself until a scene is added.
  const std::filesystem::path& dir() const { return overlay_.empty() ? package_ : overlay_; }

  // Leaves the start-up scene alone in the build list, so that the scenes added next are its only
  // levels (a track played on its own).
  void KeepStartOnly() {
    if (scenes_.size() > 1) scenes_.resize(1);
  }
  // Adds a scene (its JSON text) under name; returns its build index, or -1 with error.
  int Add(const std::string& name, const std::string& text, std::string& error);
  // Writes a resource file (path under Resources/, "Themes/meadow/Top.mat"); the package's own
  // resources are copied first (the game refuses a resource reached through a link out of them).
  bool AddResource(const std::string& path, const std::string& text, std::string& error);

  // Reads a package's build list.
  static bool ReadBuildList(const std::filesystem::path& package, std::vector<std::string>& scenes, std::string& error);

 private:
  bool MakeOverlay(std::string& error);
  bool WriteBuildList(std::string& error) const;

  std::filesystem::path package_;
  std::filesystem::path overlay_;
  std::vector<std::string> scenes_;
};

}  // namespace cw::levels
