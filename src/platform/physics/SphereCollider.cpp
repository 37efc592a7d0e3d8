/*
 * Builds the sphere's shape from its radius and scale, and registers its serialized fields.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/serialize/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

ColliderShape SphereCollider::ScaledShape(const Vector3& absScale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  // A negative radius counts as its size: -0.5 under scale (1, 3, 2) gives 1.5.
  s.radius = std::abs(radius) * std::max({absScale.x, absScale.y, absScale.z});
  return s;
}

void SphereCollider::Register() {
  ComponentRegistry::Register<SphereCollider>("SphereCollider")
      .Field("isTrigger", &Collider::isTrigger)
      .Field("center", &Collider::center)
      .Field("radius", &SphereCollider::radius);
}

}  // namespace engine
