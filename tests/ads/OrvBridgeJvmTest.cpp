// The ads facade over a real Java runtime running the desktop stand-in of the ads SDK, which
// answers from a thread of its own: a rewarded video watched to the end, interstitials refused
// by the spacing and shown, a native ad that fails to load, and events reaching the tracker.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "ads/AdsAndroidPart.h"
#include "ads/BusRecorder.h"
#include "ads/GameAdsManager.h"
#include "ads/OrvWrapper.h"
#include "analytics/RecordingSink.h"
#include "core/events/Events.h"
#include "platform/java/JavaRuntime.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"
#include "support/JsonLines.h"
#include "support/TestEngine.h"
#include "util/JsonHelper.h"

namespace cw {
namespace {

using engine::PlayerPrefs;
using namespace std::chrono_literals;

// These tests cross a real thread boundary: the SDK calls back on its own thread, and the facade
// hands the results to the frame thread when a frame is stepped. Time passes on two clocks, real
// time for the SDK and simulated time for the frames.
class OrvBridgeJvmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the runtime starts, so the SDK finds it at its first read.
    engine::JavaRuntime::SetProperty("orv.readyDelayMs", "30");
    if (!engine::JavaRuntime::EnsureStarted()) {
      // A skip in SetUp keeps the test body from running, so the members left unset below are not
      // used.
      GTEST_SKIP() << "no Java runtime on this machine: " << engine::JavaRuntime::failure();
    }
    SableSdk::Analytics::AnalyticsManager::OnInit("", "", "", "");
    sink = test::RecordAnalytics();
    mainThread = std::this_thread::get_id();
  }

  GameAdsManager* MakeManager(int interTime) {
    auto* m = engine::GameObject::Create("BrindleSDK")->AddComponent<GameAdsManager>();
    m->OnGameAdsInit("", "", "", "", "", interTime);
    return m;
  }

  // Steps frames, giving the SDK's thread a moment between them, until done() or ~5 s.
  bool StepUntil(const std::function<bool()>& done) {
    // Up to 1000 rounds of 5 ms sleep plus one frame. At 1/60 s a frame this also moves the
    // simulated clock by about 16.7 s, which covers waits measured in frame time.
    for (int i = 0; i < 1000; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(5ms);
      engine_.Step();
    }
    // The last step may have fulfilled the condition, so it is checked once more.
    return done();
  }

  test::TestEngine engine_;
  std::shared_ptr<test::RecordingSink> sink;
  std::thread::id mainThread;
};

