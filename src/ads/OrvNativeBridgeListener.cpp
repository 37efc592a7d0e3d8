/*
 * Turns the notifications of a native-ad load into jobs on AdsMainThreadQueue. Invoke picks the
 * callback by method name and only queues it; a name it does not know is ignored.
 */
#include "ads/OrvNativeBridgeListener.h"

#include "ads/AdsMainThreadQueue.h"
#include "platform/log/Log.h"

namespace cw {

using engine::JavaValue;

OrvNativeBridgeListener::OrvNativeBridgeListener(std::function<void()> renenderAction, std::function<void()> showAction,
                                                 std::function<void()> retryAction)
    : AndroidJavaProxy(kInterface),
      RenenderAction(std::move(renenderAction)),
      ShowAction(std::move(showAction)),
      RetryAction(std::move(retryAction)) {}

// Detaches here, while the three callbacks still exist; the base destructor runs only after they
// are destroyed.
OrvNativeBridgeListener::~OrvNativeBridgeListener() { Detach(); }

JavaValue OrvNativeBridgeListener::Invoke(const std::string& method, const std::vector<JavaValue>& args) {
  if (method == "onRequestNativeSuccess") {
    AdsMainThreadQueue::Post(RenenderAction);
  } else if (method == "onRenderSuccess") {
    AdsMainThreadQueue::Post(ShowAction);
  } else if (method == "onRequestNativeFailure") {
    std::string code = !args.empty() ? args[0].asString() : "";
    std::string msg = args.size() > 1 ? args[1].asString() : "";
    // Captures a copy of the retry callback and not this, because a newer load may have replaced
    // and destroyed the listener before the job runs.
    AdsMainThreadQueue::Post([code, msg, retry = RetryAction] {
      engine::Log::Warning("orv native ad failed to load, pCode = " + code + ", pErrorMsg = " + msg +
                           "; retrying in 1 s");
      AdsMainThreadQueue::PostAfterRealSeconds(1.0, retry);
    });
  }
  return {};
}

}  // namespace cw
