// The ads facade without a Java runtime: the paths with no platform part, with a part whose
// SDK is missing (nothing is ever ready), the interstitial spacing, the bus requests and the
// screen geometry of native ads.
#include "ads/GameAdsManager.h"

#include <gtest/gtest.h>

#include "ads/AdsAndroidPart.h"
#include "ads/AdsReadyEvt.h"
#include "ads/AndroidNativeConfig.h"
#include "ads/BrindleSDK.h"
#include "ads/BusRecorder.h"
#include "analytics/RecordingSink.h"
#include "core/events/Events.h"
#include "core/events/GameEvent.h"
#include "platform/app/Application.h"
#include "platform/device/SystemInfo.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

using engine::LogLevel;
using engine::PlayerPrefs;

// A whole number of seconds, so the stored time can be compared exactly as text.
constexpr double kNow = 1709985600.0;

// Each test builds its own manager on a fixed clock. The recorder is attached after the analytics
// start-up, so that sink->events holds what the ads code sends.
class GameAdsManagerTest : public ::testing::Test {
 protected:
  GameAdsManagerTest() {
    test::WithoutJava();
    engine::Clock::SetOverride(kNow);
    SableSdk::Analytics::AnalyticsManager::OnInit("", "", "", "");
    sink = test::RecordAnalytics();
  }
  // The flag has to be set before the manager is initialised, because it decides whether adsPart()
  // is created or stays null. interTime is the interstitial spacing in seconds.
  GameAdsManager* MakeManager(bool androidSdk, int interTime = 45) {
    BrindleSDK::Config().IsUseAndroidSdk = androidSdk;
    auto* m = engine::GameObject::Create("BrindleSDK")->AddComponent<GameAdsManager>();
    m->OnGameAdsInit("", "", "", "", "", interTime);
    return m;
  }

  test::TestEngine engine_;
  std::shared_ptr<test::RecordingSink> sink;
  std::vector<std::string> calls;
};

// With no part, a request still completes: start callbacks run, then the outcome callback gets
// false or the end callback runs. Game code waiting for an answer is therefore not left hanging.
// No analytics event is sent on this path.
TEST_F(GameAdsManagerTest, WithoutAPartRequestsFailQuietlyThroughTheirCallbacks) {
  GameAdsManager* m = MakeManager(false);
  EXPECT_EQ(m->adsPart(), nullptr);
  EXPECT_EQ(GameAdsManager::Instance, m);
  m->ShowReward([&](bool b) { calls.push_back(b ? "reward true" : "reward false"); }, nullptr);
  m->ShowReward([&] { calls.push_back("start"); }, [&](bool b) { calls.push_back(b ? "true" : "false"); }, nullptr);
  m->ShowInter([&] { calls.push_back("inter start"); }, [&] { calls.push_back("inter end"); }, nullptr);
  m->ShowReward(nullptr, nullptr);  // none callbacks are skipped
  m->ShowInter(nullptr, nullptr, nullptr);
  // Extra frames would expose a late or repeated answer in the list compared next.
  engine_.Step(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"reward false", "start", "false", "inter start", "inter end"}));
  EXPECT_FALSE(m->IsRewardReady());
  EXPECT_FALSE(m->IsInterReady());
  EXPECT_TRUE(sink->events.empty());
}

// A video that is not ready answers twice: false inside ShowReward, then false again at the next
// frame together with the close event. A caller has to tolerate the repeat.
TEST_F(GameAdsManagerTest, NoVideoReadyAnswersFalseAtOnceAndAgainAtTheNextFrame) {
  GameAdsManager* m = MakeManager(true);
  ASSERT_NE(m->adsPart(), nullptr);
  EXPECT_TRUE(engine_.log().HasFragment(LogLevel::Error, "orv AndroidBridge not exit "));
  test::BusRecorder bus({Events::Event_AdsVideo_Close, Events::Event_AdsVideo_End});
  m->ShowReward([&](bool b) { calls.push_back(b ? "true" : "false"); }, std::make_shared<AdsPlayEvt>(AdsPosType::All));
  EXPECT_EQ(calls, (std::vector<std::string>{"false"}));
  EXPECT_TRUE(bus.raised.empty());
  engine_.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"false", "false"}));
  EXPECT_EQ(bus.raised, (std::vector<std::string>{Events::Event_AdsVideo_Close}));
  // Placement All has the same name as the total event, so these two equal ids are a single
  // report.
  EXPECT_EQ(sink->Ids(), (std::vector<std::string>{"DV_F_all", "DV_F_all"}));
  engine_.Step(5);
  EXPECT_EQ(calls.size(), 2u) << "true never follows";
  // The reward count grows for a watched video, and none was shown here.
  EXPECT_FALSE(PlayerPrefs::HasKey("totalPlayRewardCount"));
}

