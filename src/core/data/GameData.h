// GameData: the player's progress and settings. Every value lives in the preference store and
// is written the moment it changes; some are cached here. OnInitData runs once at start, after
// the tables have loaded.
#pragma once

#include <functional>
#include <string>

#include "core/data/CoinAmount.h"
#include "core/data/LanguageType.h"

namespace cw {

class GameData {
 public:
  static void OnInitData();

  static int Level() { return level; }
  static void UpgradeLevel();

  // Reads the stored balance every time (and caches it for UpdateCoin).
  static CoinAmount CoinCount();
  // Adds coinNum (may be negative) to the cached balance, stores it, raises "event_update_Coin".
  // The balance is read from the store first if nothing has read it yet this run.
  static void UpdateCoin(const CoinAmount& coinNum);

  static bool IsSound();
  static void IsSound(bool on);
  static bool IsMusic();
  static void IsMusic(bool on);
  static bool IsVibrate();
  static void IsVibrate(bool on);
  static int LanguageVal();
  static void LanguageVal(int value);

  // Set by the audio manager; called with 1 after a sound change and 2 after a music change.
  static std::function<void(int)> UpdateSound;

  // A date record "{year}-{month}-{day}-{count}"; a field that does not parse reads as 0.
  struct DateRecord {
    int year = 0, month = 0, day = 0, count = 0;
  };
  static DateRecord ParseDateRecord(const std::string& text);
  static std::string DateRecordText(const DateRecord& record);

  // Forgets the cached values, so the next engine run reads the store afresh.
  static void Reset();

  static int level;
  static CoinAmount coinCount;
  static bool coinCountRead;  // CoinCount has filled the cache this run
  static int language, isSound, isMusic, isVibrate;

 private:
  static void ReadLanguage();
  static void SetRegistTime();
  static void SetActiveDay();
};

}  // namespace cw
