// RecordingSink: an analytics sink that keeps every event it is handed, and a test helper that
// makes the Java bridge fail at once (no Java runtime), for tests that do not need the SDK.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "analytics/IAnalytics.h"

namespace cw::test {

struct RecordedEvent {
  std::string id;
  std::string label;  // the label form
  StringMap dict;     // the map forms
  bool hasLabel = false;
  bool operator==(const RecordedEvent&) const = default;
};

class RecordingSink : public SableSdk::Analytics::IAnalytics {
 public:
  void OnInit() override {}
  void Event(const std::string& id) override { events.push_back({id, "", {}, false}); }
  void Event(const std::string& id, const StringMap& dict, std::int32_t val) override {
    StringMap m = dict;
    m[id] = std::to_string(val);
    events.push_back({id, "", m, false});
  }
  void Event(const std::string& id, const std::string& label) override { events.push_back({id, label, {}, true}); }
  void Event(const std::string& id, const StringMap& dict) override { events.push_back({id, "", dict, false}); }
  void StartLevel(const std::string&) override {}
  void FinishLevel(const std::string&) override {}
  void FailLevel(const std::string&) override {}
  void SetUserLevel(std::int32_t) override {}

  std::vector<std::string> Ids() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.id);
    return out;
  }
  const RecordedEvent* Find(const std::string& id) const {
    for (const auto& e : events)
      if (e.id == id) return &e;
    return nullptr;
  }

  std::vector<RecordedEvent> events;
};

// Registers a recorder for the next AnalyticsManager::OnInit (and now, when it has run).
inline std::shared_ptr<RecordingSink> RecordAnalytics() {
  auto sink = std::make_shared<RecordingSink>();
  SableSdk::Analytics::AnalyticsManager::AddSink(sink);
  return sink;
}

// Points the Java runtime at a folder with no JVM, so every bridge call fails at once.
inline void WithoutJava() { setenv("JAVA_HOME", "/nonexistent-jdk-for-tests", 1); }

inline StringMap Map(std::initializer_list<std::pair<const std::string, std::string>> entries) {
  StringMap m;
  for (const auto& [k, v] : entries) m[k] = v;
  return m;
}

}  // namespace cw::test
