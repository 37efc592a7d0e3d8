// Duels played through by the real game, headless, on built tracks: a row of queens of 1 to 40
// hearts one after another, each duel's cost to her watched as it is fought; the bot's run against
// one queen from a few hearts to a hundred; and the small duel that used to be lost by a throw
// after the win.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "app/App.h"
#include "app/PlayRunFixture.h"
#include "core/level/LevelManager.h"
#include "player/PlayerController.h"
#include "player/PlayerMovePart.h"
#include "rules/Duel.h"
#include "tools/levels/TrackLevel.h"
#include "tools/levels/TrackPackage.h"
#include "track/NpcController.h"

namespace {

using cw::test::ProgramOutput;

const std::string kSource = CHARMWALK_SOURCE_DIR;
constexpr int kMostHearts = 40;

using cw::test::LevelPlayer;

// At the 100 frames a second of headless runs (and of the level check), and at a phone's 60.
class DuelPlay : public ::testing::TestWithParam<float> {};

TEST_P(DuelPlay, EachDuelCostsHerWhatThePlannerReckons) {
  // 20 hearts, x99 on either side, then queens of 1, 2, ... 40 hearts without entourage: 820
  // hearts of duels, every one of them won.
  cw::test::TempDir dir;
  const std::string track = (dir.path() / "Queens.track").string();
  {
    std::ofstream out(track);
    out << "theme meadow\nhearts 20\nrow x1\ngate 20 x99 x99\n";
    for (int h = 1; h <= kMostHearts; ++h) out << "queen " << 30 + 20 * h << " " << h << " 0\n";
    out << "finish " << 50 + 20 * kMostHearts << "\n";
  }
  cw::test::TrackPackage package;
  const ProgramOutput built = package.Build({track});
  ASSERT_EQ(built.code, 0) << built.text;

  cw::test::TempDir data;
  const cw::AppDesc desc = cw::test::TrackLevelDesc(package.path(), data.path() / "data", true);
  cw::App app(desc);
  ASSERT_TRUE(app.started());

  std::map<int, int> cost;  // rival's hearts -> the hearts the duel took from her
  engine::ObjectRef<cw::NpcController> rival;
  int rivalHearts = 0, before = 0;
  for (int frame = 0; frame < 60000 && !app.outcome(); ++frame) {
    app.Frame(GetParam());
    cw::PlayerController* p = LevelPlayer();
    if (!p) continue;
    cw::NpcController* now = p->duelRival.Get();
    if (now && now != rival.Get()) {
      // The duel has just begun: nothing is thrown for a second yet.
      rival = now;
      rivalHearts = now->NpcHearts;
      before = p->HeartVal();
    }
    if (rival && !now && p->MovePart->CanMove) {
      cost[rivalHearts] = before - p->HeartVal();
      rival = nullptr;
    }
  }
  ASSERT_TRUE(app.outcome());
  EXPECT_TRUE(app.outcome()->won);
  ASSERT_EQ(cost.size(), static_cast<size_t>(kMostHearts));
  for (const auto& [h, c] : cost) {
    EXPECT_EQ(c, cw::rules::Duel::Cost(h)) << "a queen of " << h;
    EXPECT_TRUE(c == h || c == h + 1) << "a queen of " << h << " cost " << c;
  }
  EXPECT_EQ(app.outcome()->score, 1980 - 820);
}

TEST_P(DuelPlay, FromAFewHeartsToAHundredTheBotEndsWithWhatItPlanned) {
  // The bot's own run: a gate to her hearts, a queen, the line. Through the small ones every
  // title and walk stage passes by during the duel; 80 against 30 once left it one heart short.
  struct Case {
    int hearts, queen;
  } cases[] = {{80, 30}, {31, 30}, {21, 20}, {100, 99}, {5, 4}, {2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hearts) + " against " + std::to_string(c.queen));
    cw::test::TempDir dir;
    const std::string track = (dir.path() / "Queen.track").string();
    {
      std::ofstream out(track);
      out << "theme meadow\nrow x1\nfinish 120\nqueen 60 " << c.queen << " 0\n";
      if (c.hearts <= 20) {
        out << "hearts " << c.hearts << "\n";
      } else {
        out << "hearts 20\ngate 20 x" << c.hearts / 20 << " x" << c.hearts / 20 << "\n";
        if (c.hearts % 20) out << "gate 30 +" << c.hearts % 20 << " +" << c.hearts % 20 << "\n";
      }
    }
    cw::test::TrackPackage package;
    const ProgramOutput built = package.Build({track});
    ASSERT_EQ(built.code, 0) << built.text;
    cw::test::TempDir data;
    cw::App app(cw::test::TrackLevelDesc(package.path(), data.path() / "data", true));
    ASSERT_TRUE(app.started());
    for (int frame = 0; frame < 20000 && !app.outcome(); ++frame) app.Frame(GetParam());
    ASSERT_TRUE(app.outcome());
    EXPECT_TRUE(app.outcome()->won);
    EXPECT_EQ(app.outcome()->score, c.hearts - cw::rules::Duel::Cost(c.queen));
  }
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, DuelPlay, ::testing::Values(0.01f, 1.0f / 60));

TEST(DuelPlayRun, SevenHeartsBeatAQueenOfFiveAndWalkOnWithTheRest) {
  cw::test::TempDir dir;
  const std::string track = (dir.path() / "QueenOfFive.track").string();
  std::ofstream(track) << "theme meadow\nhearts 7\nfinish 90\nrow x1\nqueen 50 5 0\n";
  cw::test::TrackPackage package;
  const ProgramOutput built = package.Build({track});
  ASSERT_EQ(built.code, 0) << built.text;
  cw::test::TempDir data;
  const ProgramOutput run = cw::test::Charmwalk("--headless --package " + package.path() + " --level 1 --frames 6000 --script " +
                                                kSource + "/tests/scripts/tap.txt --data-dir " + data.path().string());
  const auto results = cw::test::Results(run.text);
  ASSERT_EQ(results.size(), 1u) << run.text;
  EXPECT_EQ(results[0]["outcome"], "win") << run.text;
  const int left = results[0]["score"].get<int>();
  EXPECT_TRUE(left == 1 || left == 2) << left;
}

}  // namespace
