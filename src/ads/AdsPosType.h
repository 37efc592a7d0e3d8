// AdsPosType: where an ad is shown. InterstitialLevel is the only interstitial placement;
// every other one means a rewarded video.
#pragma once

#include <cstdint>

namespace cw {

enum class AdsPosType : std::int32_t {
  InterstitialLevel = 0,
  VideoNext = 1,
  VideoGoldRecruit = 2,
  VideoLvUpDoubleGold = 3,
  VideoRouletteDoubleGold = 4,
  VideoRouletteGetPower = 5,
  VideoSpeedUpCoin = 6,
  All = 7,
};

}  // namespace cw
