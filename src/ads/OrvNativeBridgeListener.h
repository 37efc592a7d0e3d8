// OrvNativeBridgeListener: the listener of one native-ad load
// ("com.orvsdk.plugin.listener.OrvProxyNativeListener"). A loaded ad is rendered at once, a
// rendered one is ready to show, and a failed load is retried after one second of real time.
// Notifications are handed to the frame thread.
#pragma once

#include <functional>

#include "platform/java/AndroidJavaProxy.h"

namespace cw {

class OrvNativeBridgeListener : public engine::AndroidJavaProxy {
 public:
  static constexpr const char* kInterface = "com.orvsdk.plugin.listener.OrvProxyNativeListener";

  // retryAction starts the next load after a failed one.
  OrvNativeBridgeListener(std::function<void()> renenderAction, std::function<void()> showAction,
                          std::function<void()> retryAction);
  ~OrvNativeBridgeListener() override;

  engine::JavaValue Invoke(const std::string& method, const std::vector<engine::JavaValue>& args) override;

  // Set at construction and never changed, so the SDK thread may read them.
  const std::function<void()> RenenderAction;
  const std::function<void()> ShowAction;
  const std::function<void()> RetryAction;
};

}  // namespace cw
