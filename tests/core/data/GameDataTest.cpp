// The player's stored progress and settings: first start, language at every start, settings
// callbacks, the coin balance and the calendar records.
#include "core/data/GameData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "core/config/ConfigClass.h"
#include "core/events/EventManager.h"
#include "core/events/Events.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

using engine::LogLevel;
using engine::PlayerPrefs;

constexpr double kMarch7Noon = 1709812800;  // 2024-03-07 12:00:00 UTC
constexpr double kDay = 86400;

// Records each "event_update_Coin" raise and whether it carried a payload.
class CoinListener : public IEventListener {
 public:
  // The registry keeps its entries after a test ends, so the destructor has to take this one out
  // under the same name.
  CoinListener() { EventManager::AddListener(this, Events::Event_Update_Coin); }
  ~CoinListener() override { EventManager::RemoveListener(this, Events::Event_Update_Coin); }
  bool HandleEvent(const IEvent& evt) override {
    // One entry per raise: the size of the list gives the number of raises, and false marks one
    // without a payload.
    payloads.push_back(evt.GetEventInfo().has_value());
    return false;
  }
  std::vector<bool> payloads;
};

class GameDataTest : public ::testing::Test {
 protected:
  GameDataTest() {
    // Calendar dates are local: pin the zone so the pinned instants fall on known dates.
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the new TZ value for the local time conversions that follow.
    tzset();
    GameData::Reset();
    engine::Clock::SetOverride(kMarch7Noon);
  }
  ~GameDataTest() override {
    // The engine goes first and the static game state is cleared after it, so neither carries over
    // into the next test.
    engine_.reset();
    GameData::Reset();
  }
  void Start(const std::string& language = "English") {
    // The old engine is destroyed before the new one is built. Assigning alone would construct the
    // second while the first was still alive.
    engine_.reset();
    engine_ = std::make_unique<test::TestEngine>(test::TestEngineOptions{.systemLanguage = language});
  }

  // This initializer runs before the constructor body, so an engine already exists when the body
  // resets the game data and pins the clock.
  std::unique_ptr<test::TestEngine> engine_ = std::make_unique<test::TestEngine>();
};

TEST_F(GameDataTest, FirstStartReadsTheDefaultsAndWritesTheCalendarRecords) {
  GameData::OnInitData();
  EXPECT_EQ(GameData::Level(), 1);
  EXPECT_EQ(GameData::CoinCount(), 0);
  EXPECT_TRUE(GameData::IsSound());
  EXPECT_TRUE(GameData::IsMusic());
  EXPECT_TRUE(GameData::IsVibrate());
  // Month and day have no leading zeros, and the last field counts later days of play, so it is 0
  // on the first day.
  EXPECT_EQ(PlayerPrefs::GetString("newactivedays", "absent"), "2024-3-7-0");
  EXPECT_EQ(PlayerPrefs::GetString("newregistTime", "absent"), "1709812800");
  EXPECT_EQ(PlayerPrefs::GetInt("newlanguageType", -1), 3);
  EXPECT_FALSE(PlayerPrefs::HasKey("level"));  // defaults are read, not written
  EXPECT_TRUE(engine_->log().Lines().empty());

  engine::Clock::SetOverride(kMarch7Noon + 3 * kDay);
  GameData::OnInitData();
  EXPECT_EQ(PlayerPrefs::GetString("newregistTime", "absent"), "1709812800");  // never overwritten
}

TEST_F(GameDataTest, StoredLevelIsReadAndUpgradeWritesIt) {
  PlayerPrefs::SetInt("level", 4);
  EXPECT_EQ(GameData::Level(), 0);  // nothing cached before the start-up read
  GameData::OnInitData();
  EXPECT_EQ(GameData::Level(), 4);
  // Level() answers from a cached value, so the upgrade has to move both the cache and the stored
  // number from 4 to 5.
  GameData::UpgradeLevel();
  EXPECT_EQ(GameData::Level(), 5);
  EXPECT_EQ(PlayerPrefs::GetInt("level", 0), 5);
}

