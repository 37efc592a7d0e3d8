/*
 * Registers the body type and the four collider types, mesh colliders included, by calling each
 * class's own static Register in turn.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
  Rigidbody::Register();
  BoxCollider::Register();
  SphereCollider::Register();
  CapsuleCollider::Register();
  MeshCollider::Register();
}

}  // namespace engine
