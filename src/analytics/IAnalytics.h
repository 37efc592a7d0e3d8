// IAnalytics: an analytics sink. AnalyticsManager hands every event to each registered sink.
#pragma once

#include <cstdint>
#include <string>

#include "util/JsonHelper.h"

namespace cw::SableSdk::Analytics {

// The manager holds sinks as shared pointers to this type and calls them through it. Strings and
// maps arrive as references to the caller's data, so a sink that delivers later must copy what it
// needs.
class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void OnInit() = 0;
  virtual void Event(const std::string& eventid) = 0;
  virtual void Event(const std::string& eventid, const StringMap& dict, std::int32_t val) = 0;
  virtual void Event(const std::string& eventid, const std::string& label) = 0;
  virtual void Event(const std::string& eventid, const StringMap& dict) = 0;
  virtual void StartLevel(const std::string& levelid) = 0;
  virtual void FinishLevel(const std::string& levelid) = 0;
  virtual void FailLevel(const std::string& levelid) = 0;
  virtual void SetUserLevel(std::int32_t level) = 0;
};

}  // namespace cw::SableSdk::Analytics
