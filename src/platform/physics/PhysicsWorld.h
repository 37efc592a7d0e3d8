// PhysicsWorld: the one Bullet dynamics world of the running engine (engine side; the game uses
// Rigidbody, the colliders and Physics). It is stepped once per fixed step in the engine's physics
// phase: transforms moved since the last step are taken over (teleports keep velocity), Bullet
// steps once, dynamic bodies write their pose back, and trigger overlaps that began or ended
// are reported, in order of the colliders' instance ids. Bullet stays inside the .cpp.
#pragma once

#include <memory>
#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;
struct PhysicsWorldImpl;

class PhysicsWorld {
 public:
  // Made at engine start, gone at its end (after every object).
  static void Open();
  static void Close();
  static PhysicsWorld* Current();
  ~PhysicsWorld();

  // Collider and body side.
  void AddCollider(Collider& collider);
  // Leaves the world; its overlaps end and their exits are reported at the next step, or at
  // once when the collider is destroyed first (FlushExitsOf).
  void RemoveCollider(Collider& collider);
  void FlushExitsOf(Collider& collider);
  // Gone without hooks (the engine shutting down).
  void ForgetCollider(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  bool IsSleeping(const Rigidbody& body) const;
  static Rigidbody* AttachedBody(const Collider& collider);

  void Step(float dt);
  void SyncTransforms();
  // Every hit within maxDistance on the layers of layerMask, nearest first.
  void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, bool hitTriggers,
                  std::vector<RaycastHit>& out);

 private:
  PhysicsWorld();
  std::unique_ptr<PhysicsWorldImpl> impl_;
  int hookToken_ = 0;
};

}  // namespace engine
