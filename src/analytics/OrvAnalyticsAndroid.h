// OrvAnalyticsAndroid: the sink that hands each event to the ads SDK's event tracker as one
// JSON object of string values: the event head, then the event's own parameters.
#pragma once

#include "analytics/AnalyticsBase.h"

namespace cw::SableSdk::Analytics {

class OrvAnalyticsAndroid : public AnalyticsBase {
 public:
  OrvAnalyticsAndroid(std::string appid, std::string chanelId) : AnalyticsBase(std::move(appid), std::move(chanelId)) {}

  void Event(const std::string& eventid) override;
  void Event(const std::string& eventid, const StringMap& dict, std::int32_t val) override;
  void Event(const std::string& eventid, const std::string& label) override;
  void Event(const std::string& eventid, const StringMap& dict) override;

 private:
  void Send(const std::string& eventid, const StringMap& params);
};

}  // namespace cw::SableSdk::Analytics
