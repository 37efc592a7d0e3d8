/*
 * Keeps the player's level, coins, switches and language in PlayerPrefs, with static copies in
 * memory. OnInitData must run before the level is used, because Level and UpgradeLevel work on the
 * copy alone. The switch, language and coin getters read the store again on each call and refresh
 * their copies. Setters write through at once, and some then notify the audio callback or the
 * event bus.
 */
#include "core/data/GameData.h"

#include <charconv>
#include <cmath>

#include "core/config/ConfigClass.h"
#include "core/events/EventManager.h"
#include "core/events/Events.h"
#include "core/events/GameEvent.h"
#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "util/Format.h"

namespace cw {

using engine::PlayerPrefs;

namespace {
// These names identify data already saved, so renaming one would lose the player's value. The
// first six are repeated in kPlayerDataDefaults and must match it.
constexpr const char* kLevel = "level";
constexpr const char* kCoinCount = "coinCount";
constexpr const char* kSound = "newsound";
constexpr const char* kMusic = "newmusic";
constexpr const char* kVibrate = "newisVibrate";
constexpr const char* kLanguage = "newlanguageType";
constexpr const char* kRegistTime = "newregistTime";
constexpr const char* kActiveDays = "newactivedays";

// The whole field must be a number that fits an int: "12" gives 12, while "12a", an empty field or
// an overflowing number gives 0.
int ParseField(std::string_view field) {
  int value = 0;
  auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  return ec == std::errc() && end == field.data() + field.size() ? value : 0;
}
}  // namespace

int GameData::level = 0;
CoinAmount GameData::coinCount = 0;
bool GameData::coinCountRead = false;
int GameData::language = 0;
int GameData::isSound = 0;
int GameData::isMusic = 0;
int GameData::isVibrate = 0;
std::function<void(int)> GameData::UpdateSound;

// ReadLanguage comes before the last line, which reads back the language it stored.
void GameData::OnInitData() {
  ReadLanguage();
  SetRegistTime();
  SetActiveDay();
  level = PlayerPrefs::GetInt(kLevel, 1);
  ConfigClass::CurLanguageType = static_cast<LanguageType>(LanguageVal());
}

// Counts up from the cached level, so it relies on OnInitData having loaded it; from the initial 0
// it would store 1 over the saved progress.
void GameData::UpgradeLevel() {
  level += 1;
  PlayerPrefs::SetInt(kLevel, level);
}

CoinAmount GameData::CoinCount() {
  const std::string stored = PlayerPrefs::GetString(kCoinCount, "0");
  if (auto parsed = ParseCoinAmount(stored)) {
    coinCount = *parsed;
  } else {
    // Not a balance this game wrote; play on from 0 rather than stop.
    engine::Log::Error("GameData: stored coinCount is not a decimal integer; reading it as 0");
    // Only the cache becomes 0 here; the unreadable text stays stored until UpdateCoin writes over
    // it.
    coinCount = 0;
  }
  coinCountRead = true;
  return coinCount;
}

void GameData::UpdateCoin(const CoinAmount& coinNum) {
  // Adding to a cache never filled this run would overwrite the stored balance.
  if (!coinCountRead) CoinCount();
  // There is no lower limit: a balance of 100 and a change of -150 store -50.
  coinCount += coinNum;
  PlayerPrefs::SetString(kCoinCount, CoinAmountText(coinCount));
  // Raised after the store is written, so a listener that calls CoinCount gets the new balance.
  // Listeners run before UpdateCoin returns.
  EventManager::TriggerEvent(GameEvent(Events::Event_Update_Coin, {}));
}

namespace {
// An on/off setting: 0 stored means on. Reads refresh the cache; writes store at once.
bool ReadSwitch(const char* key, int& cache) {
  cache = PlayerPrefs::GetInt(key, 0);
  return cache == 0;
}
// The value is inverted, so that an absent key, read as 0, means on.
void WriteSwitch(const char* key, int& cache, bool on) {
  cache = on ? 0 : 1;
  PlayerPrefs::SetInt(key, cache);
}
}  // namespace

bool GameData::IsSound() { return ReadSwitch(kSound, isSound); }

void GameData::IsSound(bool on) {
  WriteSwitch(kSound, isSound, on);
  // The setting is stored first, so the callback can read the new state. The test matters because
  // calling an empty std::function throws.
  if (UpdateSound) UpdateSound(1);
}

bool GameData::IsMusic() { return ReadSwitch(kMusic, isMusic); }

void GameData::IsMusic(bool on) {
  WriteSwitch(kMusic, isMusic, on);
  if (UpdateSound) UpdateSound(2);
}

bool GameData::IsVibrate() { return ReadSwitch(kVibrate, isVibrate); }

void GameData::IsVibrate(bool on) { WriteSwitch(kVibrate, isVibrate, on); }

int GameData::LanguageVal() {
  language = PlayerPrefs::GetInt(kLanguage, 0);
  return language;
}

// Sets the cache, the language used by ConfigClass and the stored value together; the getter
// refreshes the cache alone.
void GameData::LanguageVal(int value) {
  language = value;
  ConfigClass::CurLanguageType = static_cast<LanguageType>(value);
  PlayerPrefs::SetInt(kLanguage, value);
}

// The three Chinese names all map to Chinese (0), and a name not listed here falls back to English
// (3).
void GameData::ReadLanguage() {
  const std::string& name = engine::Application::systemLanguage();
  LanguageType type = LanguageType::English;
  if (name == "ChineseSimplified" || name == "ChineseTraditional" || name == "Chinese") {
    type = LanguageType::Chinese;
  } else if (name == "Japanese") {
    type = LanguageType::Japanese;
  }
  LanguageVal(static_cast<int>(type));
}

void GameData::SetRegistTime() {
  // Writes the time once; later starts keep the first value.
  if (PlayerPrefs::HasKey(kRegistTime)) return;
  const auto seconds = static_cast<long long>(std::floor(engine::Clock::UtcNowSeconds()));
  PlayerPrefs::SetString(kRegistTime, std::to_string(seconds));
}

// Splits at dashes: "2024-5-7-3" gives {2024, 5, 7, 3} and "2024-5" gives {2024, 5, 0, 0}. Text
// after a fourth dash is ignored.
GameData::DateRecord GameData::ParseDateRecord(const std::string& text) {
  int fields[4] = {0, 0, 0, 0};
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    size_t dash = text.find('-', start);
    std::string_view part = std::string_view(text).substr(start, dash == std::string::npos ? std::string::npos : dash - start);
    fields[i] = ParseField(part);
    if (dash == std::string::npos) break;
    start = dash + 1;
  }
  return {fields[0], fields[1], fields[2], fields[3]};
}

