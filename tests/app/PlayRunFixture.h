// What the tests of levels played from the command line share: the build's package with its
// level scenes replaced by the fixture levels, and the result lines of a run.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/RunProgram.h"
#include "support/TestEngine.h"

namespace cw::test {

inline const char* const kFixtureLevels[] = {"SubtractToZero", "TooFewFollowers", "StrongerRival", "BotCourse", "OffTheEnd"};

// The build's package with its scenes replaced by the start-up scene and the fixture levels.
class FixturePackage {
 public:
  FixturePackage() {
    namespace fs = std::filesystem;
    const fs::path package = CHARMWALK_PACKAGE_DIR;
    const fs::path source = CHARMWALK_SOURCE_DIR;
    for (const char* part : {"Java", "Resources", "StreamingAssets"})
      fs::create_directory_symlink(fs::absolute(package / part), dir.path() / part);
    fs::create_directories(dir.path() / "Scenes");
    fs::copy_file(package / "Scenes/Start.json", dir.path() / "Scenes/Start.json");
    nlohmann::json list = {{"scenes", {"Start"}}};
    for (const char* level : kFixtureLevels) {
      fs::copy_file(source / "tests/fixtures/play/Scenes" / (std::string(level) + ".json"),
                    dir.path() / "Scenes" / (std::string(level) + ".json"));
      list["scenes"].push_back(level);
    }
    std::ofstream(dir.path() / "Scenes/BuildList.json") << list.dump();
  }
  std::string path() const { return dir.path().string(); }

 private:
  TempDir dir;
};

// The result lines a run printed, parsed, in order.
inline std::vector<nlohmann::json> Results(const std::string& output) {
  const std::string text = "\n" + output;
  std::vector<nlohmann::json> out;
  size_t at = 0;
  while ((at = text.find("\nresult {", at)) != std::string::npos) {
    const size_t end = text.find('\n', at + 1);
    out.push_back(nlohmann::json::parse(text.substr(at + 8, end - at - 8)));
    at = end;
  }
  return out;
}

// The result lines themselves, as printed.
inline std::vector<std::string> ResultLines(const std::string& output) {
  std::vector<std::string> out;
  const std::string text = "\n" + output;
  size_t at = 0;
  while ((at = text.find("\nresult {", at)) != std::string::npos) {
    const size_t end = text.find('\n', at + 1);
    out.push_back(text.substr(at + 1, end - at - 1));
    at = end;
  }
  return out;
}

inline ProgramOutput Charmwalk(const std::string& args) { return RunProgram("charmwalk", args); }

}  // namespace cw::test
