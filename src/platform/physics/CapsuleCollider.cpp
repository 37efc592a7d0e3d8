/*
 * Reduces the capsule to one radius and one length along its axis, since a non-uniform scale would
 * otherwise leave it no longer a capsule.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/serialize/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

ColliderShape CapsuleCollider::ScaledShape(const Vector3& absScale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.direction = std::clamp(direction, 0, 2);
  // The two axes across the capsule size its radius; its own axis its height.
  float across = 0;
  for (int i = 0; i < 3; ++i)
    if (i != s.direction) across = std::max(across, absScale[i]);
  s.radius = std::abs(radius) * across;
  // With the default sizes and scale (2, 1, 1) the radius becomes 1 and the height stays 2, so the
  // shape is a ball.
  s.height = std::max(std::abs(height) * absScale[s.direction], 2 * s.radius);
  return s;
}

void CapsuleCollider::Register() {
  ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider")
      .Field("isTrigger", &Collider::isTrigger)
      .Field("center", &Collider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

}  // namespace engine
