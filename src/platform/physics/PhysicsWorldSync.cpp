/*
 * Carries component state into Bullet before a step or a query, and simulated poses and velocities
 * back after a step. SyncAll takes colliders first, because placing, moving or dropping a part
 * marks its body's record, and SyncBody then rebuilds or refreshes the marked bodies. For a step
 * SyncBody also hands over velocities, forces and move requests. WriteBack stores the results both
 * in the components and in the records' last values, and the next sync compares the two to tell a
 * change made by the game from the simulation's own output.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"

// Colliders and bodies into Bullet before a step or a query, and the bodies' poses back after it.
namespace engine {

using namespace physics_detail;

namespace {

// The distance is compared squared, which saves a root. The absolute value is there because q and
// -q are the same rotation.
bool SamePose(const Vector3& p, const Quaternion& q, const Vector3& p0, const Quaternion& q0, float tolerance) {
  const Vector3 d = p - p0;
  if (glm::dot(d, d) > tolerance * tolerance) return false;
  return std::abs(glm::dot(q, q0)) >= 1.0f - tolerance * tolerance;
}

// Leaves the pose out, since a moved collider keeps its Bullet shape. The tolerance is relative
// above 1 and absolute below: 0.002 for a size of 200, 0.00001 for 0.5.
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
    case ColliderShape::Kind::Mesh:
      return a.mesh == b.mesh && a.meshVersion == b.meshVersion && close(a.meshScale.x, b.meshScale.x) && close(a.meshScale.y, b.meshScale.y) &&
             close(a.meshScale.z, b.meshScale.z);
  }
  return false;
}

// A static triangle mesh that owns its triangles (Bullet's shape only points at them).
struct OwnedMeshShape : btBvhTriangleMeshShape {
  // The base class is built before data, so it takes the raw pointer first; moving the unique_ptr
  // afterwards does not change the address it points to.
  explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> triangles)
      : btBvhTriangleMeshShape(triangles.get(), true), data(std::move(triangles)) {}
  std::unique_ptr<btTriangleMesh> data;
};

// The scale is multiplied into the vertices, so a new scale needs a new shape. Triangles with an
// index outside the vertex list are skipped, and so are leftover indices: seven of them give two
// triangles.
std::unique_ptr<btCollisionShape> MakeMeshShape(const ColliderShape& s) {
  auto triangles = std::make_unique<btTriangleMesh>(true, false);
  if (s.mesh) {
    const std::vector<Vector3>& v = s.mesh->vertices();
    const std::vector<int>& tri = s.mesh->triangles();
    const int n = static_cast<int>(v.size());
    for (size_t k = 0; k + 2 < tri.size(); k += 3) {
      const int i0 = tri[k], i1 = tri[k + 1], i2 = tri[k + 2];
      if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) continue;
      const Vector3 a = v[i0] * s.meshScale, b = v[i1] * s.meshScale, c = v[i2] * s.meshScale;
      if (glm::length(glm::cross(b - a, c - a)) < 1e-10f) continue;  // no area: nothing to touch
      triangles->addTriangle(ToBt(a), ToBt(b), ToBt(c), false);
    }
  }
  // Bullet cannot build a tree over no triangles.
  if (triangles->getNumTriangles() == 0) return std::make_unique<btEmptyShape>();
  return std::make_unique<OwnedMeshShape>(std::move(triangles));
}

// Sizes are raised to at least kTiny, so a collider scaled to zero still gets a valid shape.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
  constexpr float kTiny = 1e-3f;
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      // With a smallest half extent of 0.02 the margin becomes 0.01 instead of 0.04.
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
      // Bullet wants the length between the centres of the caps, not the full height: height 2
      // with radius 0.5 gives 1. A height below twice the radius gives 0, which is a ball.
      const float cylinder = std::max(s.height - 2 * r, 0.0f);
      if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ColliderShape::Kind::Mesh:
      return MakeMeshShape(s);
  }
  return std::make_unique<btSphereShape>(kTiny);
}

// Bullet's damping scales velocity by (1 - d)^dt; this gives 1 / (1 + drag * dt) per step.
float DampingFor(float drag, float dt) {
  // With drag 1 and dt 0.02 the result is 1 - 1.02^-50, about 0.63, and Bullet's (1 - 0.63)^0.02
  // comes back to 1 / 1.02. The negated tests also turn NaN away, and a zero dt is not divided by.
  if (!(drag > 0) || !(dt > 0)) return 0;
  return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

// The owner of a collider is looked up again only when bodies come or go or the chain of
// its object's ancestors changed.
PhysicsBodyRecord* PhysicsWorldImpl::OwnerOf(PhysicsColliderRecord& rec) {
  bool same = rec.ownerGeneration == bodyGeneration;
  size_t depth = 0;
  for (const Transform* t = rec.collider->transform().parent(); same && t; t = t->parent(), ++depth)
    same = depth < rec.ancestors.size() && rec.ancestors[depth] == t;
  // The depth check catches a chain that became shorter: with A and B stored and just A left, the
  // loop finds no mismatch but ends at depth 1, not 2.
  if (same && depth == rec.ancestors.size()) return rec.cachedOwner;
  rec.ancestors.clear();
  for (const Transform* t = rec.collider->transform().parent(); t; t = t->parent()) rec.ancestors.push_back(t);
  rec.cachedOwner = FindOwner(*rec.collider);
  rec.ownerGeneration = bodyGeneration;
  return rec.cachedOwner;
}

// Starts at the collider's own object and goes up, so the nearest registered body wins. A
// Rigidbody without a record is passed over; null means the collider is static.
PhysicsBodyRecord* PhysicsWorldImpl::FindOwner(const Collider& c) const {
  for (const GameObject* go = &c.gameObject(); go; go = go->ParentObject())
    for (const auto& comp : go->components())
      if (auto* rb = ObjectCast<Rigidbody>(comp.get()); rb && rb->record_) return rb->record_;
  return nullptr;
}

// Takes a collider out of the world (and out of its body's compound).
void PhysicsWorldImpl::Unplace(PhysicsColliderRecord& rec) {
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
      // Has to run while btShape is alive, because the child is found by its pointer.
      if (owner->compound) owner->compound->removeChildShape(rec.btShape.get());
      if (owner->body->getCollisionShape() == rec.btShape.get()) {
        // It was the body's whole shape: the body leaves until it is built again.
        if (owner->inWorld) world.removeRigidBody(owner->body.get());
        owner->inWorld = false;
        // The body must not keep a pointer to the shape that is freed below.
        owner->body->setCollisionShape(&owner->empty);
      }
      std::erase(owner->solids, &rec);
      // Bullet fills the gap with the last child, so child indices no longer match solids until
      // RebuildBody makes a new compound.
      owner->dirty = true;
    }
  }
  // Freed last, once the object, the compound and the body have let go of it.
  rec.btShape.reset();
  rec.owner = nullptr;
  rec.placed = false;
}

// Expects an unplaced record whose shape and relative pose are already up to date. A solid on a
// body just joins the body's list here and reaches Bullet in RebuildBody; a trigger or a static
// collider gets a collision object of its own.
void PhysicsWorldImpl::Place(PhysicsColliderRecord& rec, PhysicsBodyRecord* owner, bool trigger) {
  rec.btShape = MakeShape(rec.shape);
  rec.owner = owner;
  rec.trigger = trigger;
  rec.placed = true;
  rec.tag = PhysicsObjectTag{owner, &rec, trigger};
  if (owner && !trigger) {
    // Keeps solids sorted by registration: order 3 goes between 1 and 4. A part's index in this
    // list is also its child index in the compound, which SyncCollider relies on.
    auto it = std::find_if(owner->solids.begin(), owner->solids.end(),
                           [&](PhysicsColliderRecord* r) { return r->order > rec.order; });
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
    // Uses the pose the body has now; SyncBody sets it again later in the same sync, once the body
    // itself has been moved.
    rec.object->setWorldTransform(owner->body->getWorldTransform() * ToBt(rec.relPosition, rec.relRotation));
  } else {
    rec.object->setWorldTransform(ToBt(rec.shape.position, rec.shape.rotation));
  }
  world.addCollisionObject(rec.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

// Chooses between building the Bullet shape again and just moving it. A rebuild follows a first
// placement, a new owner, a switch between solid and trigger, or new dimensions; any other change
// is a matter of pose.
void PhysicsWorldImpl::SyncCollider(PhysicsColliderRecord& rec) {
  Collider& c = *rec.collider;
  PhysicsBodyRecord* owner = c.staticOnly() ? nullptr : OwnerOf(rec);
  const ColliderShape s = c.WorldShape();
  const bool trigger = c.isTrigger;
  Vector3 relPos{0, 0, 0};
  Quaternion relRot{1, 0, 0, 0};
  if (owner) {
    const Transform& bt = owner->rb->transform();
    // The conjugate of a unit quaternion is its inverse. For an unrotated body at (0, 1, 0) and a
    // collider at (0, 3, 0), relPos is (0, 2, 0).
    const Quaternion inv = glm::conjugate(bt.rotation());
    relRot = glm::normalize(inv * s.rotation);
    relPos = inv * (s.position - bt.position());
  }
  const bool rebuild = !rec.placed || owner != rec.owner || trigger != rec.trigger || !SameDims(s, rec.shape);
  if (rebuild) {
    // Unplace needs the old owner and trigger flag to undo the placement, while Place reads the
    // new shape and pose, so the record is updated between the two.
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
        // The index is valid because the body is not dirty. The false in the call below puts off
        // the compound's bounds, which SyncBody recalculates once for all moved parts through
        // aabbDirty.
        const auto it = std::find(owner->solids.begin(), owner->solids.end(), &rec);
        owner->compound->updateChildTransform(static_cast<int>(it - owner->solids.begin()), ToBt(relPos, relRot),
                                              false);
        owner->aabbDirty = true;
      } else if (!trigger) {
        // Without a compound the part may be the body's whole shape, which has no offset of its
        // own, so the body is rebuilt around the new pose.
        owner->dirty = true;
      }
    }
  } else if (!SamePose(s.position, s.rotation, rec.shape.position, rec.shape.rotation, 1e-6f)) {
    // The world is set not to refresh the bounds of inactive objects, so a moved static collider
    // needs its own update below to be found at its new place.
    rec.object->setWorldTransform(ToBt(s.position, s.rotation));
    world.updateSingleAabb(rec.object.get());
    staticMoved = true;
  }
  rec.shape = s;
}

// Gives the body the shape and mass that its solids and settings now call for. It leaves the world
// first, since addRigidBody sets the collision filter and enters the bounds of the shape the body
// has at that moment.
void PhysicsWorldImpl::RebuildBody(PhysicsBodyRecord& b) {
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
    // Zero mass makes Bullet mark the body static. The flags read beforehand are written over that
    // on the next line, so the body ends up kinematic and not static.
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // Stands for a body without solids, which has no shape to calculate from; a zero inertia would
    // keep it from turning at all.
    btVector3 inertia(b.mass * 0.1f, b.mass * 0.1f, b.mass * 0.1f);
    if (!b.solids.empty()) shape->calculateLocalInertia(b.mass, inertia);
    body.setMassProps(b.mass, inertia);
    body.setCollisionFlags(flags);
    // A fast body sweeps a ball a little smaller than itself, so it does not pass through
    // thin colliders between two steps.
    if (single) {
      // For a cube of side 1 the sweep starts once a step moves the body more than 0.5, with a
      // ball of radius 0.4.
      btVector3 lo, hi;
      shape->getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 size = hi - lo;
      const float smallest = static_cast<float>(std::min({size.x(), size.y(), size.z()}));
      body.setCcdMotionThreshold(smallest * 0.5f);
      body.setCcdSweptSphereRadius(smallest * 0.4f);
    }
    // Forced because Bullet's plain setter does not leave DISABLE_DEACTIVATION, which a body that
    // was kinematic still carries.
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

// Runs for queries as well as for steps. A query takes over shapes and poses; move requests,
// forces and changed velocities stay on the component until a step uses them up.
void PhysicsWorldImpl::SyncBody(PhysicsBodyRecord& b, bool forStep, float dt) {
  Rigidbody& rb = *b.rb;
  // A mass that is not finite counts as 1, and zero or less as 1e-7, so a dynamic body does not
  // turn static in Bullet.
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
  // WriteBack stores the pose it left in the transform, so the simulation's own movement does not
  // count as a move here.
  bool moved = !b.hasPose || !SamePose(pos, rot, b.lastPosition, b.lastRotation, 1e-6f);
  if (forStep) {
    b.writeBack = false;
    // A request replaces its half of the pose, and the other half still comes from the transform.
    // writeBack is needed for kinematic bodies alone, because WriteBack handles dynamic ones
    // without it.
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
    // A first pose has nothing before it, so both are made equal and the placement produces no
    // push velocity.
    if (!b.hasPose) body.setInterpolationWorldTransform(body.getWorldTransform());
  } else if (moved) {
    // A teleport: the interpolation pose jumps along and the velocity stays as it was.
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
  // Read back from Bullet, so that WriteBack compares two poses that went through the same
  // conversion.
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
  // Zeroing rb.velocity makes it differ from lastVelocity, so for a dynamic body the check further
  // down passes the stop on to Bullet.
  if (rb.useGravity != b.lastUseGravity) {
    // Switched off while resting: it stays where it is instead of drifting off.
    if (!rb.useGravity && glm::length(rb.velocity) < 0.1f && rb.velocity == b.lastVelocity) rb.velocity = Vector3(0);
    body.activate(true);
    b.lastUseGravity = rb.useGravity;
  }
  body.setGravity(rb.useGravity ? ToBt(Physics::gravity) : btVector3(0, 0, 0));
  body.setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
  if (!b.kinematic) {
    // WriteBack gives both sides the same value, so an exact difference means the game set a new
    // velocity. Sending it without this test would wake a sleeping body at each step. It comes
    // before the impulses, which it would otherwise overwrite.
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
    // An impulse changes velocity at once, a force over the step: on a mass of 2, an impulse of 4
    // adds 2, while a force of 10 over 0.02 adds 0.1.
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
  // Cleared for kinematic bodies too, so that forces do not pile up and act when the body turns
  // dynamic.
  rb.force_ = rb.impulse_ = rb.torque_ = rb.angularImpulse_ = rb.angularVelocityChange_ = Vector3(0);
  rb.wakeRequested_ = false;
}

// staticMoved covers this run alone, while wakeAll may have been set by a removal since the last
// sync and is cleared after use. Either one wakes all dynamic bodies, wherever they are.
void PhysicsWorldImpl::SyncAll(bool forStep, float dt) {
  staticMoved = false;
  for (size_t i = 0; i < colliders.size(); ++i) SyncCollider(*colliders[i]);
  for (auto& b : bodies) SyncBody(*b, forStep, dt);
  // Bodies resting on something that moved must notice.
  if (staticMoved || wakeAll)
    for (auto& b : bodies)
      if (!b->kinematic) b->body->activate(true);
  wakeAll = false;
}

void PhysicsWorldImpl::WriteBack() {
  for (auto& bp : bodies) {
    PhysicsBodyRecord& b = *bp;
    Rigidbody& rb = *b.rb;
    Transform& t = rb.transform();
    if (b.kinematic) {
      // Without a move request the transform was the source of the pose, so there is nothing to
      // write.
      if (!b.writeBack) continue;
      const btTransform& tr = b.body->getWorldTransform();
      t.SetPositionAndRotation(FromBt(tr.getOrigin()), FromBt(tr.getRotation()));
    } else {
      // A body that fell asleep has stopped: its velocity reads zero from then on.
      rb.velocity = b.lastVelocity = FromBt(b.body->getLinearVelocity());
      rb.angularVelocity = b.lastAngularVelocity = FromBt(b.body->getAngularVelocity());
      // Tested after the velocities are copied, so a sleeping body still reports its velocity but
      // leaves its transform and last pose alone.
      if (!b.body->isActive()) continue;
      const btTransform& tr = b.body->getWorldTransform();
      const Vector3 p = FromBt(tr.getOrigin());
      const Quaternion q = FromBt(tr.getRotation());
      // A body that did not move leaves its transform alone (no round-off creeping in
      // through a parent's matrix).
      if (!SamePose(p, q, b.stepStartPosition, b.stepStartRotation, 1e-7f)) t.SetPositionAndRotation(p, q);
    }
    // Read from the transform instead of taken from Bullet, because going through a parent may
    // round the value; the next SyncBody then compares like with like.
    b.lastPosition = t.position();
    b.lastRotation = t.rotation();
    b.writeBack = false;
  }
}
// The dt of 0 goes unused, as SyncBody returns before its step part. Refreshing the bounds
// afterwards lets the broadphase see active bodies at their current poses.
void PhysicsWorld::SyncTransforms() {
  impl_->SyncAll(false, 0);
  impl_->world.updateAabbs();
}

}  // namespace engine
