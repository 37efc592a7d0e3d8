// ColliderShape: a collider's primitive in world space (scale applied), for ray tests and
// bounds; the physics world builds its Bullet shapes from the same numbers. A mesh shape holds
// the mesh itself, in the object's local space, with the scale kept apart.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/math/MathUtil.h"
#include "platform/render/Bounds.h"

namespace engine {

class Mesh;

struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                    // sphere, capsule
  float height = 2;                       // capsule, end to end (at least 2 * radius)
  int direction = 1;                      // capsule axis: 0 x, 1 y, 2 z
  std::shared_ptr<const Mesh> mesh;       // mesh: its triangles, in local space (may be null)
  Vector3 meshScale{1, 1, 1};             // mesh: the absolute scale applied to its vertices
  std::uint64_t meshVersion = 0;          // mesh: its version when taken (an edit shows)
  // World pose of the shape's centre.
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};

  // The first point where a ray from origin along the unit direction enters the shape within
  // maxDistance. A ray that starts inside the shape does not hit it. A mesh is a surface, hit
  // from either side, with the normal turned towards the ray's origin.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
               Vector3& normal) const;
  Bounds WorldBounds() const;
};

}  // namespace engine