// No frame is stepped, so both callbacks must have run inside ShowInter. Game code that pauses in
// start and resumes in end relies on this order.
TEST_F(GameAdsManagerTest, InterstitialNotReadyCallsStartThenEndBeforeReturning) {
  GameAdsManager* m = MakeManager(true, 0);
  m->ShowInter([&] { calls.push_back("start"); }, [&] { calls.push_back("end"); },
               std::make_shared<AdsPlayEvt>(AdsPosType::InterstitialLevel));
  // Stops the test before the indexing below if an answer is absent.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "start");
  EXPECT_EQ(calls[1], "end");
}

// With no stored time, the first request writes the current time and is refused, so a new player
// waits one whole spacing. The bound is inclusive: after 44 s the request is still refused, after
// 45 s it passes.
TEST_F(GameAdsManagerTest, FirstInterstitialOnAFreshInstallIsRefusedAndOneSpacingLaterPasses) {
  GameAdsManager* m = MakeManager(true, 45);
  auto* part = m->adsPart();
  EXPECT_FALSE(PlayerPrefs::HasKey(AdsAbstractBase::key_Interstitialtime));
  // The part is called directly because it goes by the spacing alone: 45 s later it reports a show
  // start although no ad is ready.
  part->AdsShowInter([&] { calls.push_back("start"); }, [&] { calls.push_back("end"); },
                     std::make_shared<AdsPlayEvt>(AdsPosType::InterstitialLevel));
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "end"})) << "the refusal answers both callbacks";
  EXPECT_EQ(PlayerPrefs::GetString(AdsAbstractBase::key_Interstitialtime), "1709985600");
  // The request is reported even though it is refused.
  EXPECT_EQ(sink->Ids(), (std::vector<std::string>{"Insert_R_level", "DV_R_all"}));

  engine::Clock::SetOverride(kNow + 44);
  sink->events.clear();
  // Without a play event there is no placement to report, so this refusal leaves no trace in
  // analytics.
  part->AdsShowInter();
  EXPECT_TRUE(sink->events.empty());

  engine::Clock::SetOverride(kNow + 45);
  part->AdsShowInter();
  // These two ids do not depend on a placement, so they appear although no play event was passed.
  EXPECT_EQ(sink->Ids(), (std::vector<std::string>{"Inter_Timer_Space", "Inter_Show_Start"}));
  EXPECT_EQ(PlayerPrefs::GetInt("totalPlayInterCount"), 1);
}

// Unreadable text must not block ads for good, so it counts as an old time. A stored time 100 s
// ahead gives an elapsed time of -100, below 45, and keeps refusing until the clock reaches 145 s
// from now.
TEST_F(GameAdsManagerTest, StoredTimeThatDoesNotParseCountsAsLongAgoAndAClockSetBackRefuses) {
  GameAdsManager* m = MakeManager(true, 45);
  auto* part = m->adsPart();
  PlayerPrefs::SetString(AdsAbstractBase::key_Interstitialtime, "garbage");
  EXPECT_TRUE(part->CanShowInterstitial());
  PlayerPrefs::SetString(AdsAbstractBase::key_Interstitialtime, std::to_string(static_cast<long long>(kNow) + 100));
  EXPECT_EQ(part->GetInterSpaceTime(), -100);
  EXPECT_FALSE(part->CanShowInterstitial());
}

// The question and its answer are both bus events, and the answer is raised inside TriggerEvent,
// with no frame needed. Each answer carries the placement asked about, so listeners can match
// them.
TEST_F(GameAdsManagerTest, AskAdsReadyAnswersForThePlacementAsked) {
  MakeManager(true);
  test::BusRecorder bus({Events::Event_AdsReady_Result});
  for (AdsPosType pos : {AdsPosType::InterstitialLevel, AdsPosType::VideoSpeedUpCoin}) {
    EventManager::TriggerEvent(GameEvent(Events::Event_AskAdsReady, pos));
  }
  EventManager::TriggerEvent(GameEvent(Events::Event_AskAdsReady, std::any()));  // ignored
  // Two answers for three questions: the empty payload got none.
  ASSERT_EQ(bus.payloads.size(), 2u);
  auto first = std::any_cast<AdsReadyEvt>(bus.payloads[0]);
  auto second = std::any_cast<AdsReadyEvt>(bus.payloads[1]);
  EXPECT_EQ(first.AdsType, AdsPosType::InterstitialLevel);
  EXPECT_EQ(second.AdsType, AdsPosType::VideoSpeedUpCoin);
  EXPECT_FALSE(first.IsReady);
  EXPECT_FALSE(second.IsReady);
  // These log lines show which query was used: the interstitial placement asks about
  // interstitials, the video one about videos.
  EXPECT_TRUE(engine_.log().Has(LogLevel::Info, "orv isInterAdReady"));
  EXPECT_TRUE(engine_.log().Has(LogLevel::Info, "orv isVideoAdReady"));
}

