#include "platform/physics/BoxCollider.h"

namespace engine {

ColliderShape BoxCollider::ScaledShape(const Vector3& absScale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.halfExtents = glm::abs(size) * absScale * 0.5f;
  return s;
}

}  // namespace engine
