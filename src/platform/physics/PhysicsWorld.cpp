#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/ObjectRef.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"

namespace engine {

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

namespace {

PhysicsWorld* g_world = nullptr;

btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
Vector3 FromBt(const btVector3& v) {
  return Vector3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Quaternion FromBt(const btQuaternion& q) {
  return glm::normalize(Quaternion(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                                   static_cast<float>(q.z())));
}
btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

bool SamePose(const Vector3& p, const Quaternion& q, const Vector3& p0, const Quaternion& q0, float tolerance) {
  const Vector3 d = p - p0;
  if (glm::dot(d, d) > tolerance * tolerance) return false;
  return std::abs(glm::dot(q, q0)) >= 1.0f - tolerance * tolerance;
}

bool SameDims(const ColliderShape& a, const ColliderShape& b) {
  auto close = [](float x, float y) { return std::abs(x - y) <= 1e-5f * std::max(1.0f, std::abs(x)); };
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case ColliderShape::Kind::Box:
      return close(a.halfExtents.x, b.halfExtents.x) && close(a.halfExtents.y, b.halfExtents.y) &&
             close(a.halfExtents.z, b.halfExtents.z);
    case ColliderShape::Kind::Sphere:
      return close(a.radius, b.radius);
    case ColliderShape::Kind::Capsule:
      return a.direction == b.direction && close(a.radius, b.radius) && close(a.height, b.height);
  }
  return false;
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
  constexpr float kTiny = 1e-3f;
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      const Vector3 he = glm::max(s.halfExtents, Vector3(kTiny));
      auto box = std::make_unique<btBoxShape>(ToBt(he));
      // The margin lies inside the box; a thin one gets a thinner margin.
      box->setMargin(std::min(0.04f, std::min({he.x, he.y, he.z}) * 0.5f));
      return box;
    }
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(std::max(s.radius, kTiny));
    case ColliderShape::Kind::Capsule: {
      const float r = std::max(s.radius, kTiny);
      const float cylinder = std::max(s.height - 2 * r, 0.0f);
      if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
  }
  return std::make_unique<btSphereShape>(kTiny);
}

bool IsDynamic(const PhysicsObjectTag& t) { return t.body && !t.body->kinematic && !t.trigger; }

// Collects the objects whose bounds a ray crosses; the exact test is ours.
struct CandidateCallback : btCollisionWorld::RayResultCallback {
  std::vector<PhysicsObjectTag*> tags;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (auto* tag = static_cast<PhysicsObjectTag*>(object->getUserPointer()))
      const_cast<CandidateCallback*>(this)->tags.push_back(tag);
    return false;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override { return 1; }
};

// Bullet's damping scales velocity by (1 - d)^dt; this gives 1 / (1 + drag * dt) per step.
float DampingFor(float drag, float dt) {
  if (!(drag > 0) || !(dt > 0)) return 0;
  return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

// Which pairs Bullet looks at: a body's own parts never meet each other; two solids meet when
// one is dynamic; a trigger meets anything when one side belongs to a body.
struct PhysicsPairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* t0 = static_cast<PhysicsObjectTag*>(o0->getUserPointer());
    auto* t1 = static_cast<PhysicsObjectTag*>(o1->getUserPointer());
    if (!t0 || !t1) return false;
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    if (t0->body && t0->body == t1->body) return false;
    if (t0->trigger || t1->trigger) return t0->body || t1->body;
    return IsDynamic(*t0) || IsDynamic(*t1);
  }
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
  std::vector<PhysicsTriggerEvent> pending;
  size_t dispatchIndex = 0;
  bool dispatching = false;
  bool staticMoved = false;
  bool wakeAll = false;  // a collider something may rest on went away

