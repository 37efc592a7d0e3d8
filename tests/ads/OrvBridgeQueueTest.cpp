// The ads bridge while the Java runtime is still starting on its own thread, as the game starts
// it: the calls made meanwhile wait, and reach the real JVM's stand-in SDK in the order made once
// it is up, without the frame ever waiting; the readiness queries answer as an SDK with nothing
// loaded yet. Each test needs a process whose JVM has not been started yet.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ads/AdsMainThreadQueue.h"
#include "ads/AndroidNativeConfig.h"
#include "ads/BusRecorder.h"
#include "ads/GameAdsManager.h"
#include "ads/OrvAndroidBridge2.h"
#include "ads/OrvWrapper.h"
#include "core/events/Events.h"
#include "platform/java/JavaRuntime.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "support/JsonLines.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

using namespace std::chrono_literals;
using engine::JavaRuntime;

// The SDK's tracked events, by id, in the order they reached it.
std::vector<std::string> TrackedIds(const std::filesystem::path& dataDir) {
  std::vector<std::string> ids;
  const auto file = dataDir / "events" / "sdk.jsonl";
  if (!std::filesystem::exists(file)) return ids;
  for (const auto& line : test::ReadJsonLines(file)) ids.push_back(line["eventId"]);
  return ids;
}

class OrvBridgeQueueJvmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (JavaRuntime::IsRunning() || !JavaRuntime::failure().empty()) GTEST_SKIP() << "a JVM was tried in this process already";
    engine::JavaRuntimeOptions options;
    options.classFolder = std::filesystem::path(CHARMWALK_PACKAGE_DIR) / "Java";
    options.properties["orv.readyDelayMs"] = "0";
    JavaRuntime::StartInBackground(options);
    engine_ = std::make_unique<test::TestEngine>();
  }

  // Steps frames, giving the JVM and the SDK's thread a moment between them, until done() or ~10 s.
  bool StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 2000; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(5ms);
      engine_->Step();
    }
    return done();
  }

  std::unique_ptr<test::TestEngine> engine_;
};

TEST_F(OrvBridgeQueueJvmTest, CallsMadeWhileTheRuntimeStartsArriveInOrderOnceItIsUp) {
  ASSERT_TRUE(JavaRuntime::Starting()) << "the start runs on its own thread";
  test::BusRecorder bus({Events::Event_AdsLoad_Sucess});
  // What the game does first: the ads initialise (the listener's registration, a native load).
  auto* m = engine::GameObject::Create("BrindleSDK")->AddComponent<GameAdsManager>();
  m->OnGameAdsInit("", "", "", "", "", 45);
  OrvWrapper::reportGameEvent("first", "{}");

  const bool wasStarting = JavaRuntime::Starting();
  bool videoReady = OrvWrapper::isRewardVideoReady();
  bool interReady = OrvWrapper::isInterReady();
  std::vector<bool> outcomes;
  OrvWrapper::showRewardVideo([&](bool b) { outcomes.push_back(b); });
  const bool stillStarting = JavaRuntime::Starting();
  OrvWrapper::reportGameEvent("second", "{}");
  OrvWrapper::reportGameEvent("third", "{}");
  if (wasStarting && stillStarting) {
    // Not ready yet is all a starting SDK can say, and it says so at once.
    EXPECT_FALSE(videoReady);
    EXPECT_FALSE(interReady);
    EXPECT_EQ(outcomes, (std::vector<bool>{false}));
    EXPECT_EQ(OrvWrapper::Bridge().queuedCalls(), 5u) << "the registration, the native load and three events wait";
    EXPECT_TRUE(TrackedIds(engine_->dataDir()).empty()) << "nothing reached Java before it was up";
  } else {
    std::cout << "the JVM came up during the calls; only the order is checked\n";
  }

  // The frames go on; once the runtime is up the waiting calls run on the frame thread, in order.
  ASSERT_TRUE(StepUntil([] { return OrvWrapper::Bridge().queuedCalls() == 0; }));
  EXPECT_TRUE(JavaRuntime::IsRunning());
  EXPECT_EQ(TrackedIds(engine_->dataDir()), (std::vector<std::string>{"first", "second", "third"}));
  // The listener registered late still hears the SDK, and the native load made before the start
  // reaches its listener: the ad is rendered and ready.
  EXPECT_TRUE(StepUntil([&] { return !bus.raised.empty(); })) << "onRequestVideoSuccess reached the game";
  EXPECT_TRUE(StepUntil([] { return OrvWrapper::IsNativeReady(); }));
  // A call made now goes straight through.
  OrvWrapper::reportGameEvent("fourth", "{}");
  EXPECT_EQ(OrvWrapper::Bridge().queuedCalls(), 0u);
  EXPECT_EQ(TrackedIds(engine_->dataDir()), (std::vector<std::string>{"first", "second", "third", "fourth"}));
  EXPECT_TRUE(OrvWrapper::isRewardVideoReady());
}

// A native load replaced while it waits goes with its listener (its answers would be stale), and
// an engine that ends before the runtime is up drops what waits, saying so.
TEST_F(OrvBridgeQueueJvmTest, AReplacedNativeLoadIsDroppedAndAnEndBeforeTheStartDropsTheRest) {
  AndroidNativeConfig::Width = 100;
  AndroidNativeConfig::Height = 50;
  std::vector<std::string> loads;
  std::vector<std::string> warnings;
  const int handle = engine::Log::AddSink([&](engine::LogLevel level, std::string_view text) {
    if (text == "orv loadNativeAd") loads.push_back(std::string(text));
    if (level == engine::LogLevel::Warning) warnings.push_back(std::string(text));
  });
  OrvWrapper::loadNative();
  OrvWrapper::reportGameEvent("kept", "{}");
  OrvWrapper::loadNative();
  const bool starting = JavaRuntime::Starting();
  const std::size_t waiting = OrvWrapper::Bridge().queuedCalls();
  engine_.reset();  // the engine's end resets the wrapper
  engine::Log::RemoveSink(handle);
  EXPECT_EQ(loads.size(), 2u) << "each load logs its line when made";
  if (!starting) GTEST_SKIP() << "the JVM came up during the calls";
  EXPECT_EQ(waiting, 3u) << "the registration, the event and the second load; the first load went";
  EXPECT_EQ(warnings, (std::vector<std::string>{"orv: 3 SDK calls dropped: the Java runtime was not up before the game ended"}));
}

}  // namespace
}  // namespace cw
