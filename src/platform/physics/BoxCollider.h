// BoxCollider: a box of `size` around `center`, in the object's local space.
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vector3 size{1, 1, 1};

 protected:
  ColliderShape ScaledShape(const Vector3& absScale) const override;
};

}  // namespace engine
