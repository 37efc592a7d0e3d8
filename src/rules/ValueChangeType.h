// ValueChangeType: the arithmetic of a heart-value gate. Scene files give it by name ("CurItem":
// "乘") or by number, and the numbers are stored in every scene: never renumber them. What each one
// does, shows and allows is its entry in GateOperation's table.
#pragma once

#include <cstdint>

namespace cw {

enum class ValueChangeType : std::int32_t {
  加 = 0,  // add
  减 = 1,  // subtract
  乘 = 2,  // multiply
  除 = 3,  // divide, truncating toward zero
};

}  // namespace cw
