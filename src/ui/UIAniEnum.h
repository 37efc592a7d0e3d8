// UIAniEnum: what one entrance-animation entry animates.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/serialize/EnumNames.h"

namespace cw {

enum class UIAniEnum : int32_t { Move = 0, MoveX = 1, MoveY = 2, Rotate = 3, Scale = 4, Alpha = 5 };

}  // namespace cw

// Templates name it by member.
template <>
struct engine::EnumNames<cw::UIAniEnum> {
  static constexpr std::string_view type = "UIAniEnum";
  static constexpr EnumMember<cw::UIAniEnum> members[] = {
      {cw::UIAniEnum::Move, "Move"},     {cw::UIAniEnum::MoveX, "MoveX"}, {cw::UIAniEnum::MoveY, "MoveY"},
      {cw::UIAniEnum::Rotate, "Rotate"}, {cw::UIAniEnum::Scale, "Scale"}, {cw::UIAniEnum::Alpha, "Alpha"},
  };
};
