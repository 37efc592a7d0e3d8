// Ad stage reports and the stored ad counters.
#include "ads/AdsAnalyticsPart.h"

#include <gtest/gtest.h>

#include "analytics/RecordingSink.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

using engine::PlayerPrefs;
using test::Map;
using test::RecordedEvent;

// The clock is held at one moment, so the dated records below can be compared as literal text. The
// part under test starts with the configured event names, and the recorder keeps what it sends.
class AdsAnalyticsPartTest : public ::testing::Test {
 protected:
  AdsAnalyticsPartTest() {
    test::WithoutJava();
    // Keeps a local calendar date taken from the fixed clock at 9 March on a machine in another
    // zone.
    setenv("TZ", "UTC", 1);
    engine::Clock::SetOverride(1709985600.0);  // 2024-03-09 12:00 UTC
    SableSdk::Analytics::AnalyticsManager::OnInit("", "", "", "");
    // Attached after initialisation, so that events sent during start-up stay out of the lists
    // compared below.
    sink = test::RecordAnalytics();
    part.AddAnalyticsEvt(AnalyticsConfig::AnalyticsEvts());
  }
  test::TestEngine engine_;
  std::shared_ptr<test::RecordingSink> sink;
  AdsAnalyticsPart part;
};

// The stage is an index into the placement's name list: 0, 1 and 2 pick the R, S and C names here.
// The message travels under the name plus "_1", and a value given to the play event, such as 42,
// under the name itself. The placement event carries a dictionary, the total event a plain "video"
// or "inter".
TEST_F(AdsAnalyticsPartTest, StageReportsSendThePlacementEventThenTheAllEvent) {
  struct Case {
    AdsPlayEvtPtr evt;
    int stage;
    std::string msg;
    std::vector<RecordedEvent> expected;
  };
  const Case cases[] = {
      {std::make_shared<AdsPlayEvt>(AdsPosType::All), 2, "",
       {{"DV_C_all", "", Map({{"DV_C_all_1", ""}}), false}, {"DV_C_all", "video", {}, true}}},
      {std::make_shared<AdsPlayEvt>(AdsPosType::InterstitialLevel), 0, "",
       {{"Insert_R_level", "", Map({{"Insert_R_level_1", ""}}), false}, {"DV_R_all", "inter", {}, true}}},
      {std::make_shared<AdsPlayEvt>(AdsPosType::VideoNext, 42), 1, "why",
       {{"DV_S_skip", "", Map({{"DV_S_skip", "42"}, {"DV_S_skip_1", "why"}}), false}, {"DV_S_all", "video", {}, true}}},
      {std::make_shared<AdsPlayEvt>(AdsPosType::VideoSpeedUpCoin), 1, "", {}},  // no names: nothing at all
      {std::make_shared<AdsPlayEvt>(AdsPosType::VideoNext), 4, "", {}},         // stage beyond the list
      {nullptr, 0, "", {}},
  };
  for (const Case& c : cases) {
    sink->events.clear();
    part.SendAnalyticsEvent(c.evt, c.stage, c.msg);
    EXPECT_EQ(sink->events, c.expected) << "stage " << c.stage;
  }
}

// Pending play events leave in the order they were added. The flag decides about removal: with
// false the first one is reported but stays, so the next call reports it again, and with true it
// goes, which lets the second one come up. Three reports of two events each make the six ids
// below.
TEST_F(AdsAnalyticsPartTest, OldestPendingPlayEventIsReportedAndRemoved) {
  // With nothing pending the result is null and no event is sent, as the ids at the end confirm.
  EXPECT_EQ(part.SendAnalyticsEvent(1, true, ""), nullptr);
  auto first = std::make_shared<AdsPlayEvt>(AdsPosType::VideoNext);
  auto second = std::make_shared<AdsPlayEvt>(AdsPosType::InterstitialLevel);
  part.AddPlayEvt(first);
  part.AddPlayEvt(first);  // the same object once only
  part.AddPlayEvt(second);
  EXPECT_EQ(part.curPlayAdsList.size(), 2u);
  EXPECT_EQ(part.SendAnalyticsEvent(2, false, "m"), first);
  EXPECT_EQ(part.SendAnalyticsEvent(2, true, "m"), first);
  EXPECT_EQ(part.SendAnalyticsEvent(3, true, "m"), second);
  EXPECT_TRUE(part.curPlayAdsList.empty());
  EXPECT_EQ(sink->Ids(), (std::vector<std::string>{"DV_C_skip", "DV_C_all", "DV_C_skip", "DV_C_all", "Insert_F_level",
                                                   "DV_F_all"}));
}

