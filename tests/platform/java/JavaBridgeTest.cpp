// The Java bridge against a real JVM: static calls of each signature, Java failures turned into
// JavaException with the Java stack trace, and proxies that the packaged ads SDK stand-in calls
// back from its own thread.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app/Engine.h"
#include "platform/java/AndroidJavaClass.h"
#include "platform/java/AndroidJavaProxy.h"
#include "platform/java/JavaException.h"
#include "platform/java/JavaRuntime.h"
#include "support/JsonLines.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
// Exercises both directions between C++ and a JVM inside the test process. C++ calls out through
// AndroidJavaClass::CallStatic; Java calls back through an AndroidJavaProxy, mostly a
// RecordingProxy, which stores each call under a mutex so that the test thread can wait for it by
// name. The JVM and the properties set in it outlive a single test and its engine, so a test sets
// the properties it depends on. Tests that need a JVM skip when EnsureStarted fails, and the last
// one skips when a JVM is already running.
constexpr const char* kSdk = "com.orvsdk.plugin.OrvSDKProxy";
constexpr const char* kAdListener = "com.orvsdk.plugin.listener.OrvProxyADListener";
constexpr const char* kNativeListener = "com.orvsdk.plugin.listener.OrvProxyNativeListener";

// One recorded call. `thread` is the thread Invoke ran on, so a test can tell a callback from the
// SDK's thread apart from one made on its own.
struct Call {
  std::string method;
  std::vector<JavaValue> args;
  std::thread::id thread;
};

// Records every call from Java, then runs the reaction, if any, on the Java thread.
class RecordingProxy : public AndroidJavaProxy {
 public:
  explicit RecordingProxy(const char* iface) : AndroidJavaProxy(iface) {}
  // Detach has to run here and not be left to the base class: by the time the base destructor
  // runs, the mutex, the call list and this Invoke override are already gone, and a callback from
  // Java could still be using them.
  ~RecordingProxy() override { Detach(); }

  // The call is stored and announced before the reaction runs, so WaitFor can return while `react`
  // is still busy. A test that needs the reaction's effect has to wait for a later callback.
  JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args) override {
    {
      std::lock_guard lock(mutex_);
      calls_.push_back({method, args, std::this_thread::get_id()});
    }
    changed_.notify_all();
    // Runs outside the lock, so a reaction may call into Java, take its time or throw without
    // blocking the test thread's calls() and WaitFor().
    if (react) react(method);
    return {};
  }
  // Waits until a call of `method` has come `count` times.
  bool WaitFor(const std::string& method, int count = 1, std::chrono::milliseconds timeout = 5s) {
    // Counts the calls since the last Clear(). The predicate is tested before the first sleep, so
    // a call that came earlier satisfies it at once; on timeout the result is false.
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
      int n = 0;
      for (const auto& c : calls_) n += c.method == method;
      return n >= count;
    });
  }
  // Returns a copy, so callers can loop over it while the Java thread keeps appending. Two calls()
  // in a row may differ.
  std::vector<Call> calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  // Works on the snapshot from calls() and takes no lock itself; std::mutex is not recursive, so
  // holding it around calls() would deadlock.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& c : calls()) out.push_back(c.method);
    return out;
  }
  // Call this before the SDK call under test, not after: otherwise it could drop a callback that
  // has already arrived, and WaitFor would time out.
  void Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
  }

  // Not guarded by the mutex, so it must be set before the proxy is handed to the SDK.
  std::function<void(const std::string&)> react;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Call> calls_;
};

class JavaBridgeTest : public ::testing::Test {
 protected:
  // The fixture's engine is a member, so it already exists when the JVM is started here.
  // GTEST_SKIP in SetUp also keeps the test body from running.
  void SetUp() override {
    if (!JavaRuntime::EnsureStarted()) GTEST_SKIP() << "no Java runtime here: " << JavaRuntime::failure();
    // Set again for each test because the property stays in the JVM: one test raises it to 1000,
    // which would otherwise slow the tests after it.
    JavaRuntime::SetProperty("orv.readyDelayMs", "0");
  }
  cw::test::TestEngine te_;
};

