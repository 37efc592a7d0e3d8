// RotationAxis: the axis a prop spins about.
#pragma once

#include <cstdint>

#include "platform/serialize/EnumNames.h"

namespace cw {

enum class RotationAxis : std::int32_t { x = 0, y = 1, z = 2 };

}  // namespace cw

namespace engine {

template <>
struct EnumNames<cw::RotationAxis> {
  using E = cw::RotationAxis;
  static constexpr std::string_view type = "RotationAxis";
  static constexpr EnumMember<E> members[] = {{E::x, "x"}, {E::y, "y"}, {E::z, "z"}};
};

}  // namespace engine
