// ValueChangeType: the arithmetic of a heart-value gate, by name ("CurItem": "乘") or number in
// scene files.
#pragma once

#include <cstdint>

#include "platform/serialize/EnumNames.h"

namespace cw {

enum class ValueChangeType : std::int32_t {
  加 = 0,  // add
  减 = 1,  // subtract
  乘 = 2,  // multiply
  除 = 3,  // divide, truncating toward zero
};

}  // namespace cw

namespace engine {

template <>
struct EnumNames<cw::ValueChangeType> {
  using E = cw::ValueChangeType;
  static constexpr std::string_view type = "ValueChangeType";
  static constexpr EnumMember<E> members[] = {{E::加, "加"}, {E::减, "减"}, {E::乘, "乘"}, {E::除, "除"}};
};

}  // namespace engine
