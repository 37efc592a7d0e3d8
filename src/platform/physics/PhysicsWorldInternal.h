// What the physics world's files share: the records that tie colliders and bodies to Bullet
// objects, and the world's own state. Private to src/platform/physics.
#pragma once

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/object/ObjectRef.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

class Transform;

struct PhysicsColliderRecord;
struct PhysicsBodyRecord;

// What a Bullet collision object stands for: a standalone collider (static, or a trigger that
// rides on a body), or a body whose compound shape holds its solid colliders.
struct PhysicsObjectTag {
  PhysicsBodyRecord* body = nullptr;          // the body this object is, or rides on
  PhysicsColliderRecord* collider = nullptr;  // null for a body's own object
  bool trigger = false;
};

struct PhysicsColliderRecord {
  Collider* collider = nullptr;
  int id = 0;
  long long order = 0;  // registration order: the order of a compound's children
  bool placed = false;
  bool trigger = false;
  PhysicsBodyRecord* owner = nullptr;
  PhysicsBodyRecord* cachedOwner = nullptr;
  long long ownerGeneration = 0;
  std::vector<const Transform*> ancestors;  // when the owner was found
  ColliderShape shape;                      // as last built; its pose is the world pose for a static collider
  Vector3 relPosition{0, 0, 0};             // pose relative to the owner body
  Quaternion relRotation{1, 0, 0, 0};
  std::unique_ptr<btCollisionShape> btShape;
  std::unique_ptr<btCollisionObject> object;  // standalone ones only
  PhysicsObjectTag tag;
};

struct PhysicsBodyRecord {
  Rigidbody* rb = nullptr;
  int id = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  PhysicsObjectTag tag;
  std::vector<PhysicsColliderRecord*> solids;  // in compound child order
  std::vector<PhysicsColliderRecord*> triggers;
  bool dirty = true;       // the compound must be built again
  bool aabbDirty = false;  // a part moved within the compound
  bool inWorld = false;
  bool kinematic = false;
  float mass = 1;
  bool hasPose = false;
  Vector3 lastPosition{0, 0, 0};
  Quaternion lastRotation{1, 0, 0, 0};
  Vector3 lastVelocity{0, 0, 0};
  Vector3 lastAngularVelocity{0, 0, 0};
  bool lastUseGravity = true;
  bool writeBack = false;              // a kinematic body moved by MovePosition/MoveRotation this step
  Vector3 stepStartPosition{0, 0, 0};  // the pose the step started from
  Quaternion stepStartRotation{1, 0, 0, 0};
};

namespace physics_detail {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) {
  return Vector3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) {
  return glm::normalize(Quaternion(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                                   static_cast<float>(q.z())));
}
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

}  // namespace physics_detail

// Which pairs Bullet looks at: a body's own parts never meet each other; two solids meet when
// one is dynamic; a trigger meets anything when one side belongs to a body.
struct PhysicsPairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct PhysicsTriggerEvent {
  ObjectRef<Collider> a, b;  // a has the lower instance id
  bool enter = false;
};

struct PhysicsWorldImpl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PhysicsPairFilter filter;

  std::vector<std::unique_ptr<PhysicsColliderRecord>> colliders;
  std::vector<std::unique_ptr<PhysicsBodyRecord>> bodies;
  long long nextOrder = 0;
  long long bodyGeneration = 1;  // grows whenever a body comes or goes
  // Pairs overlapping after the last step, keyed by (lower id, higher id).
  std::map<std::pair<int, int>, PhysicsTriggerEvent> overlaps;
  // A step's overlaps as Bullet reports them, kept between steps so that a step whose overlaps
  // are the last one's allocates nothing.
  std::vector<std::pair<std::pair<int, int>, PhysicsTriggerEvent>> overlapScratch;
  std::vector<PhysicsTriggerEvent> pending;
  size_t dispatchIndex = 0;
  bool dispatching = false;
  bool staticMoved = false;
  bool wakeAll = false;  // a collider something may rest on went away

  PhysicsWorldImpl();
  ~PhysicsWorldImpl();

  // Colliders and bodies into Bullet and back (PhysicsWorldSync.cpp).
  PhysicsBodyRecord* OwnerOf(PhysicsColliderRecord& rec);
  PhysicsBodyRecord* FindOwner(const Collider& c) const;
  void Unplace(PhysicsColliderRecord& rec);
  void Place(PhysicsColliderRecord& rec, PhysicsBodyRecord* owner, bool trigger);
  void SyncCollider(PhysicsColliderRecord& rec);
  void RebuildBody(PhysicsBodyRecord& b);
  void SyncBody(PhysicsBodyRecord& b, bool forStep, float dt);
  void SyncAll(bool forStep, float dt);
  void WriteBack();

  // Trigger overlaps and their hooks (PhysicsWorldTriggers.cpp).
  static Collider* ColliderOf(const PhysicsObjectTag& tag, int childIndex);
  void UpdateOverlaps();
  void EndOverlapsOf(int id);
  static void Deliver(Collider& side, const ObjectRef<Collider>& otherRef, bool enter);
  static void Dispatch(const PhysicsTriggerEvent& ev);
  void DispatchPending();
  std::vector<PhysicsTriggerEvent> TakePendingOf(int id);
};

}  // namespace engine
