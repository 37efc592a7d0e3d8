// A track built by charmwalk-levels and played through by the real game, headless: the outcome
// worked out by hand from the track (its comment) is the one the game pays.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AutoPlayer.h"
#include "app/PlayRunFixture.h"
#include "tools/levels/TrackLevel.h"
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

TEST(TrackPlay, EachManSheBringsToTheLinePaysAtLeastAsMuchForTheSameHearts) {
  // Alike but for the men she kisses on the left (each costs the heart he is given a start with
  // more): 6 hearts at the line each time, with 0 to 4 followers, over the row x1 x2 x3 x5 x8.
  // None: she stops on the dance floor before the row, x1; one: she dances on the first block.
  cw::test::TempDir tracks;
  std::vector<std::string> files;
  for (int men = 0; men <= 4; ++men) {
    std::string text = "theme meadow\nhearts " + std::to_string(6 + men) + "\nfinish 110\nrow x1 x2 x3 x5 x8\n";
    for (int i = 0; i < men; ++i) text += "man " + std::to_string(30 + 18 * i) + " left\n";
    files.push_back((tracks / ("Men" + std::to_string(men) + ".track")).string());
    std::ofstream(files.back()) << text;
  }
  cw::test::TrackPackage package;
  const ProgramOutput built = package.Build(files);
  ASSERT_EQ(built.code, 0) << built.text;
  const int multipliers[] = {1, 1, 2, 3, 5};
  long long before = 0;
  for (int men = 0; men <= 4; ++men) {
    SCOPED_TRACE(men);
    cw::test::TempDir data;
    const ProgramOutput run = Charmwalk("--headless --package " + package.path() + " --level " + std::to_string(men + 1) +
                                        " --frames 6000 --script " + kSource + "/tests/scripts/steer-left.txt --data-dir " +
                                        data.path().string());
    ASSERT_EQ(run.code, 0) << run.text;
    const auto results = Results(run.text);
    ASSERT_EQ(results.size(), 1u) << run.text;
    EXPECT_EQ(results[0]["outcome"], "win") << run.text;
    EXPECT_EQ(results[0]["score"], 6) << run.text;
    EXPECT_EQ(results[0]["multiplier"], multipliers[men]) << run.text;
    const long long payout = results[0]["payout"].get<long long>();
    EXPECT_GE(payout, before);
    before = payout;
  }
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
  // The last step takes her last three: she stops on the dance floor, x1.
  EXPECT_EQ(results[0]["multiplier"], 1) << run.text;
  const std::string planned = "a win, " + std::to_string(results[0]["score"].get<int>()) + " hearts x1 = " +
                              std::to_string(results[0]["payout"].get<int>());
  EXPECT_NE(run.text.find(planned), std::string::npos) << run.text;
}

TEST(TrackPlay, TheNearestPlacesATrackAllowsPlayAsPlannedAtAPhonesFrameRateToo) {
  // The check plays at 100 frames a second; a phone at 60 walks further between frames. A kiss
  // just in time for a gap and the line, gate pairs a step apart, and what stands just beyond a
  // step: the bot's one plan is what the game pays at either rate.
  struct Case {
    const char* track;
    long long payout;  // worked out in the track's comment
  } cases[] = {{"KissesJustInTime", 3}, {"CloseRows", 2}, {"CoupleBeyondAStep", 1420}, {"QueenBeyondAStep", 33}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.track);
    cw::test::TrackPackage package;
    const ProgramOutput built = package.Build({kSource + "/tests/fixtures/tracks/" + c.track + ".track"});
    ASSERT_EQ(built.code, 0) << built.text;
    cw::test::TempDir data;
    cw::App app(cw::test::TrackLevelDesc(package.path(), data.path() / "data", true));
    ASSERT_TRUE(app.started());
    for (int frame = 0; frame < 20000 && !app.outcome(); ++frame) app.Frame(1.0f / 60);
    ASSERT_TRUE(app.outcome());
    EXPECT_TRUE(app.outcome()->won);
    EXPECT_EQ(app.outcome()->payout, c.payout);
    ASSERT_NE(app.autoPlayer(), nullptr);
    EXPECT_EQ(app.autoPlayer()->replans(), 1);  // nothing went otherwise than planned
  }
}

}  // namespace
