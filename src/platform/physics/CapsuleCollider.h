// CapsuleCollider: a cylinder with round ends along the local axis `direction` (0 x, 1 y, 2 z);
// `height` is end to end and never less than the diameter.
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;

  // Registers "CapsuleCollider" and its fields, the Collider's isTrigger and center first.
  static void Register();

 protected:
  ColliderShape ScaledShape(const Vector3& absScale) const override;
};

}  // namespace engine
