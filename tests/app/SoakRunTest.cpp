// A short soak: the bot plays twelve levels in one process, cycling over the package's first two
// level scenes, and what the run holds at the end of a level (objects, tweens, routines, pooled
// objects, listeners, tasks, assets, animation-event entries) is the same at the end of that scene ten levels later. In
// the sanitized build the program's own leak check runs at exit too. The long run with memory
// figures is tools/soak.py.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/PlayRunFixture.h"
#include "support/RunProgram.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

const char* const kCounts[] = {"game_objects", "objects", "tweens", "routines", "runner_routines", "phase_hooks",
                               "assets", "pooled_in", "pooled_out", "listeners", "time_tasks", "animation_events"};

// The build's package with a build list of the start-up scene and its first two level scenes.
class TwoLevelPackage {
 public:
  TwoLevelPackage() {
    const fs::path package = CHARMWALK_PACKAGE_DIR;
    for (const char* part : {"Java", "Resources", "StreamingAssets"})
      fs::create_directory_symlink(fs::absolute(package / part), dir.path() / part);
    fs::create_directories(dir.path() / "Scenes");
    nlohmann::json list = nlohmann::json::parse(std::ifstream(package / "Scenes/BuildList.json"));
    std::vector<std::string> scenes = list["scenes"];
    scenes.resize(std::min<size_t>(scenes.size(), 3));
    for (const std::string& scene : scenes)
      fs::copy_file(package / "Scenes" / (scene + ".json"), dir.path() / "Scenes" / (scene + ".json"));
    std::ofstream(dir.path() / "Scenes/BuildList.json") << nlohmann::json{{"scenes", scenes}}.dump();
    levelScenes = static_cast<int>(scenes.size()) - 1;
  }
  std::string path() const { return dir.path().string(); }
  int levelScenes = 0;

 private:
  cw::test::TempDir dir;
};

std::vector<nlohmann::json> SoakLines(const std::string& output) {
  std::vector<nlohmann::json> out;
  const std::string text = "\n" + output;
  size_t at = 0;
  while ((at = text.find("\nsoak {", at)) != std::string::npos) {
    const size_t end = text.find('\n', at + 1);
    out.push_back(nlohmann::json::parse(text.substr(at + 6, end - at - 6)));
    at = end;
  }
  return out;
}

TEST(SoakRun, TwelveLevelsEndWithWhatTheSameSceneHeldTenLevelsBefore) {
  TwoLevelPackage package;
  ASSERT_EQ(package.levelScenes, 2) << "the package has fewer than two level scenes";
  cw::test::TempDir data;
  // The sanitized program checks for leaks at exit only with the JVM's settings (JavaRuntime).
  const std::string lsan = "LSAN_OPTIONS=use_tls=0:suppressions=" + std::string(CHARMWALK_SOURCE_DIR) +
                           "/tests/sanitizers/lsan.supp ";
  const cw::test::ProgramOutput run =
      cw::test::RunShell(lsan + std::string(CHARMWALK_BIN_DIR) + "/charmwalk --headless --mute --autoplay --levels 12" +
                         " --soak-stats --seed 7 --package " + package.path() + " --data-dir " + data.path().string());
  ASSERT_EQ(run.code, 0) << run.text;
  EXPECT_EQ(run.text.find("LeakSanitizer"), std::string::npos) << run.text;

  const auto results = cw::test::Results(run.text);
  const auto soaks = SoakLines(run.text);
  ASSERT_EQ(results.size(), 12u) << run.text;
  ASSERT_EQ(soaks.size(), 12u) << run.text;
  for (size_t i = 0; i < soaks.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    EXPECT_EQ(soaks[i]["level"], i + 1);
    EXPECT_EQ(soaks[i]["scene"], results[i]["scene"]);
    EXPECT_EQ(results[i]["outcome"], "win") << "the comparison needs both levels won";
#if defined(__linux__)
    EXPECT_GT(soaks[i]["rss_kb"].get<long long>(), 0);
    EXPECT_GE(soaks[i]["peak_rss_kb"].get<long long>(), soaks[i]["rss_kb"].get<long long>() / 2);
#endif
    EXPECT_GT(soaks[i]["game_objects"].get<int>(), 0);
    EXPECT_GT(soaks[i]["objects"].get<int>(), soaks[i]["game_objects"].get<int>());
  }
  // Level 2 against level 12: the same scene, five rounds of the list apart. (The first level
  // is not a fair start: the scene's pools are made at its end, for the coin burst.)
  const nlohmann::json& early = soaks[1];
  const nlohmann::json& late = soaks[11];
  ASSERT_EQ(early["scene"], late["scene"]);
  for (const char* count : kCounts) EXPECT_EQ(early[count], late[count]) << count << "\n" << run.text;
}

}  // namespace
