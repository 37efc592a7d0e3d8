// OrvV4RPEventListener: the reward-packet listener ("com.orvsdk.gameAdapter.listener.OrvRpEventListener"):
// a packet shown, taken or abandoned becomes an analytics event, on the frame thread.
#pragma once

#include "platform/java/AndroidJavaProxy.h"

namespace cw {

class OrvV4RPEventListener : public engine::AndroidJavaProxy {
 public:
  static constexpr const char* kInterface = "com.orvsdk.gameAdapter.listener.OrvRpEventListener";

  OrvV4RPEventListener();
  ~OrvV4RPEventListener() override;

  engine::JavaValue Invoke(const std::string& method, const std::vector<engine::JavaValue>& args) override;

  // Frame thread: "red_packets_show", "get_packets" (status 1) or "abandon_packets" (status 0).
  static void show(const std::string& taskType);
  static void close(const std::string& taskType, int rewardStatus);
};

}  // namespace cw
