// OrvSDKListener2: the ads SDK's ad listener ("com.orvsdk.plugin.listener.OrvProxyADListener").
// Its methods run on the SDK's thread. The rewarded-video outcome goes to `action` at once
// (that callback only queues work under a lock); every other notification, and the log lines,
// are handed to the frame thread, where the OrvWrapper's callback slots run.
#pragma once

#include <functional>
#include <mutex>

#include "platform/java/AndroidJavaProxy.h"

namespace cw {

class OrvSDKListener2 : public engine::AndroidJavaProxy {
 public:
  static constexpr const char* kInterface = "com.orvsdk.plugin.listener.OrvProxyADListener";

  OrvSDKListener2();
  ~OrvSDKListener2() override;

  engine::JavaValue Invoke(const std::string& method, const std::vector<engine::JavaValue>& args) override;

  // The outcome callback of the video being shown; it stays until the next one replaces it.
  void SetAction(std::function<void(bool)> action);
  // Frame thread: the work of a notification (its log line and callback slot).
  static void Handle(const std::string& method, const std::vector<engine::JavaValue>& args);

 private:
  std::mutex actionLock_;
  std::function<void(bool)> action;
};

}  // namespace cw