TEST_F(JavaBridgeTest, StaticCallsOfEachSignatureReachJava) {
  AndroidJavaClass integer("java.lang.Integer");
  EXPECT_EQ(integer.CallStatic<int>("parseInt", std::string("-42")), -42);
  AndroidJavaClass boolean("java.lang.Boolean");
  EXPECT_TRUE(boolean.CallStatic<bool>("parseBoolean", "TRUE"));
  EXPECT_FALSE(boolean.CallStatic<bool>("parseBoolean", "nope"));
  AndroidJavaClass string("java.lang.String");
  // The C++ argument type selects the Java overload: 7 reaches valueOf(int), and true on the next
  // line reaches valueOf(boolean). Were the bool passed as an int, the result would be "1".
  EXPECT_EQ(string.CallStatic<std::string>("valueOf", 7), "7");
  EXPECT_EQ(string.CallStatic<std::string>("valueOf", true), "true");

  // Text crosses both ways intact, outside the basic plane too.
  const std::string text = "Zo\xc3\xab \xe2\x9c\x93 \xf0\x9f\x8e\xb5 \"quoted\"";
  // The text mixes UTF-8 sequences of two, three and four bytes. The four-byte one is the hard
  // case: Java holds it as a surrogate pair, and JNI's own modified UTF-8 encodes it differently
  // from standard UTF-8.
  JavaRuntime::SetProperty("charmwalk.test.text", text);
  AndroidJavaClass system("java.lang.System");
  EXPECT_EQ(system.CallStatic<std::string>("getProperty", "charmwalk.test.text"), text);
  EXPECT_EQ(system.CallStatic<std::string>("getProperty", "charmwalk.dataDir"), te_.dataDir().string());
  // A Java null string is the empty text; a void call returns.
  EXPECT_EQ(system.CallStatic<std::string>("getProperty", "charmwalk.no.such.property"), "");
  system.CallStatic("gc");
}

// Three stages can fail: finding the class in the constructor, finding the method, and running it.
// Each must surface as the same C++ exception type.
TEST_F(JavaBridgeTest, JavaFailuresBecomeJavaExceptionsWithTheStackTrace) {
  try {
    AndroidJavaClass missing("com.example.NoSuchClass");
    FAIL() << "a missing class was found";
  } catch (const JavaException& e) {
    EXPECT_NE(std::string(e.what()).find("com.example.NoSuchClass"), std::string::npos) << e.what();
  }
  AndroidJavaClass integer("java.lang.Integer");
  try {
    integer.CallStatic<int>("noSuchMethod", 1);
    FAIL() << "a missing method was called";
  } catch (const JavaException& e) {
    EXPECT_NE(std::string(e.what()).find("NoSuchMethodError"), std::string::npos) << e.what();
  }
  try {
    integer.CallStatic<int>("parseInt", "twelve");
    FAIL() << "parseInt accepted text";
  } catch (const JavaException& e) {
    EXPECT_NE(std::string(e.what()).find("java.lang.NumberFormatException"), std::string::npos) << e.what();
    // The message alone would not prove that a trace was captured; this looks for a real Java
    // frame, including the module prefix that stack traces print for JDK classes.
    EXPECT_NE(e.stackTrace().find("at java.base/java.lang.Integer.parseInt"), std::string::npos) << e.stackTrace();
  }
  // The failure was cleared: the next call works.
  EXPECT_EQ(integer.CallStatic<int>("parseInt", "12"), 12);
}