// One event serves both kinds of ad, and the placement in its payload decides. The stored time is
// the sign of the interstitial path; the close event at the next frame is the sign of a video that
// was not ready.
TEST_F(GameAdsManagerTest, ShowEventPicksInterstitialOrVideoByPlacement) {
  MakeManager(true, 45);
  test::BusRecorder bus({Events::Event_AdsVideo_Close});
  EventManager::TriggerEvent(
      GameEvent(Events::Event_Ads_Show, std::make_shared<AdsPlayEvt>(AdsPosType::InterstitialLevel)));
  EXPECT_TRUE(PlayerPrefs::HasKey(AdsAbstractBase::key_Interstitialtime)) << "the spacing was applied";
  EXPECT_EQ(sink->Ids(), (std::vector<std::string>{"Insert_R_level", "DV_R_all"}));
  EventManager::TriggerEvent(GameEvent(Events::Event_Ads_Show, std::make_shared<AdsPlayEvt>(AdsPosType::VideoNext)));
  engine_.Step();
  EXPECT_EQ(bus.raised, (std::vector<std::string>{Events::Event_AdsVideo_Close}));
  EXPECT_EQ(sink->Ids().back(), "DV_F_all");
}

// The payloads are an int, a string and a double, none of them what the handlers expect. The
// mismatch has to end in the log, since an exception would travel through TriggerEvent into the
// code that raised the event.
TEST_F(GameAdsManagerTest, PayloadOfAnotherTypeIsLoggedNotThrown) {
  MakeManager(true);
  EventManager::TriggerEvent(GameEvent(Events::Event_Ads_Show, 42));
  EventManager::TriggerEvent(GameEvent(Events::Event_AdsShow_Banner, std::string("yes")));
  EventManager::TriggerEvent(GameEvent(Events::Event_AskAdsReady, 3.5));
  // At least three, because creating the manager without the SDK logs an error of its own.
  EXPECT_EQ(engine_.log().Count(LogLevel::Error) >= 3, true);
  EXPECT_TRUE(engine_.log().HasFragment(LogLevel::Error, "event_ads_show wants an AdsPlayEvt"));
}

TEST_F(GameAdsManagerTest, NativeAdGeometryFollowsTheScreen) {
  // The screen size has to be in place before the manager is made: the ad's width and height are
  // worked out during its initialisation.
  engine::Screen::MutableState().width = 1080;
  engine::Screen::MutableState().height = 1920;
  GameAdsManager* m = MakeManager(true);
  EXPECT_EQ(AndroidNativeConfig::Width, 864);
  EXPECT_EQ(AndroidNativeConfig::Height, 626);
  m->ShowNative(0, 0);
  // The ad is centred across the screen: (1080 - 864) / 2 = 108.
  EXPECT_EQ(AndroidNativeConfig::StartX, 108);
  EXPECT_EQ(AndroidNativeConfig::StartY, 323);
}

// The tablet test goes by width over height: 2048 / 1536 is about 1.33 and passes, 1920 / 1080 is
// about 1.78 and does not. The same tablet held upright gives 0.75 and does not pass either.
TEST_F(GameAdsManagerTest, ScreenShapeQueries) {
  GameAdsManager* m = MakeManager(true);
  auto* part = m->adsPart();
  const struct {
    int w, h;
    bool ipad;
  } screens[] = {{2048, 1536, true}, {1920, 1080, false}, {1536, 2048, false}};
  for (auto s : screens) {
    engine::Screen::MutableState().width = s.w;
    engine::Screen::MutableState().height = s.h;
    EXPECT_EQ(part->IsIpadScreen(), s.ipad) << s.w << "x" << s.h;
  }
  // 401 and 403 share the value 2.58 and count as plus, while 404 already falls to the 3.0 group.
  const struct {
    float dpi;
    float val;
    bool plus;
  } dpis[] = {{401, 2.58f, true}, {403, 2.58f, true}, {326, 2.0f, false}, {458, 3.0f, false}, {404, 3.0f, false}};
  // One part serves all rows, so the density must be read at each call and not kept from creation.
  for (auto d : dpis) {
    engine::SystemInfo::MutableOverrides().dpi = d.dpi;
    EXPECT_FLOAT_EQ(part->IphoneScreenVal(), d.val) << d.dpi;
    EXPECT_EQ(part->IsIphonePlusDpi(), d.plus) << d.dpi;
  }
}

}  // namespace
}  // namespace cw
