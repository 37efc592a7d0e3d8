// ColliderShape: a collider's primitive in world space (scale applied), for ray tests and
// bounds; the physics world builds its Bullet shapes from the same numbers.
#pragma once

#include "platform/math/MathUtil.h"
#include "platform/render/Bounds.h"

namespace engine {

struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                    // sphere, capsule
  float height = 2;                       // capsule, end to end (at least 2 * radius)
  int direction = 1;                      // capsule axis: 0 x, 1 y, 2 z
  // World pose of the shape's centre.
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};

  // The first point where a ray from origin along the unit direction enters the shape within
  // maxDistance. A ray that starts inside the shape does not hit it.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
               Vector3& normal) const;
  Bounds WorldBounds() const;
};

}  // namespace engine
