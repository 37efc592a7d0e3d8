// AdsType: the kind of an ad, the key of the ad counters.
#pragma once

#include <cstdint>

namespace cw {

enum class AdsType : std::int32_t { Banner = 1, Inter = 2, Video = 3 };

inline const char* AdsTypeName(AdsType type) {
  switch (type) {
    case AdsType::Banner: return "Banner";
    case AdsType::Inter: return "Inter";
    case AdsType::Video: return "Video";
  }
  return "Unknown";
}

}  // namespace cw
