/*
 * Fans each analytics call out to a list of sinks. The list does not exist until OnInit builds it,
 * and the event methods all go through ForEachSink, which turns a call made too early into a
 * warning. Sinks given to AddSink are also kept in a second list, from which OnInit fills the
 * first, so they survive a repeated OnInit.
 */
#include "analytics/AnalyticsManager.h"

#include "analytics/OrvAnalyticsAndroid.h"
#include "platform/log/Log.h"

namespace cw::SableSdk::Analytics {

// An empty optional means that OnInit has not run, which is not the same as a list without sinks.
std::optional<std::vector<std::shared_ptr<IAnalytics>>> AnalyticsManager::analyticses;
std::vector<std::shared_ptr<IAnalytics>> AnalyticsManager::extraSinks;

namespace {

// Before OnInit there is no list; an event then is dropped with a warning instead of failing.
template <class F>
void ForEachSink(const char* what, F&& call) {
  if (!AnalyticsManager::analyticses) {
    engine::Log::Warning(std::string("AnalyticsManager: ") + what + " before OnInit is dropped");
    return;
  }
  // Sinks are not added from a sink, but a copy keeps a late AddSink from invalidating the walk.
  auto sinks = *AnalyticsManager::analyticses;
  for (auto& sink : sinks) call(*sink);
}

}  // namespace

void AnalyticsManager::OnInit(const std::string& umengAppid, const std::string& umengChanelId, const std::string&,
                              const std::string&) {
  // Discards any earlier list, so a second OnInit does not double the sinks, though it calls
  // OnInit on the extra ones again.
  analyticses.emplace();
  analyticses->push_back(std::make_shared<OrvAnalyticsAndroid>(umengAppid, umengChanelId));
  for (auto& sink : extraSinks) analyticses->push_back(sink);
  // The list is complete before the first sink starts, so an event sent from a sink's OnInit
  // already reaches the others.
  for (auto& sink : *analyticses) sink->OnInit();
}

void AnalyticsManager::AddSink(std::shared_ptr<IAnalytics> sink) {
  // A null sink must not enter the lists, because the walks dereference each entry without a test.
  if (!sink) return;
  extraSinks.push_back(sink);
  // After OnInit the sink joins the live list at once. Its own OnInit is not called here, so it
  // must be ready for events when it is added.
  if (analyticses) analyticses->push_back(std::move(sink));
}

void AnalyticsManager::Event(const std::string& eventid) {
  ForEachSink("an event", [&](IAnalytics& s) { s.Event(eventid); });
}
void AnalyticsManager::Event(const std::string& eventid, const StringMap& dict, std::int32_t val) {
  ForEachSink("an event", [&](IAnalytics& s) { s.Event(eventid, dict, val); });
}
void AnalyticsManager::Event(const std::string& eventid, const std::string& label) {
  ForEachSink("an event", [&](IAnalytics& s) { s.Event(eventid, label); });
}
void AnalyticsManager::Event(const std::string& eventid, const StringMap& dict) {
  ForEachSink("an event", [&](IAnalytics& s) { s.Event(eventid, dict); });
}
void AnalyticsManager::StartLevel(const std::string& levelid) {
  ForEachSink("a level start", [&](IAnalytics& s) { s.StartLevel(levelid); });
}
void AnalyticsManager::FinishLevel(const std::string& levelid) {
  ForEachSink("a level finish", [&](IAnalytics& s) { s.FinishLevel(levelid); });
}
void AnalyticsManager::FailLevel(const std::string& levelid) {
  ForEachSink("a level fail", [&](IAnalytics& s) { s.FailLevel(levelid); });
}
void AnalyticsManager::SetUserLevel(std::int32_t level) {
  ForEachSink("a user level", [&](IAnalytics& s) { s.SetUserLevel(level); });
}

}  // namespace cw::SableSdk::Analytics
