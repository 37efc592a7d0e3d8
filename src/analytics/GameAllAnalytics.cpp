/*
 * Sends the level events through AnalyticsManager, with the level read from the preferences at the
 * moment of sending. SendStart stores the time that SendWin subtracts, so a start has to come
 * before its win. The load and log-out calls are counted and then passed on to GameAnalytics.
 */
#include "analytics/GameAllAnalytics.h"

#include <string>

#include "analytics/AnalyticsManager.h"
#include "analytics/GameAnalytics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "util/Format.h"

namespace cw {

using SableSdk::Analytics::AnalyticsManager;

float GameAllAnalytics::levelStartTime = 0;
int GameAllAnalytics::loadReports = 0;
int GameAllAnalytics::logOuts = 0;

namespace {

// Reads the stored level on each call, so code that advances "level" changes what later events
// report; 1 is used when none is stored.
StringMap LevelParams() {
  StringMap m;
  m["level_id"] = std::to_string(engine::PlayerPrefs::GetInt("level", 1));
  return m;
}

}  // namespace

void GameAllAnalytics::SendStart() {
  levelStartTime = static_cast<float>(engine::Time::realtimeSinceStartup());
  AnalyticsManager::Event("level_start", LevelParams());
}

void GameAllAnalytics::SendWin() {
  StringMap m = LevelParams();
  // A start at 12.5 and a win at 40.0 give 27.5 seconds. SendLose and SendReset leave the start
  // time alone, so a resumed level still counts from its SendStart.
  const float seconds = static_cast<float>(engine::Time::realtimeSinceStartup()) - levelStartTime;
  m["level_time"] = ToText(seconds);
  AnalyticsManager::Event("level_victor", m);
}

void GameAllAnalytics::SendLose() { AnalyticsManager::Event("level_fail", LevelParams()); }

void GameAllAnalytics::SendReset() { AnalyticsManager::Event("level_resurgence", LevelParams()); }

void GameAllAnalytics::OnLoadSucess() {
  ++loadReports;
  SableSdk::Analytics::GameAnalytics::OnLoadSucess();
}

void GameAllAnalytics::OnLogOut() {
  ++logOuts;
  SableSdk::Analytics::GameAnalytics::OnLogOut();
}

}  // namespace cw
