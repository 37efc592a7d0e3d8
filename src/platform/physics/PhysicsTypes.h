// The physics types' component registrations ("Rigidbody", "BoxCollider", "SphereCollider",
// "CapsuleCollider"). The engine calls this at start.
#pragma once

namespace engine {

void RegisterPhysicsTypes();

}  // namespace engine
