/*
 * Turns the box's full size into the half extents that ColliderShape works with.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/serialize/ComponentRegistry.h"

namespace engine {

ColliderShape BoxCollider::ScaledShape(const Vector3& absScale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  // A negative size counts as positive; size (2, 1, 1) at scale (3, 1, 1) gives (3, 0.5, 0.5).
  s.halfExtents = glm::abs(size) * absScale * 0.5f;
  return s;
}

void BoxCollider::Register() {
  ComponentRegistry::Register<BoxCollider>("BoxCollider")
      .Field("isTrigger", &Collider::isTrigger)
      .Field("center", &Collider::center)
      .Field("size", &BoxCollider::size);
}

}  // namespace engine