  PhysicsWorldImpl() {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0, 0, 0));  // each body gets its own, see SyncBody
  }

  ~PhysicsWorldImpl() {
    for (auto& c : colliders) {
      if (c->object) world.removeCollisionObject(c->object.get());
      c->collider->record_ = nullptr;
    }
    for (auto& b : bodies) {
      if (b->inWorld) world.removeRigidBody(b->body.get());
      b->rb->record_ = nullptr;
    }
  }

  // The owner of a collider is looked up again only when bodies come or go or the chain of
  // its object's ancestors changed.
  PhysicsBodyRecord* OwnerOf(PhysicsColliderRecord& rec) {
    bool same = rec.ownerGeneration == bodyGeneration;
    size_t depth = 0;
    for (const Transform* t = rec.collider->transform().parent(); same && t; t = t->parent(), ++depth)
      same = depth < rec.ancestors.size() && rec.ancestors[depth] == t;
    if (same && depth == rec.ancestors.size()) return rec.cachedOwner;
    rec.ancestors.clear();
    for (const Transform* t = rec.collider->transform().parent(); t; t = t->parent()) rec.ancestors.push_back(t);
    rec.cachedOwner = FindOwner(*rec.collider);
    rec.ownerGeneration = bodyGeneration;
    return rec.cachedOwner;
  }

  PhysicsBodyRecord* FindOwner(const Collider& c) const {
    for (const GameObject* go = &c.gameObject(); go; go = go->ParentObject())
      for (const auto& comp : go->components())
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->record_) return rb->record_;
    return nullptr;
  }

  // Takes a collider out of the world (and out of its body's compound).
  void Unplace(PhysicsColliderRecord& rec) {
    if (!rec.placed) return;
    if (!rec.owner && !rec.trigger) wakeAll = true;  // what rested on it must fall
    if (rec.object) {
      world.removeCollisionObject(rec.object.get());
      rec.object.reset();
    }
    if (PhysicsBodyRecord* owner = rec.owner) {
      if (rec.trigger) {
        std::erase(owner->triggers, &rec);
      } else {
        if (owner->compound) owner->compound->removeChildShape(rec.btShape.get());
        if (owner->body->getCollisionShape() == rec.btShape.get()) {
          // It was the body's whole shape: the body leaves until it is built again.
          if (owner->inWorld) world.removeRigidBody(owner->body.get());
          owner->inWorld = false;
          owner->body->setCollisionShape(&owner->empty);
        }
        std::erase(owner->solids, &rec);
        owner->dirty = true;
      }
    }
    rec.btShape.reset();
    rec.owner = nullptr;
    rec.placed = false;
  }

  void Place(PhysicsColliderRecord& rec, PhysicsBodyRecord* owner, bool trigger) {
    rec.btShape = MakeShape(rec.shape);
    rec.owner = owner;
    rec.trigger = trigger;
    rec.placed = true;
    rec.tag = PhysicsObjectTag{owner, &rec, trigger};
    if (owner && !trigger) {
      auto it = std::ranges::find_if(owner->solids, [&](PhysicsColliderRecord* r) { return r->order > rec.order; });
      owner->solids.insert(it, &rec);
      owner->dirty = true;
      return;
    }
    rec.object = std::make_unique<btCollisionObject>();
    rec.object->setCollisionShape(rec.btShape.get());
    rec.object->setUserPointer(&rec.tag);
    int flags = rec.object->getCollisionFlags();
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (!owner) flags |= btCollisionObject::CF_STATIC_OBJECT;
    rec.object->setCollisionFlags(flags);
    // Triggers are always looked at; a static solid only when a body near it is awake.
    rec.object->forceActivationState(trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (owner) {
      owner->triggers.push_back(&rec);
      rec.object->setWorldTransform(owner->body->getWorldTransform() * ToBt(rec.relPosition, rec.relRotation));
    } else {
      rec.object->setWorldTransform(ToBt(rec.shape.position, rec.shape.rotation));
    }
    world.addCollisionObject(rec.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  }

  void SyncCollider(PhysicsColliderRecord& rec) {
    Collider& c = *rec.collider;
    PhysicsBodyRecord* owner = OwnerOf(rec);
    const ColliderShape s = c.WorldShape();
    const bool trigger = c.isTrigger;
    Vector3 relPos{0, 0, 0};
    Quaternion relRot{1, 0, 0, 0};
    if (owner) {
      const Transform& bt = owner->rb->transform();
      const Quaternion inv = glm::conjugate(bt.rotation());
      relRot = glm::normalize(inv * s.rotation);
      relPos = inv * (s.position - bt.position());
    }
    const bool rebuild = !rec.placed || owner != rec.owner || trigger != rec.trigger || !SameDims(s, rec.shape);
    if (rebuild) {
      Unplace(rec);
      rec.shape = s;
      rec.relPosition = relPos;
      rec.relRotation = relRot;
      Place(rec, owner, trigger);
      if (!owner) staticMoved = true;
      return;
    }
    if (owner) {
      if (!SamePose(relPos, relRot, rec.relPosition, rec.relRotation, 1e-4f)) {
        rec.relPosition = relPos;
        rec.relRotation = relRot;
        // A part that moves on its body (a collider on a bone) moves within the compound.
        if (!trigger && !owner->dirty && owner->compound) {
          const auto it = std::ranges::find(owner->solids, &rec);
          owner->compound->updateChildTransform(static_cast<int>(it - owner->solids.begin()), ToBt(relPos, relRot),
                                                false);
          owner->aabbDirty = true;
        } else if (!trigger) {
          owner->dirty = true;
        }
      }
    } else if (!SamePose(s.position, s.rotation, rec.shape.position, rec.shape.rotation, 1e-6f)) {
      rec.object->setWorldTransform(ToBt(s.position, s.rotation));
      world.updateSingleAabb(rec.object.get());
      staticMoved = true;
    }
    rec.shape = s;
  }

  void RebuildBody(PhysicsBodyRecord& b) {
    if (b.inWorld) world.removeRigidBody(b.body.get());
    b.inWorld = false;
    b.compound.reset();
    btCollisionShape* shape = &b.empty;
    // One collider centred on the body is the body's shape itself: Bullet sweeps only convex
    // shapes, so only such a body is kept from passing through thin colliders when fast.
    const bool single = b.solids.size() == 1 && SamePose(b.solids[0]->relPosition, b.solids[0]->relRotation, Vector3(0),
                                                         Quaternion(1, 0, 0, 0), 1e-6f);
    if (single) {
      shape = b.solids[0]->btShape.get();
    } else if (!b.solids.empty()) {
      b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
      for (PhysicsColliderRecord* s : b.solids)
        b.compound->addChildShape(ToBt(s->relPosition, s->relRotation), s->btShape.get());
      shape = b.compound.get();
    }
    btRigidBody& body = *b.body;
    body.setCollisionShape(shape);
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic) {
      body.setMassProps(0, btVector3(0, 0, 0));
      body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      btVector3 inertia(b.mass * 0.1f, b.mass * 0.1f, b.mass * 0.1f);
      if (!b.solids.empty()) shape->calculateLocalInertia(b.mass, inertia);
      body.setMassProps(b.mass, inertia);
      body.setCollisionFlags(flags);
      // A fast body sweeps a ball a little smaller than itself, so it does not pass through
      // thin colliders between two steps.
      if (single) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 size = hi - lo;
        const float smallest = static_cast<float>(std::min({size.x(), size.y(), size.z()}));
        body.setCcdMotionThreshold(smallest * 0.5f);
        body.setCcdSweptSphereRadius(smallest * 0.4f);
      }
      body.forceActivationState(ACTIVE_TAG);
      body.setDeactivationTime(0);
    }
    body.updateInertiaTensor();
    // A body with no solid part still falls, but meets nothing.
    world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter,
                       b.solids.empty() ? 0 : static_cast<int>(btBroadphaseProxy::AllFilter));
    b.inWorld = true;
    b.dirty = false;
    b.aabbDirty = false;
  }

  void SyncBody(PhysicsBodyRecord& b, bool forStep, float dt) {
    Rigidbody& rb = *b.rb;
    const float mass = std::max(std::isfinite(rb.mass) ? rb.mass : 1.0f, 1e-7f);
    if (rb.isKinematic != b.kinematic || mass != b.mass) {
      b.kinematic = rb.isKinematic;
      b.mass = mass;
      b.dirty = true;
    }
    if (b.dirty) RebuildBody(b);
    btRigidBody& body = *b.body;
    if (b.aabbDirty) {
      if (b.compound) b.compound->recalculateLocalAabb();
      world.updateSingleAabb(&body);
      b.aabbDirty = false;
    }
    const Transform& t = rb.transform();
    Vector3 pos = t.position();
    Quaternion rot = t.rotation();
    bool moved = !b.hasPose || !SamePose(pos, rot, b.lastPosition, b.lastRotation, 1e-6f);
    if (forStep) {
      b.writeBack = false;
      if (rb.hasMovePosition_) {
        pos = rb.movePosition_;
        moved = true;
        b.writeBack = b.kinematic;
      }
      if (rb.hasMoveRotation_) {
        rot = rb.moveRotation_;
        moved = true;
        b.writeBack = b.kinematic;
      }
      rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    }
    if (b.kinematic) {
      // Bullet takes the push velocity from the last pose to this one.
      body.setWorldTransform(ToBt(pos, rot));
      if (!b.hasPose) body.setInterpolationWorldTransform(body.getWorldTransform());
    } else if (moved) {
      body.setWorldTransform(ToBt(pos, rot));
      body.setInterpolationWorldTransform(body.getWorldTransform());
      body.activate(true);
    }
    if (moved) world.updateSingleAabb(&body);
    b.lastPosition = pos;
    b.lastRotation = rot;
    b.hasPose = true;

    // Riding triggers go where the body is now.
    for (PhysicsColliderRecord* tr : b.triggers) {
      tr->object->setWorldTransform(body.getWorldTransform() * ToBt(tr->relPosition, tr->relRotation));
      world.updateSingleAabb(tr->object.get());
    }
    if (!forStep) return;
    b.stepStartPosition = FromBt(body.getWorldTransform().getOrigin());
    b.stepStartRotation = FromBt(body.getWorldTransform().getRotation());

    using C = RigidbodyConstraints;
    const C k = rb.constraints;
    const btVector3 linearFactor(HasConstraints(k, C::FreezePositionX) ? 0 : 1,
                                 HasConstraints(k, C::FreezePositionY) ? 0 : 1,
                                 HasConstraints(k, C::FreezePositionZ) ? 0 : 1);
    const btVector3 angularFactor(HasConstraints(k, C::FreezeRotationX) ? 0 : 1,
                                  HasConstraints(k, C::FreezeRotationY) ? 0 : 1,
                                  HasConstraints(k, C::FreezeRotationZ) ? 0 : 1);
    body.setLinearFactor(linearFactor);
    body.setAngularFactor(angularFactor);
    if (rb.useGravity != b.lastUseGravity) {
      // Switched off while resting: it stays where it is instead of drifting off.
      if (!rb.useGravity && glm::length(rb.velocity) < 0.1f && rb.velocity == b.lastVelocity) rb.velocity = Vector3(0);
      body.activate(true);
      b.lastUseGravity = rb.useGravity;
    }
    body.setGravity(rb.useGravity ? ToBt(Physics::gravity) : btVector3(0, 0, 0));
    body.setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
    if (!b.kinematic) {
      if (rb.velocity != b.lastVelocity) {
        body.setLinearVelocity(ToBt(rb.velocity));
        body.activate(true);
      }
      if (rb.angularVelocity != b.lastAngularVelocity) {
        body.setAngularVelocity(ToBt(rb.angularVelocity));
        body.activate(true);
      }
      const Vector3 zero(0);
      if (rb.force_ != zero) {
        body.applyCentralForce(ToBt(rb.force_));
        body.activate(true);
      }
      if (rb.impulse_ != zero) {
        body.applyCentralImpulse(ToBt(rb.impulse_));
        body.activate(true);
      }
      if (rb.torque_ != zero) {
        body.applyTorque(ToBt(rb.torque_));
        body.activate(true);
      }
      if (rb.angularImpulse_ != zero) {
        body.applyTorqueImpulse(ToBt(rb.angularImpulse_));
        body.activate(true);
      }
      if (rb.angularVelocityChange_ != zero) {
        body.setAngularVelocity(body.getAngularVelocity() + ToBt(rb.angularVelocityChange_));
        body.activate(true);
      }
      // Frozen axes do not move at all.
      body.setLinearVelocity(body.getLinearVelocity() * linearFactor);
      body.setAngularVelocity(body.getAngularVelocity() * angularFactor);
      if (rb.wakeRequested_) body.activate(true);
    }
    rb.force_ = rb.impulse_ = rb.torque_ = rb.angularImpulse_ = rb.angularVelocityChange_ = Vector3(0);
    rb.wakeRequested_ = false;
  }

  void SyncAll(bool forStep, float dt) {
    staticMoved = false;
    for (size_t i = 0; i < colliders.size(); ++i) SyncCollider(*colliders[i]);
    for (auto& b : bodies) SyncBody(*b, forStep, dt);
    // Bodies resting on something that moved must notice.
    if (staticMoved || wakeAll)
      for (auto& b : bodies)
        if (!b->kinematic) b->body->activate(true);
    wakeAll = false;
  }

  void WriteBack() {
    for (auto& bp : bodies) {
      PhysicsBodyRecord& b = *bp;
      Rigidbody& rb = *b.rb;
      Transform& t = rb.transform();
      if (b.kinematic) {
        if (!b.writeBack) continue;
        const btTransform& tr = b.body->getWorldTransform();
        t.SetPositionAndRotation(FromBt(tr.getOrigin()), FromBt(tr.getRotation()));
      } else {
        // A body that fell asleep has stopped: its velocity reads zero from then on.
        rb.velocity = b.lastVelocity = FromBt(b.body->getLinearVelocity());
        rb.angularVelocity = b.lastAngularVelocity = FromBt(b.body->getAngularVelocity());
        if (!b.body->isActive()) continue;
        const btTransform& tr = b.body->getWorldTransform();
        const Vector3 p = FromBt(tr.getOrigin());
        const Quaternion q = FromBt(tr.getRotation());
        // A body that did not move leaves its transform alone (no round-off creeping in
        // through a parent's matrix).
        if (!SamePose(p, q, b.stepStartPosition, b.stepStartRotation, 1e-7f)) t.SetPositionAndRotation(p, q);
      }
      b.lastPosition = t.position();
      b.lastRotation = t.rotation();
      b.writeBack = false;
    }
  }

  static Collider* ColliderOf(const PhysicsObjectTag& tag, int childIndex) {
    if (tag.collider) return tag.collider->collider;
    if (!tag.body) return nullptr;
    const auto& solids = tag.body->solids;
    if (childIndex >= 0 && childIndex < static_cast<int>(solids.size())) return solids[childIndex]->collider;
    return solids.size() == 1 ? solids.front()->collider : nullptr;
  }

  // Compares the trigger overlaps Bullet found in this step with the last ones.
  void UpdateOverlaps() {
    std::map<std::pair<int, int>, PhysicsTriggerEvent> now;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      auto* t0 = static_cast<PhysicsObjectTag*>(m->getBody0()->getUserPointer());
      auto* t1 = static_cast<PhysicsObjectTag*>(m->getBody1()->getUserPointer());
      if (!t0 || !t1 || (!t0->trigger && !t1->trigger)) continue;
      for (int j = 0; j < m->getNumContacts(); ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        if (pt.getDistance() > 0) continue;
        Collider* c0 = ColliderOf(*t0, pt.m_index0);
        Collider* c1 = ColliderOf(*t1, pt.m_index1);
        if (!c0 || !c1 || c0 == c1) break;
        if (c0->GetInstanceID() > c1->GetInstanceID()) std::swap(c0, c1);
        now.emplace(std::make_pair(c0->GetInstanceID(), c1->GetInstanceID()), PhysicsTriggerEvent{c0, c1, true});
        break;
      }
    }
    for (const auto& [key, ev] : overlaps)
      if (!now.contains(key)) pending.push_back(PhysicsTriggerEvent{ev.a, ev.b, false});
    for (const auto& [key, ev] : now)
      if (!overlaps.contains(key)) pending.push_back(ev);
    overlaps = std::move(now);
  }

  // Ends every overlap of a collider that leaves the world; the exits wait in `pending`.
  void EndOverlapsOf(int id) {
    for (auto it = overlaps.begin(); it != overlaps.end();) {
      if (it->first.first == id || it->first.second == id) {
        pending.push_back(PhysicsTriggerEvent{it->second.a, it->second.b, false});
        it = overlaps.erase(it);
      } else {
        ++it;
      }
    }
  }

  static void Deliver(Collider& side, const ObjectRef<Collider>& otherRef, bool enter) {
    // The collider's object hears it, and the body's object when the collider is a part of it.
    std::vector<GameObject*> objects{&side.gameObject()};
    if (Rigidbody* rb = PhysicsWorld::AttachedBody(side); rb && &rb->gameObject() != &side.gameObject())
      objects.push_back(&rb->gameObject());
    std::vector<ObjectRef<Component>> receivers;
    for (GameObject* go : objects)
      for (const auto& c : go->components())
        if (c->isActiveAndEnabled() && !c->IsDestroying()) receivers.emplace_back(c.get());
    for (const auto& ref : receivers) {
      Component* c = ref.Get();
      Collider* other = otherRef.Get();
      if (!c || !other || !c->isActiveAndEnabled() || c->IsDestroying()) continue;
      enter ? c->OnTriggerEnter(*other) : c->OnTriggerExit(*other);
    }
  }

  static void Dispatch(const PhysicsTriggerEvent& ev) {
    Collider* a = ev.a.Get();
    Collider* b = ev.b.Get();
    if (!a || !b) return;
    // The trigger's side hears first (the lower id when both are triggers).
    const bool aFirst = a->isTrigger || !b->isTrigger;
    const ObjectRef<Collider>& first = aFirst ? ev.a : ev.b;
    const ObjectRef<Collider>& second = aFirst ? ev.b : ev.a;
    if (Collider* c = first.Get()) Deliver(*c, second, ev.enter);
    if (Collider* c = second.Get()) Deliver(*c, first, ev.enter);
  }

  void DispatchPending() {
    if (dispatching) return;
    dispatching = true;
    for (dispatchIndex = 0; dispatchIndex < pending.size(); ++dispatchIndex) {
      const PhysicsTriggerEvent ev = pending[dispatchIndex];
      Dispatch(ev);
    }
    pending.clear();
    dispatchIndex = 0;
    dispatching = false;
  }

  std::vector<PhysicsTriggerEvent> TakePendingOf(int id) {
    std::vector<PhysicsTriggerEvent> mine;
    const size_t from = dispatching ? dispatchIndex + 1 : 0;
    if (from >= pending.size()) return mine;
    auto it = std::stable_partition(pending.begin() + static_cast<std::ptrdiff_t>(from), pending.end(),
                                    [id](const PhysicsTriggerEvent& e) { return e.a.id() != id && e.b.id() != id; });
    mine.assign(it, pending.end());
    pending.erase(it, pending.end());
    return mine;
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<PhysicsWorldImpl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Open() {
  Close();
  g_world = new PhysicsWorld();
  if (Engine::Exists())
    g_world->hookToken_ = Engine::Current().AddPhaseHook(FramePhase::Physics, [] {
      if (g_world) g_world->Step(Time::fixedDeltaTime());
    });
}

void PhysicsWorld::Close() {
  if (!g_world) return;
  if (g_world->hookToken_ && Engine::Exists()) Engine::Current().RemovePhaseHook(g_world->hookToken_);
  delete g_world;
  g_world = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return g_world; }

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.record_) return;
  auto rec = std::make_unique<PhysicsColliderRecord>();
  rec->collider = &collider;
  rec->id = collider.GetInstanceID();
  rec->order = impl_->nextOrder++;
  collider.record_ = rec.get();
  impl_->colliders.push_back(std::move(rec));
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  PhysicsColliderRecord* rec = collider.record_;
  if (!rec) return;
  impl_->EndOverlapsOf(rec->id);
  impl_->Unplace(*rec);
  collider.record_ = nullptr;
  std::erase_if(impl_->colliders, [rec](const auto& p) { return p.get() == rec; });
}

