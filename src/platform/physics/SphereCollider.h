// SphereCollider: a ball of `radius` around `center`; the largest axis of the scale sizes it.
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  // Registers "SphereCollider" and its fields, the Collider's isTrigger and center first.
  static void Register();

 protected:
  ColliderShape ScaledShape(const Vector3& absScale) const override;
};

}  // namespace engine