TEST_F(JavaBridgeTest, TheSdkStandInCallsAProxyBackFromItsOwnThread) {
  AndroidJavaClass sdk(kSdk);
  RecordingProxy listener(kAdListener);
  // A callback may call back into Java from the SDK's thread.
  bool readyInsideCallback = false;
  listener.react = [&](const std::string& method) {
    if (method == "onRequestVideoSuccess") readyInsideCallback = sdk.CallStatic<bool>("isRewardVideoReady");
  };
  sdk.CallStatic("setProxyADListener", static_cast<AndroidJavaProxy*>(&listener));
  ASSERT_TRUE(listener.WaitFor("onRequestVideoSuccess"));
  // Besides checking the second callback, this makes the next check valid: callbacks come in order
  // on one thread, so once this one is recorded the reaction to onRequestVideoSuccess has returned
  // and its flag is written.
  ASSERT_TRUE(listener.WaitFor("onRequestInterSuccess"));
  EXPECT_TRUE(readyInsideCallback);
  for (const auto& c : listener.calls()) EXPECT_NE(c.thread, std::this_thread::get_id()) << c.method;
  EXPECT_TRUE(sdk.CallStatic<bool>("isRewardVideoReady"));
  EXPECT_TRUE(sdk.CallStatic<bool>("isInterReady"));

  JavaRuntime::SetProperty("orv.readyDelayMs", "1000");  // no new video during these checks
  listener.Clear();
  sdk.CallStatic("showRewardVideo");
  EXPECT_FALSE(sdk.CallStatic<bool>("isRewardVideoReady"));
  ASSERT_TRUE(listener.WaitFor("onVideoClosed"));
  // onVideoClosed comes last in the sequence, so waiting for it guarantees that the three earlier
  // names are recorded too.
  EXPECT_EQ(listener.names(),
            (std::vector<std::string>{"onShowVideoSuccess", "onShowVideoEnd", "onRewarded", "onVideoClosed"}));
  // Index 2 is onRewarded in the order just checked.
  EXPECT_EQ(listener.calls()[2].args, std::vector<JavaValue>{JavaValue(true)});

  // A second show without a video ready fails with a code and a message.
  listener.Clear();
  // Fails only while no new video is ready, so it depends on the 1000 ms delay set above not
  // having run out since the first show.
  sdk.CallStatic("showRewardVideo");
  ASSERT_TRUE(listener.WaitFor("onShowVideoFailure"));
  const auto failure = listener.calls().at(0);
  // An ASSERT, because the lines below index both arguments.
  ASSERT_EQ(failure.args.size(), 2u);
  EXPECT_TRUE(failure.args[0].isString());
  EXPECT_TRUE(failure.args[1].isString());

  listener.Clear();
  sdk.CallStatic("showInter");
  ASSERT_TRUE(listener.WaitFor("onClosedInter"));
  EXPECT_EQ(listener.names(), (std::vector<std::string>{"onShowInterSuccess", "onClosedInter"}));
  EXPECT_EQ(listener.calls()[1].args, std::vector<JavaValue>{JavaValue(true)});
}

TEST_F(JavaBridgeTest, NativeLoadsFailAsConfiguredThenSucceedAndRender) {
  AndroidJavaClass sdk(kSdk);
  // The count is used up by failing loads: with "2", the loads at i = 0 and i = 1 fail and the one
  // at i = 2 succeeds.
  JavaRuntime::SetProperty("orv.nativeLoadFailures", "2");
  std::vector<std::string> outcomes;
  for (int i = 0; i < 3; ++i) {
    // A fresh proxy for each load, so calls().at(0) is this load's outcome and not an earlier
    // one's.
    RecordingProxy native(kNativeListener);
    sdk.CallStatic("loadNativeAd", 320, 180, static_cast<AndroidJavaProxy*>(&native));
    ASSERT_TRUE(native.WaitFor(i < 2 ? "onRequestNativeFailure" : "onRequestNativeSuccess"));
    outcomes.push_back(native.calls().at(0).method);
    if (i == 2) {
      // Rendering and showing follow only the successful load, and each step waits for its
      // callback before the next begins.
      sdk.CallStatic("renderNativeAd");
      ASSERT_TRUE(native.WaitFor("onRenderSuccess"));
      sdk.CallStatic("showNativeAd", 10, 20);
      ASSERT_TRUE(native.WaitFor("onShowNativeSuccess"));
    }
  }
  EXPECT_EQ(outcomes, (std::vector<std::string>{"onRequestNativeFailure", "onRequestNativeFailure",
                                                "onRequestNativeSuccess"}));
}

