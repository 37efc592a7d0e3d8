/*
 * Receives the SDK's notifications by method name and splits their work between two threads.
 * Invoke handles the outcome of a rewarded video on the calling thread, then queues every
 * notification, that one included, for Handle. Handle writes the log line and runs the matching
 * slot of OrvWrapper::Actions. The action callback is shared between SetAction and Invoke, so both
 * take actionLock_.
 */
#include "ads/OrvSDKListener2.h"

#include "ads/AdsMainThreadQueue.h"
#include "ads/OrvWrapper.h"
#include "platform/log/Log.h"

namespace cw {

using engine::JavaValue;
using engine::Log;

namespace {

const std::string kHead(26, '*');
const std::string kTail(23, '*');

std::string Banner(const std::string& name) { return kHead + "-" + name + "-" + kTail; }
std::string BoolText(bool b) { return b ? "True" : "False"; }
// A missing argument reads as empty text, so a notification with fewer arguments than expected
// still gets its log line.
std::string Arg(const std::vector<JavaValue>& args, std::size_t i) { return i < args.size() ? args[i].asString() : ""; }

}  // namespace

OrvSDKListener2::OrvSDKListener2() : AndroidJavaProxy(kInterface) {}

OrvSDKListener2::~OrvSDKListener2() { Detach(); }

// Waits while Invoke is running the old callback. Once this returns, the old callback is neither
// running nor able to start again from here.
void OrvSDKListener2::SetAction(std::function<void(bool)> a) {
  std::lock_guard lock(actionLock_);
  action = std::move(a);
}

JavaValue OrvSDKListener2::Invoke(const std::string& method, const std::vector<JavaValue>& args) {
  if (method == "onRewarded") {
    const bool reward = !args.empty() && args[0].asBool();
    {
      std::lock_guard lock(actionLock_);
      // Runs with the lock held, so the callback must not call SetAction: a std::mutex cannot be
      // locked twice by one thread. It is not cleared afterwards either.
      if (action) action(reward);
    }
    OrvWrapper::SetIsReward(reward);
  }
  // The job holds copies and calls a static method, so it does not need this listener to exist
  // when it runs.
  AdsMainThreadQueue::Post([method, args] { Handle(method, args); });
  return {};
}

void OrvSDKListener2::Handle(const std::string& method, const std::vector<JavaValue>& args) {
  const OrvActionClass& a = OrvWrapper::Actions();
  // Tests for the seven-letter ending: onRequestInterFailure has 21 letters, so the comparison
  // starts at position 14.
  const bool failure = method.size() > 7 && method.compare(method.size() - 7, 7, "Failure") == 0;
  if (method == "onClickBanner") {
    Log::Info(Banner("onRefreshBannerSuccess") + ", code= " + Arg(args, 0));
  } else if (method == "onClosedInter") {
    Log::Info(Banner("onShowInterVideoSuccess") + " isClosed = " + BoolText(!args.empty() && args[0].asBool()));
  } else if (method == "onRewarded") {
    Log::Info(Banner("onRequestVideoSuccess") + " isReward = " + BoolText(!args.empty() && args[0].asBool()));
  } else if (failure) {
    Log::Info(Banner(method) + " pCode = " + Arg(args, 0) + ", pErrorMsg = " + Arg(args, 1));
  } else {
    Log::Info(Banner(method));
  }

  // A name without a branch, such as onClickBanner, is only logged. The plain and the Video form
  // of an interstitial show share one slot.
  if (method == "onShowBannerSuccess") OrvActionClass::Call(a.OnBannerShowSucess);
  else if (method == "onShowBannerFailure") OrvActionClass::Call(a.OnBannerShowFailed);
  else if (method == "onRequestInterSuccess") OrvActionClass::Call(a.OnRequestInterSuccess);
  else if (method == "onRequestInterFailure") OrvActionClass::Call(a.OnRequestInterFailed);
  else if (method == "onShowInterSuccess" || method == "onShowInterVideoSuccess") OrvActionClass::Call(a.OnShowInterSuccess);
  else if (method == "onShowInterFailure" || method == "onShowInterVideoFailure") OrvActionClass::Call(a.OnShowInterFailed);
  else if (method == "onClosedInter") OrvActionClass::Call(a.OnInterClosed);  // whatever isClosed says
  else if (method == "onShowVideoSuccess") OrvActionClass::Call(a.OnShowVideoSuccess);
  else if (method == "onShowVideoFailure") OrvActionClass::Call(a.OnShowVideoFailed);
  else if (method == "onRequestVideoSuccess") OrvActionClass::Call(a.OnRequestVideoSuccess);
  else if (method == "onRequestVideoFailure") OrvActionClass::Call(a.OnRequestVideoFailed);
  else if (method == "onRewarded") {
    // As in Invoke, a notification without arguments counts as not rewarded.
    const bool reward = !args.empty() && args[0].asBool();
    Log::Error("orv onRewarded " + BoolText(reward));
    if (a.OnRewarded) a.OnRewarded(reward);
  } else if (method == "onVideoClosed") {
    Log::Error("orv onVideoClosed ");
    OrvActionClass::Call(a.OnVideoClosed);
  }
}

}  // namespace cw
