#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

ColliderShape SphereCollider::ScaledShape(const Vector3& absScale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.radius = std::abs(radius) * std::max({absScale.x, absScale.y, absScale.z});
  return s;
}

}  // namespace engine
