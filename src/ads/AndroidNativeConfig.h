// AndroidNativeConfig: the size of the native ad to load and where on the screen to show it.
#pragma once

#include <cstdint>

namespace cw {

struct AndroidNativeConfig {
  static inline std::int32_t Width = 0;
  static inline std::int32_t Height = 0;
  static inline std::int32_t StartX = 0;
  static inline std::int32_t StartY = 0;
};

}  // namespace cw
