// A track built by charmwalk-levels and played through by the real game, headless: the outcome
// worked out by hand from the track (its comment) is the one the game pays.
#include <gtest/gtest.h>

#include <string>

#include "app/PlayRunFixture.h"
#include "tools/levels/TrackPackage.h"

namespace {

using cw::test::Charmwalk;
using cw::test::ProgramOutput;
using cw::test::Results;

const std::string kSource = CHARMWALK_SOURCE_DIR;

TEST(TrackPlay, ABuiltTrackPaysWhatItsLayoutPromises) {
  cw::test::TrackPackage package;
  const ProgramOutput built = package.Build({kSource + "/tests/fixtures/tracks/FirstWalk.track"});
  ASSERT_EQ(built.code, 0) << built.text;
  EXPECT_EQ(built.text, "");
  cw::test::TempDir data;
  // Held on the left: +5, x2, the man. 1 heart -> 6 -> 12 -> 11 with one follower, who makes
  // the first of the three stair positions: she dances over block 0, x1.
  const ProgramOutput run = Charmwalk("--headless --package " + package.path() + " --level 1 --frames 6000 --script " + kSource +
                                      "/tests/scripts/steer-left.txt --data-dir " + data.path().string());
  ASSERT_EQ(run.code, 0) << run.text;
  const auto results = Results(run.text);
  ASSERT_EQ(results.size(), 1u) << run.text;
  EXPECT_EQ(results[0]["scene"], "FirstWalk");
  EXPECT_EQ(results[0]["outcome"], "win") << run.text;
  EXPECT_EQ(results[0]["score"], 11) << run.text;
  EXPECT_EQ(results[0]["multiplier"], 1);
  EXPECT_EQ(results[0]["payout"], 11);
}

TEST(TrackPlay, TheBotWinsEveryPieceAsItPlanned) {
  // Gaps of 8 and 5, two steps, a dueling couple and a queen with two of her four: the bot
  // plans the run from the scene it is given and the game pays what it planned.
  cw::test::TrackPackage package;
  const ProgramOutput built = package.Build({kSource + "/tests/fixtures/tracks/AllPieces.track"});
  ASSERT_EQ(built.code, 0) << built.text;
  cw::test::TempDir data;
  const ProgramOutput run =
      Charmwalk("--headless --package " + package.path() + " --level 1 --autoplay --data-dir " + data.path().string());
  ASSERT_EQ(run.code, 0) << run.text;
  const auto results = Results(run.text);
  ASSERT_EQ(results.size(), 1u) << run.text;
  EXPECT_EQ(results[0]["outcome"], "win") << run.text;
  EXPECT_EQ(results[0]["multiplier"], 5) << run.text;  // a complete stair of four: the row's largest
  const std::string planned = "a win, " + std::to_string(results[0]["score"].get<int>()) + " hearts x5 = " +
                              std::to_string(results[0]["payout"].get<int>());
  EXPECT_NE(run.text.find(planned), std::string::npos) << run.text;
}

}  // namespace
