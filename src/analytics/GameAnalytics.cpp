/*
 * Keeps usage statistics in the preferences and reports them as events. The constructor is a
 * strict sequence: it creates the sinks first, since earlier events are dropped, then reports the
 * totals if today is not yet recorded, and only then records today. A routine adds up the play
 * minutes while it runs, and OnLoadSucess measures from the time that the constructor stored. The
 * day record is the text year-month-day-count, which its readers split at the dashes.
 */
#include "analytics/GameAnalytics.h"

#include <charconv>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "core/startup/IEnumeratorTool.h"
#include "platform/device/SystemInfo.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"
#include "util/StringHelper.h"

namespace cw::SableSdk::Analytics {

using engine::PlayerPrefs;

float GameAnalytics::initTime = 0;
std::int32_t GameAnalytics::totalPlayInterCount = 0;
std::int32_t GameAnalytics::totalPlayRewardCount = 0;

namespace {

// The whole text must be a number that fits T, otherwise the result is 0: "12" gives 12, while
// "12a" and " 12" give 0.
template <class T>
T ParseOr0(const std::string& text) {
  T value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

// Indexes three fields without a size test, so callers check for four fields first.
bool IsToday(const std::vector<std::string>& f) {
  const engine::LocalDate today = engine::Clock::Today();
  return ParseOr0<int>(f[0]) == today.year && ParseOr0<int>(f[1]) == today.month && ParseOr0<int>(f[2]) == today.day;
}

// 5 March 2024 with count 7 gives "2024-3-5-7". The missing padding does no harm, because IsToday
// compares numbers, not text.
std::string DateText(const engine::LocalDate& d, std::int32_t count) {
  return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day) + "-" +
         std::to_string(count);
}

}  // namespace

std::string GameAnalytics::NetworkCode() {
  switch (engine::SystemInfo::internetReachability()) {
    case engine::NetworkReachability::NotReachable: return "3";
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork: return "2";
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork: return "1";
  }
  // A value without a case above ends here.
  return "-1";
}

GameAnalytics::GameAnalytics() {
  AnalyticsManager::OnInit("", "", "", "");
  initTime = static_cast<float>(engine::Time::realtimeSinceStartup());

  const std::string code = NetworkCode();
  StringMap network;
  network["network"] = code;
  AnalyticsManager::Event("network", network);
  // HasSend must be asked before RecordActiveDay writes today's date; afterwards it would be true
  // and the daily totals would not go out.
  if (!HasSend()) {
    totalPlayInterCount = PlayerPrefs::GetInt(key_totalPlayInterCount, 0);
    totalPlayRewardCount = PlayerPrefs::GetInt(key_totalPlayRewardCount, 0);
    const auto minutes = ParseOr0<std::int64_t>(PlayerPrefs::GetString(key_totalPlayTime, "0"));
    const int level = PlayerPrefs::GetInt("level", 1);
    // 95 minutes, 4 active days, level 12 and counts of 3 and 2 give "95#4#12#3#2". Today is not
    // yet in the day count, so the very first start reports 0 days.
    AnalyticsManager::Event("total_time", std::to_string(minutes) + "#" + std::to_string(ActiveDay()) + "#" +
                                              std::to_string(level) + "#" + std::to_string(totalPlayInterCount) + "#" +
                                              std::to_string(totalPlayRewardCount));
    // The map still holds "network", so this event carries both entries with the same code.
    network["network2"] = code;
    AnalyticsManager::Event("network2", network);
  }
  RecordActiveDay();
  IEnumeratorTool::StartCoroutine(CountPlayTime());
  // Today is recorded by now, so on a day's first start this count is one higher than the one in
  // "total_time".
  AnalyticsManager::Event("App_start", std::to_string(ActiveDay()));
}

void GameAnalytics::RecordActiveDay() {
  const engine::LocalDate today = engine::Clock::Today();
  if (!PlayerPrefs::HasKey(key_totalActiveDays)) {
    PlayerPrefs::SetString(key_totalActiveDays, DateText(today, 1));
    return;
  }
  auto f = StringHelper::Split(PlayerPrefs::GetString(key_totalActiveDays), '-');
  // A malformed record is left as it is: rewriting it would invent a day count.
  if (f.size() != 4 || IsToday(f)) return;
  // "2024-3-5-7" met on 9 March 2024 becomes "2024-3-9-8": the count rises by one however many
  // days were skipped.
  PlayerPrefs::SetString(key_totalActiveDays, DateText(today, ParseOr0<std::int32_t>(f[3]) + 1));
}

// Adds one minute after each full wait of 60 seconds, so a part of a minute at the end of a run is
// not counted. The total is stored on each turn and therefore survives a sudden end of the game.
engine::Routine GameAnalytics::CountPlayTime() {
  for (;;) {
    co_await engine::Seconds{60};
    const auto minutes = ParseOr0<std::int64_t>(PlayerPrefs::GetString(key_totalPlayTime, "0"));
    PlayerPrefs::SetString(key_totalPlayTime, std::to_string(minutes + 1));
  }
}

std::int32_t GameAnalytics::ActiveDay() {
  if (!PlayerPrefs::HasKey(key_totalActiveDays)) return 0;
  auto f = StringHelper::Split(PlayerPrefs::GetString(key_totalActiveDays), '-');
  if (f.size() != 4) return 0;
  return ParseOr0<std::int32_t>(f[3]);
}

bool GameAnalytics::HasSend() {
  if (!PlayerPrefs::HasKey(key_totalActiveDays)) return false;
  auto f = StringHelper::Split(PlayerPrefs::GetString(key_totalActiveDays), '-');
  return f.size() == 4 && IsToday(f);
}

void GameAnalytics::OnLoadSucess() {
  AnalyticsManager::Event("Loading_success", std::to_string(ActiveDay()));
  // The difference is in seconds and is cut to whole milliseconds: 2.5 gives 2500, and on active
  // day 8 the combined field below reads "8#2500".
  const auto ms = static_cast<std::int32_t>((engine::Time::realtimeSinceStartup() - initTime) * 1000.0);
  StringMap m;
  m["Loading_time"] = std::to_string(ms);
  m["Loading_time_1"] = std::to_string(ActiveDay()) + "#" + std::to_string(ms);
  AnalyticsManager::Event("Loading_time", m);
}

}  // namespace cw::SableSdk::Analytics
