// The ad listener's notifications, called as the SDK's thread would: their log lines, the
// callback slots they reach on the frame thread, and an onRewarded with no video shown.
#include "ads/OrvSDKListener2.h"

#include <gtest/gtest.h>

#include "ads/GameAdsManager.h"
#include "ads/OrvWrapper.h"
#include "analytics/RecordingSink.h"
#include "platform/object/GameObject.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

using engine::JavaValue;
using engine::LogLevel;

// Plays the SDK's part by calling Invoke directly. Each callback slot appends its own name to a
// list, which shows which slot a notification reached and whether it ran before or after the frame
// step.
class OrvSDKListener2Test : public ::testing::Test {
 protected:
  OrvSDKListener2Test() {
    test::WithoutJava();
    OrvActionClass a;
    auto note = [this](const char* name) { return [this, name] { slots.push_back(name); }; };
    a.OnShowInterSuccess = note("OnShowInterSuccess");
    a.OnShowInterFailed = note("OnShowInterFailed");
    a.OnInterClosed = note("OnInterClosed");
    a.OnBannerShowSucess = note("OnBannerShowSucess");
    a.OnRequestVideoSuccess = note("OnRequestVideoSuccess");
    a.OnVideoClosed = note("OnVideoClosed");
    a.OnRewarded = [this](bool b) { slots.push_back(b ? "OnRewarded(true)" : "OnRewarded(false)"); };
    // The fixture's address is the owner key; the same pointer is needed later to empty the slots.
    OrvWrapper::SetActions(std::move(a), this);
    // The facade's per-frame step runs what the SDK's thread handed over.
    engine::GameObject::Create("BrindleSDK")->AddComponent<GameAdsManager>();
  }
  test::TestEngine engine_;
  OrvSDKListener2 listener;
  std::vector<std::string> slots;
};

// Each row is checked twice: right after Invoke no slot may have run, and after one frame exactly
// the expected one has. Two notifications share OnShowInterSuccess, and a closed interstitial logs
// under the name onShowInterVideoSuccess whichever flag it carries. A null slot marks a
// notification that is only logged.
TEST_F(OrvSDKListener2Test, NotificationsLogAndReachTheirSlotsOnlyOnTheFrameThread) {
  const std::string head(26, '*'), tail(23, '*');
  const struct {
    const char* method;
    std::vector<JavaValue> args;
    std::string line;
    const char* slot;
  } cases[] = {
      {"onShowInterSuccess", {}, head + "-onShowInterSuccess-" + tail, "OnShowInterSuccess"},
      {"onShowInterVideoSuccess", {}, head + "-onShowInterVideoSuccess-" + tail, "OnShowInterSuccess"},
      {"onShowInterFailure", {"3", "no fill"}, head + "-onShowInterFailure-" + tail + " pCode = 3, pErrorMsg = no fill",
       "OnShowInterFailed"},
      {"onClosedInter", {false}, head + "-onShowInterVideoSuccess-" + tail + " isClosed = False", "OnInterClosed"},
      {"onClosedInter", {true}, head + "-onShowInterVideoSuccess-" + tail + " isClosed = True", "OnInterClosed"},
      {"onClickBanner", {"7"}, head + "-onRefreshBannerSuccess-" + tail + ", code= 7", nullptr},
      {"onShowBannerSuccess", {}, head + "-onShowBannerSuccess-" + tail, "OnBannerShowSucess"},
      {"onShowVideoEnd", {}, head + "-onShowVideoEnd-" + tail, nullptr},
      {"onRequestVideoSuccess", {}, head + "-onRequestVideoSuccess-" + tail, "OnRequestVideoSuccess"},
      {"onVideoClosed", {}, head + "-onVideoClosed-" + tail, "OnVideoClosed"},
  };
  for (const auto& c : cases) {
    slots.clear();
    // Two notifications log similar lines, so each row starts with an empty log.
    engine_.log().Clear();
    listener.Invoke(c.method, c.args);
    EXPECT_TRUE(slots.empty()) << c.method << " ran off the frame thread";
    engine_.Step();
    EXPECT_TRUE(engine_.log().Has(LogLevel::Info, c.line)) << c.method;
    EXPECT_EQ(slots, c.slot ? std::vector<std::string>{c.slot} : std::vector<std::string>{}) << c.method;
  }
  // The log now holds only what the last row left, so onVideoClosed has to stay the last entry of
  // the table.
  EXPECT_TRUE(engine_.log().Has(LogLevel::Error, "orv onVideoClosed "));
}

// The reward flag changes inside Invoke, before a frame runs, while the slot waits for the step. A
// later false clears the flag, so it tells the latest outcome and not whether a reward was ever
// given.
TEST_F(OrvSDKListener2Test, RewardedWithNoVideoShownSetsIsRewardAndDoesNotFail) {
  listener.Invoke("onRewarded", {true});
  EXPECT_TRUE(OrvWrapper::IsReward());
  engine_.Step();
  EXPECT_EQ(slots, (std::vector<std::string>{"OnRewarded(true)"}));
  EXPECT_TRUE(engine_.log().Has(LogLevel::Error, "orv onRewarded True"));
  listener.Invoke("onRewarded", {false});
  EXPECT_FALSE(OrvWrapper::IsReward());
}

// Unlike the slots, this callback runs inside Invoke, on the calling thread, and no frame is
// stepped. It is not used up by a call, so the second outcome reaches it too.
TEST_F(OrvSDKListener2Test, OutcomeCallbackStaysUntilReplaced) {
  std::vector<bool> outcomes;
  listener.SetAction([&](bool b) { outcomes.push_back(b); });
  listener.Invoke("onRewarded", {true});
  listener.Invoke("onRewarded", {false});
  EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
}

// The slots capture the fixture, so an owner must be forgotten before it is destroyed or a late
// notification would call into a dead object. The step gives a queued job its chance to run, and
// the list still stays empty.
TEST_F(OrvSDKListener2Test, SlotsOfAnOwnerThatWentAreEmptied) {
  OrvWrapper::ForgetOwner(this);
  listener.Invoke("onClosedInter", {true});
  engine_.Step();
  EXPECT_TRUE(slots.empty());
}

}  // namespace
}  // namespace cw
