// Usage statistics at start-up: which events go out on the first start of a day and on later
// ones, the active-day record, the play-time counter and the load-time report.
#include "analytics/GameAnalytics.h"

#include <gtest/gtest.h>

#include "analytics/GameAllAnalytics.h"
#include "analytics/RecordingSink.h"
#include "core/startup/IEnumeratorTool.h"
#include "platform/device/SystemInfo.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

using engine::PlayerPrefs;
using SableSdk::Analytics::AnalyticsManager;
using SableSdk::Analytics::GameAnalytics;

// Every start in these tests is dated from this instant; adding 3600 stays on 9 March and adding
// 86400 gives noon on the 10th.
constexpr double kMarch9Noon = 1709985600.0;  // 2024-03-09 12:00 UTC

// The members are built before the constructor's body runs, so the overrides below land on an
// engine that is already up. Preferences written by one start are still there for the next one in
// the same test, which is how a test plays several starts.
class GameAnalyticsTest : public ::testing::Test {
 protected:
  GameAnalyticsTest() {
    test::WithoutJava();
    // The expected records name a calendar day. With the machine's own zone a local date could
    // differ: noon UTC on the 9th is already the 10th at UTC+12.
    setenv("TZ", "UTC", 1);
    engine::SystemInfo::MutableOverrides().reachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    engine::Clock::SetOverride(kMarch9Noon);
  }
  // Runs while engine_ is still alive, since members are destroyed after this body.
  ~GameAnalyticsTest() override { IEnumeratorTool::Reset(); }

  // One application start on the given day, recorded.
  std::shared_ptr<test::RecordingSink> Start(double utc = kMarch9Noon) {
    // The clock has to be set before GameAnalytics is built, because the constructor is what
    // decides whether a new day has begun.
    engine::Clock::SetOverride(utc);
    // After a reset the manager is as it was before its start-up, so the recorder below is
    // registered for the coming start and recorders of earlier starts no longer get events.
    AnalyticsManager::Reset();
    auto sink = test::RecordAnalytics();
    // Building the object is the whole start: no method is called on it, and it is gone when Start
    // returns. The events are read from the sink afterwards.
    GameAnalytics statistics;
    return sink;
  }

  test::TestEngine engine_;
};

TEST_F(GameAnalyticsTest, FirstStartSendsTheDailyEventsAndRecordsTheDay) {
  auto sink = Start();
  EXPECT_EQ(sink->Ids(), (std::vector<std::string>{"network", "total_time", "network2", "App_start"}));
  EXPECT_EQ(sink->Find("network")->dict, test::Map({{"network", "1"}}));
  // The label joins play time, active days so far, level, interstitial count and rewarded count
  // with '#'. With nothing stored the level reads as 1 and the others as 0.
  EXPECT_EQ(sink->Find("total_time")->label, "0#0#1#0#0");
  EXPECT_EQ(sink->Find("network2")->dict, test::Map({{"network", "1"}, {"network2", "1"}}));
  EXPECT_EQ(sink->Find("App_start")->label, "1");
  // The record is year, month, day and the number of active days, joined by dashes and without
  // leading zeros.
  EXPECT_EQ(PlayerPrefs::GetString("activedays"), "2024-3-9-1");
}

TEST_F(GameAnalyticsTest, LaterStartsOnTheSameDaySendOnlyNetworkAndAppStart) {
  Start();
  // 13:00 on the same date: the stored day matches, so the daily pair total_time and network2 is
  // left out and the count stays 1.
  auto sink = Start(kMarch9Noon + 3600);
  EXPECT_EQ(sink->Ids(), (std::vector<std::string>{"network", "App_start"}));
  EXPECT_EQ(sink->Find("App_start")->label, "1");
  EXPECT_EQ(PlayerPrefs::GetString("activedays"), "2024-3-9-1");
}

// Five different values make each place in the label recognisable: 17 play time, 1 day, level 4, 3
// interstitials, 2 rewarded. The day count there is the one before this start, while App_start
// already carries 2, so total_time must be made up before the record is raised.
TEST_F(GameAnalyticsTest, NextDayReportsTheEarlierCountThenRaisesIt) {
  Start();
  PlayerPrefs::SetInt("totalPlayInterCount", 3);
  PlayerPrefs::SetInt("totalPlayRewardCount", 2);
  PlayerPrefs::SetString("totalplaytime", "17");
  PlayerPrefs::SetInt("level", 4);
  auto sink = Start(kMarch9Noon + 86400);
  EXPECT_EQ(sink->Find("total_time")->label, "17#1#4#3#2");
  EXPECT_EQ(sink->Find("App_start")->label, "2");
  EXPECT_EQ(PlayerPrefs::GetString("activedays"), "2024-3-10-2");
}

