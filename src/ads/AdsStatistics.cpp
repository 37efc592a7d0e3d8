/*
 * Keeps counts for one ad kind in memory and writes them out as text joined by "#". Each Add
 * method raises its counter first and then saves two records: the run record is overwritten with
 * the current counts, while the day record is read back and raised by one, so it also holds what
 * earlier runs added that day.
 */
#include "ads/AdsStatistics.h"

#include <charconv>
#include <vector>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "util/StringHelper.h"
#include "util/Format.h"

namespace cw {

using engine::PlayerPrefs;

namespace {

std::int32_t ParseOr0(const std::string& text) {
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number that fits: "12" gives 12, while "12x", an empty field or an
  // overflow gives 0.
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

void AdsStatistics::AddReq() {
  ++reqCount;
  SaveData();
  SaveDayData(1);
}

void AdsStatistics::AddShow() {
  ++showCount;
  SaveData();
  SaveDayData(2);
}

void AdsStatistics::AddClick() {
  ++clickCount;
  SaveData();
  SaveDayData(3);
}

void AdsStatistics::SaveData() {
  PlayerPrefs::SetString(Key1(), Format("{0}#{1}#{2}#{3}", static_cast<int>(curAdsType), reqCount, showCount, clickCount));
}

void AdsStatistics::SaveDayData(int saveType) {
  const engine::LocalDate today = engine::Clock::Today();
  auto store = [&](std::int32_t req, std::int32_t show, std::int32_t click) {
    PlayerPrefs::SetString(Key2(), Format("{0}#{1}#{2}#{3}#{4}#{5}#{6}", today.year, today.month, today.day,
                                          static_cast<int>(curAdsType), req, show, click));
  };
  if (!PlayerPrefs::HasKey(Key2())) {
    // The counters already include the new event, so nothing is added here.
    store(reqCount, showCount, clickCount);
    return;
  }
  auto f = StringHelper::Split(PlayerPrefs::GetString(Key2()), '#');
  if (f.size() != 7) return;
  std::int32_t v[7];
  for (int i = 0; i < 7; ++i) v[i] = ParseOr0(f[i]);
  // Only the field named by saveType grows: a record of today ending in 4#2#0 becomes 4#3#0 after
  // a show.
  if (v[0] == today.year && v[1] == today.month && v[2] == today.day) {
    if (saveType == 1) ++v[4];
    if (saveType == 2) ++v[5];
    if (saveType == 3) ++v[6];
    store(v[4], v[5], v[6]);
  } else {
    store(reqCount, showCount, clickCount);
  }
}

std::string AdsStatistics::GetCurData() const { return PlayerPrefs::GetString(Key1(), ""); }

std::string AdsStatistics::GetDayData() const {
  if (!PlayerPrefs::HasKey(Key2())) return "";
  std::string stored = PlayerPrefs::GetString(Key2());
  auto f = StringHelper::Split(stored, '#');
  if (f.size() != 7) return stored;
  // The three date fields are left out, so the result has the same layout as GetCurData.
  return f[3] + "#" + f[4] + "#" + f[5] + "#" + f[6];
}

}  // namespace cw