// A name is added to a placement once, and adopting a whole map fills in placements that have no
// list yet. "own" therefore survives as the single name for VideoNext.
TEST_F(AdsAnalyticsPartTest, AdoptedNameListsAreSharedAndKnownOnesKept) {
  AdsAnalyticsPart other;
  other.AddAnalyticsEvt(AdsPosType::VideoNext, "own");
  other.AddAnalyticsEvt(AdsPosType::VideoNext, "own");
  other.AddAnalyticsEvt(AnalyticsConfig::AnalyticsEvts());
  EXPECT_EQ(*other.umengEvts[AdsPosType::VideoNext], (std::vector<std::string>{"own"}));
  // This compares pointers: the adopted list is the configuration's own object, so a name added
  // through one holder shows in the other.
  EXPECT_EQ(other.umengEvts[AdsPosType::All], AnalyticsConfig::AnalyticsEvts()[AdsPosType::All]);
}

// The stored value is read again at each count, so 41 written behind the part's back becomes 42.
TEST_F(AdsAnalyticsPartTest, PlayCountsStartFromTheStoredValue) {
  part.AddPlayRewardCount();
  EXPECT_EQ(PlayerPrefs::GetInt("totalPlayRewardCount"), 1);
  PlayerPrefs::SetInt("totalPlayInterCount", 41);
  part.AddPlayInterCount();
  EXPECT_EQ(PlayerPrefs::GetInt("totalPlayInterCount"), 42);
}

// The dated record is year, month, day, a number for the ad type and three counters; the other
// record has no date. The second argument, 1 to 3, picks the counter, so two calls with 2 give
// 0#2#0.
TEST_F(AdsAnalyticsPartTest, DayRecordCountsShowsOfTheDay) {
  part.AddStatisticses(AdsType::Video, 2);
  part.AddStatisticses(AdsType::Video, 2);
  EXPECT_EQ(PlayerPrefs::GetString("AdsStatistics_2Video"), "2024#3#9#3#0#2#0");
  EXPECT_EQ(PlayerPrefs::GetString("AdsStatistics_1Video"), "3#0#2#0");
  EXPECT_EQ(part.adsStatisticses.at(AdsType::Video).GetDayData(), "3#0#2#0");

  // 4 lies beyond the three counters: nothing is stored, yet the banner type still gets its entry
  // in the map, with zero shows.
  const auto before = PlayerPrefs::List().size();
  part.AddStatisticses(AdsType::Banner, 4);
  EXPECT_EQ(PlayerPrefs::List().size(), before);
  EXPECT_EQ(part.adsStatisticses.at(AdsType::Banner).GetShow(), 0);
}

// The stored 5#5#5 belongs to 8 March, so it is replaced by this run's 0#0#1 rather than added to.
// The second call finds today's date and raises its own counter, giving 1#0#1.
TEST_F(AdsAnalyticsPartTest, DayRecordOfAnotherDayStartsFromThisRunsCounts) {
  PlayerPrefs::SetString("AdsStatistics_2Inter", "2024#3#8#2#5#5#5");
  part.AddStatisticses(AdsType::Inter, 3);
  EXPECT_EQ(PlayerPrefs::GetString("AdsStatistics_2Inter"), "2024#3#9#2#0#0#1");
  part.AddStatisticses(AdsType::Inter, 1);
  EXPECT_EQ(PlayerPrefs::GetString("AdsStatistics_2Inter"), "2024#3#9#2#1#0#1");
}

// Three fields instead of seven cannot be read as a day record, so the text stays as it is, while
// the undated record is still written.
TEST_F(AdsAnalyticsPartTest, MalformedDayRecordIsLeftAlone) {
  PlayerPrefs::SetString("AdsStatistics_2Banner", "2024#3#9");
  part.AddStatisticses(AdsType::Banner, 3);
  EXPECT_EQ(PlayerPrefs::GetString("AdsStatistics_2Banner"), "2024#3#9");
  EXPECT_EQ(PlayerPrefs::GetString("AdsStatistics_1Banner"), "1#0#0#1");
}

}  // namespace
}  // namespace cw
