// The physics folder's component types by name ("Rigidbody", "BoxCollider", "SphereCollider",
// "CapsuleCollider"), each registered by its own class. The engine calls this at start.
#pragma once

namespace engine {

void RegisterPhysicsTypes();

}  // namespace engine
