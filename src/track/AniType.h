// AniType: what a moving prop does: swing (Rotate) or slide, spin and pulse (Move).
#pragma once

#include <cstdint>

#include "platform/serialize/EnumNames.h"

namespace cw {

enum class AniType : std::int32_t { Rotate = 0, Move = 1 };

}  // namespace cw

namespace engine {

template <>
struct EnumNames<cw::AniType> {
  using E = cw::AniType;
  static constexpr std::string_view type = "AniType";
  static constexpr EnumMember<E> members[] = {{E::Rotate, "Rotate"}, {E::Move, "Move"}};
};

}  // namespace engine
