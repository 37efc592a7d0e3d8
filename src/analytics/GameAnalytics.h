// GameAnalytics: the usage statistics of a start (active days, play time, network type) and
// the load time, reported through AnalyticsManager. Constructing one runs the start-up
// sequence; everything it keeps is static and lives in the preferences.
#pragma once

#include <cstdint>
#include <string>

#include "platform/routine/Routine.h"

namespace cw::SableSdk::Analytics {

class GameAnalytics {
 public:
  static constexpr const char* key_totalPlayInterCount = "totalPlayInterCount";
  static constexpr const char* key_totalPlayRewardCount = "totalPlayRewardCount";
  static constexpr const char* key_totalPlayTime = "totalplaytime";
  static constexpr const char* key_totalActiveDays = "activedays";

  // Creates the sink list, sends "network" (and once a day "total_time" and "network2"),
  // records today as an active day, starts the play-time counter and sends "App_start".
  GameAnalytics();

  // "Loading_success" and "Loading_time", when the tables have loaded.
  static void OnLoadSucess();
  static void OnLogOut() {}
  // The count of the "activedays" record; 0 when it is missing or malformed.
  static std::int32_t ActiveDay();
  // The game was already started earlier today.
  static bool HasSend();
  static void SendAdsCurStatistics() {}
  static void SendAdsDayStatistics() {}

  // "3" not reachable, "2" carrier data, "1" local network.
  static std::string NetworkCode();

  static float initTime;
  static std::int32_t totalPlayInterCount;
  static std::int32_t totalPlayRewardCount;

 private:
  static void RecordActiveDay();
  static engine::Routine CountPlayTime();
};

}  // namespace cw::SableSdk::Analytics
