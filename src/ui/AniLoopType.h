// AniLoopType: an animation entry plays once, or loops back and forth.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/serialize/EnumNames.h"

namespace cw {

enum class AniLoopType : int32_t { Once = 0, Loop = 1 };

}  // namespace cw

// Templates name it by member.
template <>
struct engine::EnumNames<cw::AniLoopType> {
  static constexpr std::string_view type = "AniLoopType";
  static constexpr EnumMember<cw::AniLoopType> members[] = {{cw::AniLoopType::Once, "Once"}, {cw::AniLoopType::Loop, "Loop"}};
};
