// AnalyticsBase: a sink that does nothing, for sinks to override what they deliver. It also
// builds the head that every delivered event carries.
#pragma once

#include "analytics/IAnalytics.h"

namespace cw::SableSdk::Analytics {

class AnalyticsBase : public IAnalytics {
 public:
  AnalyticsBase(std::string appid, std::string chanelId) : atAppid(std::move(appid)), atChanelId(std::move(chanelId)) {}

  void OnInit() override {}
  void Event(const std::string&) override {}
  void Event(const std::string&, const StringMap&, std::int32_t) override {}
  void Event(const std::string&, const std::string&) override {}
  void Event(const std::string&, const StringMap&) override {}
  void StartLevel(const std::string&) override {}
  void FinishLevel(const std::string&) override {}
  void FailLevel(const std::string&) override {}
  void SetUserLevel(std::int32_t) override {}

  // A new map of "time" (today's UTC date, short form M/d/yyyy), "deviceid" and "version".
  StringMap GetEventHead() const;

  std::string atAppid;
  std::string atChanelId;
};

}  // namespace cw::SableSdk::Analytics
