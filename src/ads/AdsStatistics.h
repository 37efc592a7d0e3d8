// AdsStatistics: request, show and click counts of one ad kind since start, stored after each
// change as "AdsStatistics_1<kind>" (this run) and "AdsStatistics_2<kind>" (today's counts).
#pragma once

#include <cstdint>
#include <string>

#include "ads/AdsType.h"

namespace cw {

class AdsStatistics {
 public:
  static constexpr const char* savePath1 = "AdsStatistics_1";
  static constexpr const char* savePath2 = "AdsStatistics_2";

  explicit AdsStatistics(AdsType type) : curAdsType(type) {}

  void AddReq();
  void AddShow();
  void AddClick();
  void Clear() { reqCount = showCount = clickCount = 0; }
  std::int32_t GetReq() const { return reqCount; }
  std::int32_t GetShow() const { return showCount; }
  std::int32_t GetClick() const { return clickCount; }

  // "<kind>#<requests>#<shows>#<clicks>" of this run.
  void SaveData();
  // Today's record "<y>#<m>#<d>#<kind>#<requests>#<shows>#<clicks>"; saveType 1, 2 or 3 is the
  // count that just grew. A stored record without seven fields is left alone.
  void SaveDayData(int saveType);
  std::string GetCurData() const;
  std::string GetDayData() const;

  AdsType curAdsType;
  std::int32_t reqCount = 0;
  std::int32_t showCount = 0;
  std::int32_t clickCount = 0;

 private:
  std::string Key1() const { return std::string(savePath1) + AdsTypeName(curAdsType); }
  std::string Key2() const { return std::string(savePath2) + AdsTypeName(curAdsType); }
};

}  // namespace cw
