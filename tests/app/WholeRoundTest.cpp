// Whole rounds from the command line, as a tester runs them: the bot plays levels in a row
// through the panels (it taps the start panel, plays, taps on from the result or lose panel),
// and the data folder holds what a player would have after them: the level number, the coins of
// every payout and the level scene to start at next. The same seed plays the same rounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/PlayRunFixture.h"
#include "support/RunProgram.h"
#include "support/TestEngine.h"

namespace {

using cw::test::Charmwalk;
using cw::test::ProgramOutput;
using cw::test::Results;

// A stored value as `charmwalk prefs get` prints it (the first line).
std::string Pref(const cw::test::TempDir& data, const std::string& key) {
  const ProgramOutput out = Charmwalk("prefs get " + key + " --data-dir " + data.path().string());
  EXPECT_EQ(out.code, 0) << key << ": " << out.text;
  return out.text.substr(0, out.text.find('\n'));
}

TEST(WholeRound, ThirteenLevelsByTheBotPayEveryWinAndMoveOnWrappingTheBuildList) {
  std::vector<std::string> lines[2];
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    cw::test::TempDir data;
    const ProgramOutput out = Charmwalk("--headless --autoplay --levels 13 --seed 7 --data-dir " + data.path().string());
    ASSERT_EQ(out.code, 0) << out.text;
    const auto results = Results(out.text);
    ASSERT_EQ(results.size(), 13u) << out.text;
    // The build list is Start, Level1 ... Level12: after the twelfth level the first comes again,
    // and the level number goes on counting.
    long long payouts = 0;
    for (int i = 0; i < 13; ++i) {
      const nlohmann::json& r = results[i];
      const int index = i % 12 + 1;
      EXPECT_EQ(r["index"], index) << r;
      EXPECT_EQ(r["scene"], "Level" + std::to_string(index));
      EXPECT_EQ(r["outcome"], "win") << r;
      EXPECT_GT(r["payout"].get<long long>(), 0);
      payouts += r["payout"].get<long long>();
    }
    EXPECT_EQ(out.text.find("[error]"), std::string::npos) << out.text;
    EXPECT_EQ(Pref(data, "level"), "14");
    EXPECT_EQ(Pref(data, "coinCount"), std::to_string(payouts));
    EXPECT_EQ(Pref(data, "level_complete"), "2");
    lines[run] = cw::test::ResultLines(out.text);
  }
  EXPECT_EQ(lines[0], lines[1]);
}

TEST(WholeRound, ALossIsReplayedAndCountsAsALevel) {
  // The fixture's second level cannot be won: a gap that needs a follower nobody gives.
  cw::test::FixturePackage package;
  cw::test::TempDir data;
  const ProgramOutput out = Charmwalk("--headless --autoplay --levels 2 --level 2 --package " + package.path() +
                                      " --data-dir " + data.path().string());
  ASSERT_EQ(out.code, 0) << out.text;
  const auto results = Results(out.text);
  ASSERT_EQ(results.size(), 2u) << out.text;
  for (const nlohmann::json& r : results) {
    EXPECT_EQ(r["scene"], "TooFewFollowers");
    EXPECT_EQ(r["outcome"], "loss");
  }
  EXPECT_EQ(Pref(data, "level"), "1");
  EXPECT_EQ(Pref(data, "coinCount"), "0");
}

}  // namespace
