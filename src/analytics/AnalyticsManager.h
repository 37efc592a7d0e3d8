// AnalyticsManager: the fan-out of the game's own analytics. Every event goes to each
// registered sink in registration order; the map handed to a sink is the caller's own.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "analytics/IAnalytics.h"

namespace cw::SableSdk::Analytics {

class AnalyticsManager {
 public:
  // Creates the sink list afresh with the ads SDK's event tracker (OrvAnalyticsAndroid) as its
  // one sink, then calls OnInit on every sink. The four identifiers are not used.
  static void OnInit(const std::string& umengAppid, const std::string& umengChanelId, const std::string& talkAppid,
                     const std::string& talkChanelId);
  // Adds a sink of the game's own (a recorder, another service). Before OnInit it is kept and
  // joins the list that OnInit creates, after the SDK's sink.
  static void AddSink(std::shared_ptr<IAnalytics> sink);

  static void Event(const std::string& eventid);
  static void Event(const std::string& eventid, const StringMap& dict, std::int32_t val);
  static void Event(const std::string& eventid, const std::string& label);
  static void Event(const std::string& eventid, const StringMap& dict);
  static void StartLevel(const std::string& levelid);
  static void FinishLevel(const std::string& levelid);
  static void FailLevel(const std::string& levelid);
  static void SetUserLevel(std::int32_t level);

  // Whether OnInit has created the list.
  static bool IsInitialised() { return analyticses.has_value(); }
  // Back to before OnInit, without extra sinks.
  static void Reset() {
    analyticses.reset();
    extraSinks.clear();
  }

  static std::optional<std::vector<std::shared_ptr<IAnalytics>>> analyticses;

 private:
  static std::vector<std::shared_ptr<IAnalytics>> extraSinks;
};

}  // namespace cw::SableSdk::Analytics