std::string GameData::DateRecordText(const DateRecord& r) { return Format("{0}-{1}-{2}-{3}", r.year, r.month, r.day, r.count); }

// Adds one to the count when the stored date differs from today, however many days lie between. A
// record 2024-5-7-3 becomes 2024-5-8-4 on the next day, and a second start that day leaves it
// alone. A first start stores count 0.
void GameData::SetActiveDay() {
  const engine::LocalDate today = engine::Clock::Today();
  if (!PlayerPrefs::HasKey(kActiveDays)) PlayerPrefs::SetString(kActiveDays, DateRecordText({today.year, today.month, today.day, 0}));
  DateRecord record = ParseDateRecord(PlayerPrefs::GetString(kActiveDays, ""));
  const bool isToday = record.year == today.year && record.month == today.month && record.day == today.day;
  if (!isToday) record.count += 1;
  PlayerPrefs::SetString(kActiveDays, DateRecordText({today.year, today.month, today.day, record.count}));
}

// The store is untouched. Level returns 0 until OnInitData runs again, and the audio callback must
// be set anew.
void GameData::Reset() {
  level = 0;
  coinCount = 0;
  coinCountRead = false;
  language = isSound = isMusic = isVibrate = 0;
  UpdateSound = nullptr;
}

}  // namespace cw