void PhysicsWorld::FlushExitsOf(Collider& collider) {
  std::vector<PhysicsTriggerEvent> mine = impl_->TakePendingOf(collider.GetInstanceID());
  for (const PhysicsTriggerEvent& ev : mine) PhysicsWorldImpl::Dispatch(ev);
}

void PhysicsWorld::ForgetCollider(Collider& collider) {
  const int id = collider.GetInstanceID();
  if (PhysicsColliderRecord* rec = collider.record_) {
    impl_->Unplace(*rec);
    collider.record_ = nullptr;
    std::erase_if(impl_->colliders, [rec](const auto& p) { return p.get() == rec; });
  }
  std::erase_if(impl_->overlaps, [id](const auto& kv) { return kv.first.first == id || kv.first.second == id; });
  impl_->TakePendingOf(id);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (rb.record_) return;
  auto rec = std::make_unique<PhysicsBodyRecord>();
  rec->rb = &rb;
  rec->id = rb.GetInstanceID();
  rec->kinematic = rb.isKinematic;
  rec->mass = std::max(rb.mass, 1e-7f);
  rec->lastUseGravity = rb.useGravity;
  rec->lastVelocity = rb.velocity;
  rec->lastAngularVelocity = rb.angularVelocity;
  btRigidBody::btRigidBodyConstructionInfo info(rec->mass, nullptr, &rec->empty);
  rec->body = std::make_unique<btRigidBody>(info);
  rec->body->setWorldTransform(ToBt(rb.transform().position(), rb.transform().rotation()));
  rec->body->setInterpolationWorldTransform(rec->body->getWorldTransform());
  rec->body->setFlags(rec->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rec->body->setSleepingThresholds(0.1f, 0.1f);
  rec->body->setLinearVelocity(ToBt(rb.velocity));
  rec->body->setAngularVelocity(ToBt(rb.angularVelocity));
  rec->tag = PhysicsObjectTag{rec.get(), nullptr, false};
  rec->body->setUserPointer(&rec->tag);
  rb.record_ = rec.get();
  impl_->bodies.push_back(std::move(rec));
  ++impl_->bodyGeneration;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  PhysicsBodyRecord* rec = rb.record_;
  if (!rec) return;
  if (rec->inWorld) impl_->world.removeRigidBody(rec->body.get());
  rec->inWorld = false;
  impl_->wakeAll = true;
  // Its colliders become static (or ride on another body) at the next step.
  for (PhysicsColliderRecord* t : std::vector<PhysicsColliderRecord*>(rec->triggers)) impl_->Unplace(*t);
  for (PhysicsColliderRecord* s : std::vector<PhysicsColliderRecord*>(rec->solids)) {
    s->owner = nullptr;
    s->placed = false;
  }
  rec->compound.reset();
  for (PhysicsColliderRecord* s : rec->solids) s->btShape.reset();
  rec->solids.clear();
  rb.record_ = nullptr;
  std::erase_if(impl_->bodies, [rec](const auto& p) { return p.get() == rec; });
  ++impl_->bodyGeneration;
}

bool PhysicsWorld::IsSleeping(const Rigidbody& rb) const {
  return rb.record_ && rb.record_->inWorld && !rb.record_->body->isActive();
}

Rigidbody* PhysicsWorld::AttachedBody(const Collider& collider) {
  for (const GameObject* go = &collider.gameObject(); go; go = go->ParentObject())
    for (const auto& comp : go->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->record_) return rb;
  return nullptr;
}

void PhysicsWorld::Step(float dt) {
  if (!(dt > 0)) return;
  impl_->SyncAll(true, dt);
  impl_->world.stepSimulation(dt, 0, dt);
  impl_->WriteBack();
  impl_->UpdateOverlaps();
  impl_->DispatchPending();
}

void PhysicsWorld::SyncTransforms() {
  impl_->SyncAll(false, 0);
  impl_->world.updateAabbs();
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                              bool hitTriggers, std::vector<RaycastHit>& out) {
  out.clear();
  SyncTransforms();
  // An endless ray stops where the world's bounds end.
  btVector3 lo, hi;
  impl_->broadphase.getBroadphaseAabb(lo, hi);
  const Vector3 boxLo = FromBt(lo) - Vector3(1), boxHi = FromBt(hi) + Vector3(1);
  float tFar = 0;
  for (int i = 0; i < 3; ++i) {
    const float d = direction[i];
    const float far = std::abs(d) < 1e-12f ? std::numeric_limits<float>::infinity()
                                           : std::max((boxLo[i] - origin[i]) / d, (boxHi[i] - origin[i]) / d);
    tFar = i == 0 ? far : std::min(tFar, far);
  }
  const float length = std::min(maxDistance, tFar);
  if (!(length > 0)) return;
  CandidateCallback candidates;
  impl_->world.rayTest(ToBt(origin), ToBt(origin + direction * length), candidates);

  auto test = [&](Collider* c) {
    if (!c || (!hitTriggers && c->isTrigger)) return;
    const int layer = c->gameObject().layer();
    if (layer < 0 || layer > 31 || !((static_cast<unsigned>(layerMask) >> layer) & 1u)) return;
    float distance = 0;
    Vector3 normal;
    if (!c->WorldShape().Raycast(origin, direction, length, distance, normal)) return;
    out.push_back(RaycastHit{origin + direction * distance, normal, distance, c});
  };
  for (PhysicsObjectTag* tag : candidates.tags) {
    if (tag->collider) {
      test(tag->collider->collider);
    } else if (tag->body) {
      for (PhysicsColliderRecord* s : tag->body->solids) test(s->collider);
    }
  }
  std::ranges::stable_sort(out, [](const RaycastHit& x, const RaycastHit& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.collider->GetInstanceID() < y.collider->GetInstanceID();
  });
}

}  // namespace engine
