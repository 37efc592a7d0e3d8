/*
 * Reports reward packets to analytics. Invoke reads the arguments on the calling thread and queues
 * a call to the static show or close, so a job carries only copied values and does not need the
 * listener.
 */
#include "ads/OrvV4RPEventListener.h"

#include "ads/AdsMainThreadQueue.h"
#include "analytics/AnalyticsManager.h"
#include "platform/log/Log.h"

namespace cw {

using engine::JavaValue;
using SableSdk::Analytics::AnalyticsManager;

OrvV4RPEventListener::OrvV4RPEventListener() : AndroidJavaProxy(kInterface) {
  engine::Log::Info("orv OrvV4RPEventListener init...");
}

OrvV4RPEventListener::~OrvV4RPEventListener() { Detach(); }

JavaValue OrvV4RPEventListener::Invoke(const std::string& method, const std::vector<JavaValue>& args) {
  const std::string taskType = !args.empty() ? args[0].asString() : "";
  if (method == "show") {
    AdsMainThreadQueue::Post([taskType] { show(taskType); });
  } else if (method == "close") {
    // A missing status becomes -1, which close drops without an event.
    const int status = args.size() > 1 ? args[1].asInt(-1) : -1;
    AdsMainThreadQueue::Post([taskType, status] { close(taskType, status); });
  }
  return {};
}

void OrvV4RPEventListener::show(const std::string& taskType) {
  StringMap m;
  m["pockets_type"] = taskType;
  AnalyticsManager::Event("red_packets_show", m);
}

void OrvV4RPEventListener::close(const std::string& taskType, int rewardStatus) {
  // Without this test the conditional below would report a status such as 2 or -1 as
  // abandon_packets.
  if (rewardStatus != 0 && rewardStatus != 1) return;
  StringMap m;
  m["pockets_type"] = taskType;
  AnalyticsManager::Event(rewardStatus == 1 ? "get_packets" : "abandon_packets", m);
}

}  // namespace cw