// The path is ShowReward, the SDK's thread, the queue, then the caller at the next frame. The test
// holds frames back while the SDK works, to prove that the answer waits for the frame thread.
TEST_F(OrvBridgeJvmTest, RewardedVideoWatchedToTheEndAnswersTrueOnTheMainThreadAtTheNextFrame) {
  GameAdsManager* m = MakeManager(45);
  test::BusRecorder bus({Events::Event_AdsLoad_Sucess, Events::Event_AdsReady_Result, Events::Event_Video_Show,
                         Events::Event_AdsVideo_End, Events::Event_AdsVideo_Close});
  // The video has to be ready first; otherwise ShowReward would answer false at once.
  ASSERT_TRUE(StepUntil([&] { return m->IsRewardReady(); })) << "the stand-in makes a video ready";
  ASSERT_TRUE(StepUntil([&] { return bus.raised.size() >= 2; }));
  EXPECT_EQ(bus.raised[0], Events::Event_AdsLoad_Sucess);
  EXPECT_EQ(bus.raised[1], Events::Event_AdsReady_Result);
  // A second recorder starts here, so the events from loading are not mixed with those of the
  // show.
  test::BusRecorder showBus({Events::Event_Video_Show, Events::Event_AdsVideo_End, Events::Event_AdsVideo_Close});
  sink->events.clear();

  std::vector<std::string> answers;
  // No frame has this number, so an answer that never came cannot pass the comparison below.
  long long answeredFrame = -1;
  int rewardCountWhenAnswered = -1;
  auto playEvt = std::make_shared<AdsPlayEvt>(AdsPosType::VideoNext, 7);
  m->ShowReward(
      [&](bool b) {
        answers.push_back(b ? "true" : "false");
        answeredFrame = engine::Time::frameCount();
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        rewardCountWhenAnswered = PlayerPrefs::GetInt("totalPlayRewardCount");
      },
      playEvt);
  EXPECT_TRUE(answers.empty()) << "a ready video gives no early false";

  // Let the SDK's thread call back without running a frame.
  for (int i = 0; i < 400 && !OrvWrapper::IsReward(); ++i) std::this_thread::sleep_for(5ms);
  // This flag is set on the SDK's own thread, so it can be polled without stepping a frame.
  ASSERT_TRUE(OrvWrapper::IsReward()) << "onRewarded(true) arrived";
  std::this_thread::sleep_for(50ms);  // and the notifications after it
  EXPECT_TRUE(answers.empty()) << "nothing reaches the caller off the frame thread";
  // Taken just before the step; the answer must carry exactly the following frame number.
  const long long callbackFrame = engine::Time::frameCount();
  engine_.Step();
  EXPECT_EQ(answers, (std::vector<std::string>{"true"}));
  EXPECT_EQ(answeredFrame, callbackFrame + 1);
  EXPECT_EQ(rewardCountWhenAnswered, 1) << "the count grows before the caller hears";
  // A watched video raises show and then end; the close event is not raised by this point. The
  // assertion stops the test here if the payloads read next are absent.
  ASSERT_EQ(showBus.raised, (std::vector<std::string>{Events::Event_Video_Show, Events::Event_AdsVideo_End}));
  // The payload is the very play event passed to ShowReward, not a copy, so listeners can compare
  // pointers.
  EXPECT_EQ(std::any_cast<AdsPlayEvtPtr>(showBus.payloads[0]), playEvt);
  EXPECT_EQ(std::any_cast<AdsPlayEvtPtr>(showBus.payloads[1]), playEvt);
  EXPECT_EQ(sink->Ids(), (std::vector<std::string>{"DV_C_skip", "DV_C_all"}));
  // The 7 given to the play event goes under the event name, and the empty message under the "_1"
  // key.
  EXPECT_EQ(sink->events[0].dict, test::Map({{"DV_C_skip", "7"}, {"DV_C_skip_1", ""}}));
  EXPECT_TRUE(engine_.log().Has(engine::LogLevel::Error, "orv onRewarded True"));
  EXPECT_TRUE(engine_.log().Has(engine::LogLevel::Info,
                                "**************************-onRequestVideoSuccess-*********************** isReward = True"));

  // The watched video restarted the spacing: an interstitial right after is refused.
  sink->events.clear();
  m->adsPart()->AdsShowInter();
  EXPECT_TRUE(sink->events.empty());
  // Further frames must not deliver the answer a second time.
  engine_.Step(5);
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(OrvBridgeJvmTest, InterstitialRefusedBySpacingThenOneShownAndClosed) {
  // Whole seconds make the stored text predictable, and the override holds the spacing clock still
  // while the test really sleeps.
  const double now = std::floor(engine::Clock::UtcNowSeconds());
  engine::Clock::SetOverride(now);
  GameAdsManager* m = MakeManager(45);
  // With an ad ready, the refusal below can come only from the spacing.
  ASSERT_TRUE(StepUntil([&] { return m->IsInterReady(); }));
  test::BusRecorder bus({Events::Event_Inter_Show, Events::Event_Inter_Close});
  std::vector<std::string> calls;
  auto evt = std::make_shared<AdsPlayEvt>(AdsPosType::InterstitialLevel);
  // Each callback notes how many bus events came before it. This pins the order: the show event,
  // start, the close event, end.
  auto start = [&] { calls.push_back("start after " + std::to_string(bus.raised.size()) + " events"); };
  auto end = [&] { calls.push_back("end after " + std::to_string(bus.raised.size()) + " events"); };

  m->ShowInter(start, end, evt);  // a fresh install: refused, and both callbacks answered at once
  EXPECT_EQ(calls, (std::vector<std::string>{"start after 0 events", "end after 0 events"}));
  const auto ids = sink->Ids();
  // The refused request may leave other reports, but not the one for a started show.
  EXPECT_EQ(std::find(ids.begin(), ids.end(), "Inter_Show_Start"), ids.end());

  calls.clear();
  // Exactly one spacing after the refusal, which stored the time; the bound is inclusive, so this
  // request passes.
  engine::Clock::SetOverride(now + 45);
  m->ShowInter(start, end, evt);
  EXPECT_TRUE(calls.empty()) << "a ready interstitial waits for the SDK";
  ASSERT_TRUE(StepUntil([&] { return calls.size() == 2; }));
  EXPECT_EQ(calls, (std::vector<std::string>{"start after 1 events", "end after 2 events"}));
  EXPECT_EQ(bus.raised, (std::vector<std::string>{Events::Event_Inter_Show, Events::Event_Inter_Close}));
  EXPECT_EQ(PlayerPrefs::GetInt("totalPlayInterCount"), 1);
  EXPECT_EQ(PlayerPrefs::GetString(AdsAbstractBase::key_Interstitialtime), std::to_string(static_cast<long long>(now) + 45))
      << "closing restarts the spacing";
  EXPECT_TRUE(engine_.log().Has(engine::LogLevel::Info,
                                "**************************-onShowInterVideoSuccess-*********************** isClosed = True"));
}

TEST_F(OrvBridgeJvmTest, NativeAdFailingThreeTimesIsRequestedFourTimesOneSecondApart) {
  // Set before the manager is made, since that starts the first load. Three failures and one
  // success make four loads.
  engine::JavaRuntime::SetProperty("orv.nativeLoadFailures", "3");
  std::vector<double> loads;
  int renders = 0;
  // The log is the evidence here: each load and render writes a line, and the simulated time of
  // each load is kept.
  const int handle = engine::Log::AddSink([&](engine::LogLevel, std::string_view text) {
    if (text == "orv loadNativeAd") loads.push_back(engine::Time::realtimeSinceStartup());
    if (text == "orv renderNativeAd") ++renders;
  });
  MakeManager(45);  // starts the first load
  const bool ready = StepUntil([] { return OrvWrapper::IsNativeReady(); });
  // The sink refers to local variables, and the property belongs to a Java runtime that later
  // tests share. Both are put back before the first assertion, which could leave the test early.
  engine::Log::RemoveSink(handle);
  engine::JavaRuntime::SetProperty("orv.nativeLoadFailures", "0");
  ASSERT_TRUE(ready);
  ASSERT_EQ(loads.size(), 4u);
  for (std::size_t i = 1; i < loads.size(); ++i) {
    const double gap = loads[i] - loads[i - 1];
    // One second after the failure reached the frame thread, which takes the SDK's thread a
    // frame or a few (each frame is 1/60 s of the simulated clock here).
    EXPECT_GE(gap, 1.0) << "retry " << i;
    // The margin of 0.5 s is 30 frames, room for the SDK's thread to report the failure.
    EXPECT_LT(gap, 1.5) << "retry " << i;
  }
  EXPECT_EQ(renders, 1) << "only the loaded ad is rendered";
}

// The tracker receives the parameters as a JSON string inside a JSON line, so they are parsed
// twice. The quote in "x\"y" checks that escaping survives both layers.
TEST_F(OrvBridgeJvmTest, EventsReachTheSdkTrackerAsHeadAndParametersInOrder) {
  StringMap params;
  params["level_id"] = "3";
  params["a_key"] = "x\"y";
  SableSdk::Analytics::AnalyticsManager::Event("level_start", params);
  SableSdk::Analytics::AnalyticsManager::Event("App_start", std::string("2"));
  const auto lines = test::ReadJsonLines(engine_.dataDir() / "events" / "sdk.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["eventId"], "level_start");
  Json sent = Json::parse(lines[0]["params"].get<std::string>());
  std::vector<std::string> keys;
  for (auto it = sent.begin(); it != sent.end(); ++it) keys.push_back(it.key());
  // The head of time, deviceid and version comes first, then the parameters in the order they were
  // added: level_id stays before a_key, which sorting would reverse.
  EXPECT_EQ(keys, (std::vector<std::string>{"time", "deviceid", "version", "level_id", "a_key"}));
  EXPECT_EQ(sent["a_key"], "x\"y");
  Json second = Json::parse(lines[1]["params"].get<std::string>());
  // An event sent with a plain string carries it under its own name as the key.
  EXPECT_EQ(second["App_start"], "2");
}

}  // namespace
}  // namespace cw
