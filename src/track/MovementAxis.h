// MovementAxis: the axis a prop slides or swings on.
#pragma once

#include <cstdint>

#include "platform/serialize/EnumNames.h"

namespace cw {

enum class MovementAxis : std::int32_t { x = 0, y = 1, z = 2 };

}  // namespace cw

namespace engine {

template <>
struct EnumNames<cw::MovementAxis> {
  using E = cw::MovementAxis;
  static constexpr std::string_view type = "MovementAxis";
  static constexpr EnumMember<E> members[] = {{E::x, "x"}, {E::y, "y"}, {E::z, "z"}};
};

}  // namespace engine
