// UIAniEnum: what one entrance-animation entry animates.
#pragma once

#include <cstdint>

namespace cw {

enum class UIAniEnum : int32_t { Move = 0, MoveX = 1, MoveY = 2, Rotate = 3, Scale = 4, Alpha = 5 };

}  // namespace cw