// The three Chinese names give 0, Japanese gives 7 and the other names here give 3. Russian is
// among those, although the language type has a Russian value, 4, that can be set by hand.
TEST_F(GameDataTest, DeviceLanguageReplacesTheStoredOneAtEveryStart) {
  const struct {
    const char* device;
    int stored;
  } cases[] = {
      {"ChineseSimplified", 0}, {"ChineseTraditional", 0}, {"Chinese", 0}, {"Japanese", 7},
      {"English", 3},           {"Russian", 3},            {"Vietnamese", 3}, {"Unknown", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    // The system language is fixed when the engine is built, so each row needs a new one.
    Start(c.device);
    // No row expects 5, so a start that kept the stored language would fail every row.
    PlayerPrefs::SetInt("newlanguageType", 5);
    ConfigClass::CurLanguageType = LanguageType::Portuguese;
    GameData::OnInitData();
    EXPECT_EQ(PlayerPrefs::GetInt("newlanguageType", -1), c.stored);
    EXPECT_EQ(GameData::LanguageVal(), c.stored);
    EXPECT_EQ(static_cast<int>(ConfigClass::CurLanguageType), c.stored);
  }
}

TEST_F(GameDataTest, LanguageSetterStoresItAndSetsTheTablesLanguage) {
  GameData::LanguageVal(static_cast<int>(LanguageType::Russian));
  EXPECT_EQ(PlayerPrefs::GetInt("newlanguageType", -1), 4);
  EXPECT_EQ(ConfigClass::CurLanguageType, LanguageType::Russian);
}

// The stored flags are inverted: 0 means on and 1 means off. A missing key also reads as on, as
// the first start shows.
TEST_F(GameDataTest, SettingsAreStoredAndSoundAndMusicCallTheAudioCallback) {
  std::vector<int> calls;
  // The callback receives 1 for sound and 2 for music, whichever way the setting goes. Sound off,
  // music on and music off therefore give 1, 2, 2.
  GameData::UpdateSound = [&](int which) { calls.push_back(which); };

  GameData::IsSound(false);
  EXPECT_EQ(PlayerPrefs::GetInt("newsound", -1), 1);
  EXPECT_FALSE(GameData::IsSound());
  GameData::IsMusic(true);
  EXPECT_EQ(PlayerPrefs::GetInt("newmusic", -1), 0);
  EXPECT_TRUE(GameData::IsMusic());
  GameData::IsMusic(false);
  EXPECT_EQ(PlayerPrefs::GetInt("newmusic", -1), 1);
  GameData::IsVibrate(false);
  EXPECT_EQ(PlayerPrefs::GetInt("newisVibrate", -1), 1);
  EXPECT_FALSE(GameData::IsVibrate());
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));  // vibration has no callback

  // The callback is static and refers to the local list of calls, so it must not stay set after
  // this test returns.
  GameData::UpdateSound = nullptr;
  GameData::IsSound(true);  // no callback set: nothing to call
  EXPECT_TRUE(GameData::IsSound());
}

// Unlike the level, these settings have no cache: a value put straight into the store shows at the
// next read, with no start-up read in between.
TEST_F(GameDataTest, SettingsReadTheStoreEveryTime) {
  EXPECT_TRUE(GameData::IsSound());
  PlayerPrefs::SetInt("newsound", 1);
  EXPECT_FALSE(GameData::IsSound());
  PlayerPrefs::SetInt("newmusic", 1);
  EXPECT_FALSE(GameData::IsMusic());
}