TEST_F(JavaBridgeTest, TrackEventAppendsAJsonLineToTheDataFolder) {
  AndroidJavaClass sdk(kSdk);
  // In this raw literal the backslashes are real characters, so the text is itself JSON with
  // escapes in it. Writing it as a string inside another JSON line needs a second level of
  // escaping; without it the line would not parse or would read back changed.
  const std::string params = R"({"time":"12/23/2026","label":"say \"hi\"\nnext"})";
  sdk.CallStatic("trackEvent", "App_start", params);
  sdk.CallStatic("trackEvent", "network", "{}");
  // Nothing waits before this read, so the lines have to be on disk by the time trackEvent
  // returns.
  const auto lines = cw::test::ReadJsonLines(te_.dataDir() / "events" / "sdk.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["call"], "trackEvent");
  EXPECT_EQ(lines[0]["eventId"], "App_start");
  EXPECT_EQ(lines[0]["params"], params);
  EXPECT_EQ(lines[1]["eventId"], "network");
  // This is the line's own field: the "time" inside `params` is part of a string and would not be
  // found here.
  EXPECT_TRUE(lines[0].contains("time"));
}

TEST_F(JavaBridgeTest, AProxyGoneOrThrowingIsNeverReachedUnsafely) {
  AndroidJavaClass sdk(kSdk);
  // A listener that throws: logged, and the SDK's later callbacks still arrive.
  {
    RecordingProxy thrower(kAdListener);
    // Invoke records a call before it runs the reaction, so WaitFor still sees
    // onRequestInterSuccess although its reaction throws.
    thrower.react = [](const std::string& method) {
      if (method == "onRequestInterSuccess") throw std::runtime_error("listener broke");
    };
    sdk.CallStatic("setProxyADListener", static_cast<AndroidJavaProxy*>(&thrower));
    ASSERT_TRUE(thrower.WaitFor("onRequestVideoSuccess"));
    ASSERT_TRUE(thrower.WaitFor("onRequestInterSuccess"));
    sdk.CallStatic("showRewardVideo");
    sdk.CallStatic("showInter");
    ASSERT_TRUE(thrower.WaitFor("onVideoClosed"));
    ASSERT_TRUE(thrower.WaitFor("onClosedInter"));
  }
  // No wait is needed: the failure is logged on the SDK's thread before the later callbacks that
  // the block above waited for.
  EXPECT_TRUE(te_.log().HasFragment(LogLevel::Error, "OrvProxyADListener.onRequestInterSuccess failed: listener broke"));
  // The destroyed listener is still the SDK's; its callbacks now reach nothing.
  sdk.CallStatic("showRewardVideo");
  sdk.CallStatic("showInter");
  RecordingProxy next(kAdListener);
  sdk.CallStatic("setProxyADListener", static_cast<AndroidJavaProxy*>(&next));
  // The SDK calls back in order on one thread: once `next` hears, the old calls are over.
  ASSERT_TRUE(next.WaitFor("onRequestVideoSuccess"));
}

TEST_F(JavaBridgeTest, DetachWaitsForACallInsideInvoke) {
  AndroidJavaClass sdk(kSdk);
  struct SlowProxy : AndroidJavaProxy {
    SlowProxy() : AndroidJavaProxy(kAdListener) {}
    ~SlowProxy() override { Detach(); }
    JavaValue Invoke(const std::string&, const std::vector<JavaValue>&) override {
      {
        // Set under the mutex that the waiting test holds while it checks the flag, so the wake-up
        // cannot be missed. The lock is released before the sleep.
        std::lock_guard lock(m);
        entered = true;
      }
      cv.notify_all();
      // Keeps Invoke open long enough for the test thread to reach Detach while the call is still
      // running.
      std::this_thread::sleep_for(200ms);
      finished = true;
      return {};
    }
    std::mutex m;
    std::condition_variable cv;
    bool entered = false;
    // Atomic because Invoke writes it without holding the mutex.
    std::atomic<bool> finished{false};
  } slow;
  sdk.CallStatic("setProxyADListener", static_cast<AndroidJavaProxy*>(&slow));
  {
    std::unique_lock lock(slow.m);
    ASSERT_TRUE(slow.cv.wait_for(lock, 5s, [&] { return slow.entered; }));
  }
  // Must block until the running Invoke returns; if it came back early, `finished` would still be
  // false. The destructor calls Detach again, so a repeated call has to be harmless.
  slow.Detach();
  EXPECT_TRUE(slow.finished);
}