// A record that can't be read is left as it is, so no day is ever marked as done and the daily
// events go out again. The count stays 0, unlike a missing record, which becomes 1 on the first
// start.
TEST_F(GameAnalyticsTest, MalformedRecordIsNeverRewrittenAndCountsAsZero) {
  PlayerPrefs::SetString("activedays", "abc");
  PlayerPrefs::SetString("totalplaytime", "not a number");
  for (int start = 0; start < 2; ++start) {
    auto sink = Start();
    ASSERT_TRUE(sink->Find("total_time")) << "sent on every start while the record is malformed";
    EXPECT_EQ(sink->Find("total_time")->label, "0#0#1#0#0");
    EXPECT_EQ(sink->Find("App_start")->label, "0");
  }
  EXPECT_EQ(PlayerPrefs::GetString("activedays"), "abc");
}

TEST_F(GameAnalyticsTest, NetworkCodeFollowsReachability) {
  const std::pair<engine::NetworkReachability, const char*> cases[] = {
      {engine::NetworkReachability::NotReachable, "3"},
      {engine::NetworkReachability::ReachableViaCarrierDataNetwork, "2"},
      {engine::NetworkReachability::ReachableViaLocalAreaNetwork, "1"},
  };
  // No start is needed: NetworkCode is static and looks at the reachability anew on each call.
  for (auto [reach, code] : cases) {
    engine::SystemInfo::MutableOverrides().reachability = reach;
    EXPECT_EQ(GameAnalytics::NetworkCode(), code);
  }
}

TEST_F(GameAnalyticsTest, PlayTimeCountsMinutesOfGameTimeOnly) {
  // The component is added before the start, as the counter has to go on over later frames, after
  // the statistics object itself is gone.
  engine::GameObject::Create("runner")->AddComponent<IEnumeratorTool>();
  Start();
  engine::Time::set_timeScale(10);  // a sixth of a second of game time per frame
  // A frame is 1/60 s, ten times that is 1/6 s of game time, so 180 frames make 30 s, half a
  // minute short of the first count.
  engine_.Step(30 * 6);               // 30 s
  engine::Time::set_timeScale(0);   // paused: no game time passes
  // 3600 frames are a full minute of unscaled time. A counter running on real time would write its
  // first minute here.
  engine_.Step(60 * 60);
  EXPECT_FALSE(PlayerPrefs::HasKey("totalplaytime"));
  engine::Time::set_timeScale(10);
  // 192 frames add 32 s to the earlier 30 s, and the 2 s beyond the minute absorb rounding and the
  // frame in which the counter wakes.
  engine_.Step(32 * 6);  // past 60 s
  EXPECT_EQ(PlayerPrefs::GetString("totalplaytime"), "1");
  engine_.Step(60 * 6);
  EXPECT_EQ(PlayerPrefs::GetString("totalplaytime"), "2");
}

TEST_F(GameAnalyticsTest, LoadReportCarriesDaysAndMilliseconds) {
  Start();
  engine_.Step(30);
  // The start has already run, so this recorder is attached at once and sees only what is sent
  // from here on.
  auto sink = test::RecordAnalytics();
  GameAllAnalytics::OnLoadSucess();
  ASSERT_EQ(sink->Ids(), (std::vector<std::string>{"Loading_success", "Loading_time"}));
  EXPECT_EQ(sink->events[0].label, "1");
  const StringMap& m = sink->events[1].dict;
  const int ms = std::stoi(m.at("Loading_time"));
  // The margin of 20 ms is slightly more than one frame of 16.7 ms.
  EXPECT_NEAR(ms, 500, 20);  // 30 frames of 1/60 s
  EXPECT_EQ(m.at("Loading_time_1"), "1#" + m.at("Loading_time"));
}

TEST_F(GameAnalyticsTest, LevelEventsCarryTheStoredLevelAndTheTime) {
  Start();
  PlayerPrefs::SetInt("level", 3);
  auto sink = test::RecordAnalytics();
  GameAllAnalytics::SendStart();
  // Puts the level's start 12.5 s into the past instead of stepping through 750 frames; 12.5 has
  // an exact binary form, so the text can be compared as it is.
  GameAllAnalytics::levelStartTime = static_cast<float>(engine::Time::realtimeSinceStartup()) - 12.5f;
  GameAllAnalytics::SendWin();
  GameAllAnalytics::SendLose();
  GameAllAnalytics::SendReset();
  ASSERT_EQ(sink->Ids(), (std::vector<std::string>{"level_start", "level_victor", "level_fail", "level_resurgence"}));
  EXPECT_EQ(sink->events[0].dict, test::Map({{"level_id", "3"}}));
  EXPECT_EQ(sink->events[1].dict, test::Map({{"level_id", "3"}, {"level_time", "12.5"}}));
}

TEST_F(GameAnalyticsTest, EventsBeforeTheSinkListExistAreDroppedWithAWarning) {
  // Takes the manager back to the state before OnInit, where an event has no sink to go to and
  // leaves only a log line.
  AnalyticsManager::Reset();
  AnalyticsManager::Event("App_start", std::string("1"));
  EXPECT_TRUE(engine_.log().HasFragment(engine::LogLevel::Warning, "before OnInit is dropped"));
}

}  // namespace
}  // namespace cw
