// AniLoopType: an animation entry plays once, or loops back and forth.
#pragma once

#include <cstdint>

namespace cw {

enum class AniLoopType : int32_t { Once = 0, Loop = 1 };

}  // namespace cw
