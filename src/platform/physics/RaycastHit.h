// RaycastHit: where a ray met a collider. The collider pointer stays valid until the end of the
// frame (destruction is deferred); keep an ObjectRef to hold on longer.
#pragma once

#include "platform/math/MathUtil.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float distance = 0;
  Collider* collider = nullptr;

  // The collider's transform, or null when nothing was hit.
  Transform* transform() const;
  Rigidbody* rigidbody() const;
};

}  // namespace engine
