// PlayerMoveMethod: how a step of the player's walk, forward or sideways, is applied.
#pragma once

#include <cstdint>

#include "platform/serialize/EnumNames.h"

namespace cw {

enum class PlayerMoveMethod : std::int32_t { SetPos = 0, Translate = 1, Lerp = 2, Slerp = 3, MoveTowards = 4, SmoothDamp = 5, None = 6 };

}  // namespace cw

namespace engine {

template <>
struct EnumNames<cw::PlayerMoveMethod> {
  using E = cw::PlayerMoveMethod;
  static constexpr std::string_view type = "PlayerMoveMethod";
  static constexpr EnumMember<E> members[] = {{E::SetPos, "SetPos"}, {E::Translate, "Translate"}, {E::Lerp, "Lerp"}, {E::Slerp, "Slerp"}, {E::MoveTowards, "MoveTowards"}, {E::SmoothDamp, "SmoothDamp"}, {E::None, "None"}};
};

}  // namespace engine
