// The build's package with its levels replaced by tracks built here: a temp folder whose Scenes
// hold the start-up scene and the built levels, and whose Resources are a copy of the package's
// with the themes' materials the build writes. The game runs it with --package; the build's own
// package is left as it is.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/RunProgram.h"
#include "support/TestEngine.h"

namespace cw::test {

class TrackPackage {
 public:
  TrackPackage() {
    namespace fs = std::filesystem;
    const fs::path package = CHARMWALK_PACKAGE_DIR;
    for (const char* part : {"Java", "StreamingAssets"})
      fs::create_directory_symlink(fs::absolute(package / part), dir_.path() / part);
    // Copied, not linked: the resources refuse a path that leads out of their folder. A
    // theme's materials are left for the build to write.
    fs::copy(package / "Resources", dir_.path() / "Resources", fs::copy_options::recursive);
    fs::remove_all(dir_.path() / "Resources/Themes");
    fs::create_directories(dir_.path() / "Scenes");
    fs::copy_file(package / "Scenes/Start.json", dir_.path() / "Scenes/Start.json");
  }

  // Builds the tracks (paths, as the tool takes them) with the fixture themes into Scenes/ and
  // lists them after Start; the tool's output (its messages) is returned.
  ProgramOutput Build(const std::vector<std::string>& tracks,
                      const std::string& themes = CHARMWALK_SOURCE_DIR "/tests/fixtures/tracks/themes.txt") {
    std::string args = "build";
    nlohmann::json list = {{"scenes", {"Start"}}};
    for (const std::string& t : tracks) {
      args += " '" + t + "'";
      list["scenes"].push_back(std::filesystem::path(t).stem().string());
    }
    args += " --out '" + (dir_.path() / "Scenes").string() + "' --themes '" + themes + "' --base '" CHARMWALK_SOURCE_DIR
            "/assets/templates/Track/Base.json'";
    std::ofstream(dir_.path() / "Scenes/BuildList.json") << list.dump();
    return RunProgram("charmwalk-levels", args);
  }

  std::string path() const { return dir_.path().string(); }
  std::filesystem::path scene(const std::string& name) const { return dir_.path() / "Scenes" / (name + ".json"); }

 private:
  TempDir dir_;
};

}  // namespace cw::test
