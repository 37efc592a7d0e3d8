/*
 * Turns each event into one map, the head plus the event's own values, and passes it as JSON text
 * to OrvWrapper. The level calls are not overridden, so they do nothing in this sink.
 */
#include "analytics/OrvAnalyticsAndroid.h"

#include "ads/OrvWrapper.h"

namespace cw::SableSdk::Analytics {

void OrvAnalyticsAndroid::Send(const std::string& eventid, const StringMap& params) {
  // When serialising yields no text, the event is dropped without a log entry.
  if (auto text = JsonHelper::NetSerialize(params)) OrvWrapper::reportGameEvent(eventid, *text);
}

void OrvAnalyticsAndroid::Event(const std::string& eventid) { Send(eventid, GetEventHead()); }

void OrvAnalyticsAndroid::Event(const std::string& eventid, const std::string& label) {
  StringMap m = GetEventHead();
  // The label goes under the event's own id: "App_start" with label "3" adds the entry "App_start"
  // = "3".
  m[eventid] = label;
  Send(eventid, m);
}

void OrvAnalyticsAndroid::Event(const std::string& eventid, const StringMap& dict) {
  StringMap m = GetEventHead();
  // Parameters overwrite head entries of the same name, so a "time" in dict replaces the date.
  for (const auto& [k, v] : dict) m[k] = v;
  Send(eventid, m);
}

void OrvAnalyticsAndroid::Event(const std::string& eventid, const StringMap& dict, std::int32_t val) {
  StringMap m = GetEventHead();
  for (const auto& [k, v] : dict) m[k] = v;
  // Written last, so val wins over a dict entry named like the event.
  m[eventid] = std::to_string(val);
  Send(eventid, m);
}

}  // namespace cw::SableSdk::Analytics
