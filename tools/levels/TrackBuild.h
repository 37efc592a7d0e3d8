// TrackBuild: a track file built in memory as `charmwalk-levels build` builds it: the level scene's
// JSON text and its theme's materials, or the reader's messages when the track has faults. The
// themes and the base scene come from files, by default the package's own (Tracks/themes.txt
// and the track template Resources/Track/Base.json), so that a track anywhere builds without naming them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Themes.h"

namespace cw::levels {

class TrackBuild {
 public:
  struct Level {
    std::string scene;  // the scene's name: the track file's name without .track
    std::string json;   // the scene file's text
    // Each material's path under Resources/ ("Themes/meadow/Top.mat") and its text.
    std::vector<std::pair<std::string, std::string>> materials;
  };

  // The package the tools and the game use when none is given: $CHARMWALK_PACKAGE, else
  // package/ beside the running program.
  static std::filesystem::path DefaultPackage();
  // Where a package keeps the themes file and the base scene the tracks are built on.
  static std::filesystem::path ThemesIn(const std::filesystem::path& package);
  static std::filesystem::path BaseIn(const std::filesystem::path& package);

  // Reads the themes and the base scene; false with the messages in errors().
  bool Load(const std::filesystem::path& themesFile, const std::filesystem::path& baseFile);
  // Reads and builds a track file; false with its messages in errors() (one a line, in line
  // order, as `build` prints them). Load must have succeeded.
  bool Build(const std::filesystem::path& track, Level& out);
  // The same for a track's text already read (path names it in the messages).
  bool BuildText(const std::string& text, const std::string& path, Level& out);

  const std::vector<std::string>& errors() const { return errors_; }
  // The scene name a track of faults would have had, when its name is a level's (so that a stale
  // build of it can be removed); empty otherwise.
  const std::string& faultyScene() const { return faultyScene_; }

 private:
  Themes themes_;
  std::optional<nlohmann::ordered_json> base_;
  std::vector<std::string> errors_;
  std::string faultyScene_;
};

}  // namespace cw::levels