// The balance is kept as decimal text and may be negative or wider than 64 bits, so the results
// are compared as text and not as a built-in integer.
TEST_F(GameDataTest, UpdateCoinAddsStoresTheExactDigitsAndRaisesTheCoinEvent) {
  CoinListener listener;
  const struct {
    const char* stored;
    const char* add;
    const char* expected;
  } cases[] = {
      {"30", "-50", "-20"},
      {"0", "250", "250"},
      {"18446744073709551615", "1", "18446744073709551616"},  // past 64 bits
      {"99999999999999999999999999", "99999999999999999999999999", "199999999999999999999999998"},
      {"-9223372036854775808", "-1", "-9223372036854775809"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    PlayerPrefs::SetString("coinCount", c.stored);
    // The row has just changed the store behind GameData's back. This read must return the new
    // text and not the balance left by the row before.
    EXPECT_EQ(CoinAmountText(GameData::CoinCount()), c.stored);
    GameData::UpdateCoin(CoinAmount(c.add));
    EXPECT_EQ(PlayerPrefs::GetString("coinCount", ""), c.expected);
    EXPECT_EQ(CoinAmountText(GameData::CoinCount()), c.expected);
  }
  // Each UpdateCoin raises the event once and without a payload, so there is one false for each
  // row.
  EXPECT_EQ(listener.payloads, std::vector<bool>(std::size(cases), false));
  EXPECT_TRUE(engine_->log().Lines().empty());
}

// The first call has to fetch the stored 30 to reach 42, and the second adds 8 to that result.
TEST_F(GameDataTest, UpdateCoinBeforeAnyReadStillAddsToTheStoredBalance) {
  PlayerPrefs::SetString("coinCount", "30");
  GameData::UpdateCoin(CoinAmount(12));
  EXPECT_EQ(PlayerPrefs::GetString("coinCount", ""), "42");
  GameData::UpdateCoin(CoinAmount(8));
  EXPECT_EQ(PlayerPrefs::GetString("coinCount", ""), "50");
}

TEST_F(GameDataTest, CorruptedCoinCountReadsAsZeroWithAnErrorAndTheGameGoesOn) {
  // Only ASCII digits with an optional minus before them count as a number. A plus sign, a space,
  // an exponent, a hex prefix, trailing letters, full-width digits and a minus alone are all
  // refused, and so is empty text.
  for (const char* bad : {"12abc", "", "-", "+5", " 7", "1e9", "0x10", "１２"}) {
    SCOPED_TRACE(bad);
    // Clearing the log for each row ties the single error below to this row's read.
    engine_->log().Clear();
    PlayerPrefs::SetString("coinCount", bad);
    EXPECT_EQ(GameData::CoinCount(), 0);
    EXPECT_EQ(engine_->log().Count(LogLevel::Error), 1);
    EXPECT_TRUE(engine_->log().HasFragment(LogLevel::Error, "coinCount"));
  }
  // The store still holds the last bad text. It counts as 0, so adding 5 replaces it with a valid
  // "5".
  GameData::UpdateCoin(CoinAmount(5));
  EXPECT_EQ(PlayerPrefs::GetString("coinCount", ""), "5");
}

TEST_F(GameDataTest, ActiveDaysCountLaterDaysOfPlayOnly) {
  GameData::OnInitData();
  EXPECT_EQ(PlayerPrefs::GetString("newactivedays", ""), "2024-3-7-0");
  engine::Clock::SetOverride(kMarch7Noon + 11 * 3600);  // 23:00 the same day
  GameData::OnInitData();
  EXPECT_EQ(PlayerPrefs::GetString("newactivedays", ""), "2024-3-7-0");
  // Only two hours after the previous start, yet the count rises: the calendar date decides, not
  // the time elapsed.
  engine::Clock::SetOverride(kMarch7Noon + 13 * 3600);  // 01:00 the next day
  GameData::OnInitData();
  EXPECT_EQ(PlayerPrefs::GetString("newactivedays", ""), "2024-3-8-1");
  GameData::OnInitData();
  EXPECT_EQ(PlayerPrefs::GetString("newactivedays", ""), "2024-3-8-1");
  // From March 8 to April 6 is 29 days, but the count goes up by one, from 1 to 2, because it
  // counts days with a start and not days passed.
  engine::Clock::SetOverride(kMarch7Noon + 30 * kDay);  // weeks later: one more day of play
  GameData::OnInitData();
  EXPECT_EQ(PlayerPrefs::GetString("newactivedays", ""), "2024-4-6-2");
}

// The date fields are compared as numbers and written back without leading zeros, so
// "2024-03-07-4" is today and keeps its 4. An unreadable count becomes 0 first and then gains 1
// only if the stored date is not today: "2024-3-6-x" ends in 1, "2024-3-7-x" in 0.
TEST_F(GameDataTest, ActiveDaysRecordWithFieldsThatDoNotParse) {
  const struct {
    const char* stored;
    const char* expected;
  } cases[] = {
      {"2024-3-6-x", "2024-3-7-1"},   // count reads as 0, another day
      {"2024-3-7-x", "2024-3-7-0"},   // count reads as 0, same day
      {"2024-3-7", "2024-3-7-0"},     // no count
      {"garbage", "2024-3-7-1"},      // no date: not today
      {"2024-03-07-4", "2024-3-7-4"}, // leading zeros still name today
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    PlayerPrefs::SetString("newactivedays", c.stored);
    GameData::OnInitData();
    EXPECT_EQ(PlayerPrefs::GetString("newactivedays", ""), c.expected);
  }
}

}  // namespace
}  // namespace cw
