// BoxCollider: a box of `size` around `center`, in the object's local space.
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vector3 size{1, 1, 1};

  // Registers "BoxCollider" and its fields, the Collider's isTrigger and center first.
  static void Register();

 protected:
  ColliderShape ScaledShape(const Vector3& absScale) const override;
};

}  // namespace engine
