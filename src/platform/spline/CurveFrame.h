// CurveFrame: a point of a curve with its moving frame: the unit tangent (direction of travel),
// a unit normal (as close to world up as the tangent allows) and the unit binormal to the right of
// travel (normal x tangent, in the left-handed world).
#pragma once

#include "platform/math/MathUtil.h"

namespace engine {

struct CurveFrame {
  Vector3 position{0, 0, 0};
  Vector3 tangent{0, 0, 1};
  Vector3 normal{0, 1, 0};
  Vector3 binormal{1, 0, 0};
};

}  // namespace engine