TEST(JavaBridgeRestartTest, ALaterEngineMovesTheJavaSideToItsDataFolder) {
  std::filesystem::path first;
  {
    cw::test::TestEngine te;
    // Starting the JVM while the first engine lives gives the Java side that engine's folder,
    // which the second engine then has to replace.
    if (!JavaRuntime::EnsureStarted()) GTEST_SKIP() << "no Java runtime here: " << JavaRuntime::failure();
    first = te.dataDir();
  }
  // The JVM outlives the engine; the next engine's folder replaces the first one's.
  cw::test::TestEngine te;
  AndroidJavaClass sdk(kSdk);
  sdk.CallStatic("trackEvent", "App_start", "{}");
  EXPECT_FALSE(std::filesystem::exists(first / "events" / "sdk.jsonl"));
  EXPECT_TRUE(std::filesystem::exists(te.dataDir() / "events" / "sdk.jsonl"));
}

// The program names the settings its Java classes read; one not set reaches Java empty, so an
// earlier engine's value does not linger in the JVM.
TEST(JavaBridgeRestartTest, APropertyTakesItsSettingAndALaterEngineWithoutItClearsIt) {
  EngineDesc desc;
  desc.packageDir = CHARMWALK_PACKAGE_DIR;
  // Pairs a setting with a Java property: testOption is read from the environment as
  // CHARMWALK_TEST_OPTION and reaches Java as charmwalk.test.option.
  desc.javaSettingProperties = {{"testOption", "charmwalk.test.option"}};
  setenv("CHARMWALK_TEST_OPTION", "42", 1);
  {
    Engine first(desc);
    if (!JavaRuntime::EnsureStarted()) {
      // The skip leaves the test at once, so the variable is removed here too; otherwise it would
      // leak into later tests in this process.
      unsetenv("CHARMWALK_TEST_OPTION");
      GTEST_SKIP() << "no Java runtime here: " << JavaRuntime::failure();
    }
    EXPECT_EQ(AndroidJavaClass("java.lang.System").CallStatic<std::string>("getProperty", "charmwalk.test.option"), "42");
  }
  unsetenv("CHARMWALK_TEST_OPTION");
  Engine next(desc);
  // getProperty returns its second argument only when the property is absent. Getting "" and not
  // "unset" shows that the property was overwritten with empty text, not left out.
  EXPECT_EQ(AndroidJavaClass("java.lang.System").CallStatic<std::string>("getProperty", "charmwalk.test.option", "unset"), "");
}

