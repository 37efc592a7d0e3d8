// The game starts its Java runtime on a thread of its own and never waits for it: a run that ends
// before the JVM is up exits at once with its status and its output whole (the SDK calls made
// meanwhile dropped, said once), and one that lasts gets every call through, in order.
#include <gtest/gtest.h>

#include "support/JsonLines.h"
#include "support/RunProgram.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

std::vector<std::string> TrackedIds(const std::filesystem::path& dataDir) {
  std::vector<std::string> ids;
  const auto file = dataDir / "events" / "sdk.jsonl";
  if (!std::filesystem::exists(file)) return ids;
  for (const auto& line : test::ReadJsonLines(file)) ids.push_back(line["eventId"]);
  return ids;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(JavaStartRunTest, ARunEndingBeforeOrAfterTheJvmIsUpExitsWithItsOutputAndLosesNoCallOnceUp) {
  struct Case {
    std::string args;
    std::string line;  // what the run prints last
  };
  const std::vector<Case> cases = {
      {"--headless --frames 1", "headless: 1 frames; active scene \"Start\""},
      {"--headless --frames 5", "headless: 5 frames; active scene \"Level1\""},
      {"--headless --autoplay", "result {\"scene\":\"Level1\""},
  };
  // What the start and Level1 tell the SDK's tracker, in order.
  const std::vector<std::string> all = {"network", "total_time", "network2", "App_start", "Loading_success",
                                        "Loading_time", "level_start", "level_victor"};
  for (const Case& c : cases) {
    test::TempDir dir;
    // In its own folder, where a JVM that crashed would leave its report.
    const auto out = test::RunShell("cd " + dir.path().string() + " && " + CHARMWALK_BIN_DIR + "/charmwalk " + c.args +
                                    " --data-dir " + (dir / "data").string());
    SCOPED_TRACE(c.args + "\n" + out.text);
    EXPECT_EQ(out.code, 0);
    EXPECT_TRUE(Has(out.text, c.line));
    EXPECT_FALSE(Has(out.text, "Sanitizer")) << "no sanitizer report";
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      EXPECT_NE(entry.path().filename().string().rfind("hs_err", 0), 0u) << entry.path();
    }
    if (Has(out.text, "No Java runtime")) continue;  // a machine without a JDK: nothing to track
    const auto ids = TrackedIds(dir / "data");
    if (Has(out.text, "SDK calls dropped: the Java runtime was not up before the game ended")) {
      // Dropped, never half-run: what waited reached nothing.
      EXPECT_TRUE(ids.empty()) << ids.size();
    } else if (Has(c.args, "autoplay")) {
      EXPECT_EQ(ids, all);
    } else {
      // A short run that saw the JVM up: what it sent so far, in order.
      ASSERT_LE(ids.size(), all.size());
      EXPECT_EQ(ids, std::vector<std::string>(all.begin(), all.begin() + static_cast<long>(ids.size())));
    }
  }
}

}  // namespace
}  // namespace cw
