// MoveSpace: which position of a sliding prop its bounds are tested against.
#pragma once

#include <cstdint>

#include "platform/serialize/EnumNames.h"

namespace cw {

enum class MoveSpace : std::int32_t { LocalPosition = 0, Position = 1 };

}  // namespace cw

namespace engine {

template <>
struct EnumNames<cw::MoveSpace> {
  using E = cw::MoveSpace;
  static constexpr std::string_view type = "MoveSpace";
  static constexpr EnumMember<E> members[] = {{E::LocalPosition, "LocalPosition"}, {E::Position, "Position"}};
};

}  // namespace engine