// The game starts the JVM on a thread of its own beside its window: an engine made meanwhile
// still gets its properties into it, so does a property set before the first call, and that
// call waits for the start. Whether the engine comes before or after the JVM is up, the same.
TEST(JavaBridgeRestartTest, AStartOnItsOwnThreadGetsEveryPropertySetMeanwhile) {
  if (JavaRuntime::IsRunning()) GTEST_SKIP() << "a JVM already runs in this process";
  JavaRuntimeOptions early;
  early.classFolder = std::filesystem::path(CHARMWALK_PACKAGE_DIR) / "Java";
  early.properties["charmwalk.test.early"] = "before";
  early.warmClasses = {kSdk, "no.such.Class"};
  early.warmInterfaces = {kAdListener, "no.such.Listener"};
  JavaRuntime::StartInBackground(early);
  EngineDesc desc;
  desc.packageDir = CHARMWALK_PACKAGE_DIR;
  desc.javaSettingProperties = {{"testOption", "charmwalk.test.option"}};
  setenv("CHARMWALK_TEST_OPTION", "7", 1);
  Engine engine(desc);
  unsetenv("CHARMWALK_TEST_OPTION");
  JavaRuntime::SetProperty("charmwalk.test.late", "after");
  JavaRuntime::SetProperty("orv.readyDelayMs", "0");
  if (!JavaRuntime::EnsureStarted()) GTEST_SKIP() << "no Java runtime here: " << JavaRuntime::failure();
  AndroidJavaClass system("java.lang.System");
  EXPECT_EQ(system.CallStatic<std::string>("getProperty", "charmwalk.test.early"), "before");
  EXPECT_EQ(system.CallStatic<std::string>("getProperty", "charmwalk.test.option"), "7");
  EXPECT_EQ(system.CallStatic<std::string>("getProperty", "charmwalk.test.late"), "after");
  // The warmed classes serve this thread, and a second start does nothing.
  RecordingProxy listener(kAdListener);
  AndroidJavaClass sdk(kSdk);
  sdk.CallStatic("setProxyADListener", static_cast<AndroidJavaProxy*>(&listener));
  EXPECT_TRUE(listener.WaitFor("onRequestVideoSuccess"));
  JavaRuntime::StartInBackground(early);
  EXPECT_TRUE(JavaRuntime::IsRunning());
}

// A window holds the start back until its first frame is shown: meanwhile the runtime is still
// "starting" (callers hold their calls back) and no JVM is made, however long that takes; one who
// needs it now gets it, without waiting for the release that would come later.
TEST(JavaBridgeRestartTest, AHeldStartWaitsForItsReleaseOrForWhoeverNeedsTheRuntime) {
  if (JavaRuntime::IsRunning()) GTEST_SKIP() << "a JVM already runs in this process";
  JavaRuntimeOptions options;
  options.classFolder = std::filesystem::path(CHARMWALK_PACKAGE_DIR) / "Java";
  JavaRuntime::StartInBackground(options, /*held=*/true);
  // Longer than a start takes here when nothing holds it.
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_TRUE(JavaRuntime::Starting()) << "a held start has not begun";
  if (!JavaRuntime::EnsureStarted()) GTEST_SKIP() << "no Java runtime here: " << JavaRuntime::failure();
  EXPECT_FALSE(JavaRuntime::Starting());
  JavaRuntime::ReleaseStart();  // late, and harmless
  EXPECT_EQ(AndroidJavaClass("java.lang.System").CallStatic<std::string>("getProperty", "java.class.path").empty(), false);
}

TEST(JavaBridgeWithoutJvmTest, EveryCallFailsWithAJavaException) {
  // A JVM that is already running would make EnsureStarted succeed whatever Java home is
  // configured, so this test needs a process where none has started.
  if (JavaRuntime::IsRunning()) GTEST_SKIP() << "a JVM already runs in this process";
  cw::test::TestEngine te;
  JavaRuntimeOptions options;
  options.javaHome = "/nonexistent/jdk";
  JavaRuntime::Configure(options);
  EXPECT_FALSE(JavaRuntime::EnsureStarted());
  EXPECT_NE(JavaRuntime::failure().find("/nonexistent/jdk/lib/server/libjvm.so"), std::string::npos);
  try {
    AndroidJavaClass sdk(kSdk);
    FAIL() << "a class was found without a JVM";
  } catch (const JavaException& e) {
    EXPECT_NE(std::string(e.what()).find(kSdk), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("no Java runtime"), std::string::npos) << e.what();
  }
  RecordingProxy listener(kAdListener);
  // Creating the proxy needs no JVM; the failure comes only when its Java object is asked for.
  EXPECT_THROW(listener.JavaObject(), JavaException);
}

}  // namespace
}  // namespace engine
