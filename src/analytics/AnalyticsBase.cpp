/*
 * Builds the head that delivered events start from: the UTC date, the device id and the app
 * version, read afresh on each call.
 */
#include "analytics/AnalyticsBase.h"

#include <cmath>
#include <ctime>

#include "platform/device/SystemInfo.h"
#include "platform/time/Clock.h"

namespace cw::SableSdk::Analytics {

StringMap AnalyticsBase::GetEventHead() const {
  const std::time_t now = static_cast<std::time_t>(std::floor(engine::Clock::UtcNowSeconds()));
  std::tm utc{};
  gmtime_r(&now, &utc);
  StringMap head;
  // tm_mon counts from 0 and tm_year from 1900, hence the offsets. Nothing is padded: 5 March 2024
  // gives "3/5/2024".
  head["time"] = std::to_string(utc.tm_mon + 1) + "/" + std::to_string(utc.tm_mday) + "/" + std::to_string(utc.tm_year + 1900);
  head["deviceid"] = engine::SystemInfo::deviceUniqueIdentifier();
  head["version"] = engine::SystemInfo::appVersion();
  return head;
}

}  // namespace cw::SableSdk::Analytics
