/*
 * Keeps the single world instance and the records that tie components to Bullet objects.
 * Registering a component makes a record and a back pointer; colliders get their shapes, and
 * bodies join the Bullet world, at the next sync. Step then syncs, simulates once, writes poses
 * back, compares overlaps and dispatches pending hooks, each stage using what the one before left
 * behind. Removal clears the component's back pointer before the record is freed.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"

namespace engine {

using namespace physics_detail;

namespace {

PhysicsWorld* g_world = nullptr;

}  // namespace

PhysicsWorldImpl::PhysicsWorldImpl() {
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setForceUpdateAllAabbs(false);
  world.setGravity(btVector3(0, 0, 0));  // each body gets its own, see SyncBody
}

// Objects leave Bullet's world before the records that own them are destroyed, and the cleared
// back pointers tell a component that outlives the world that it has no record.
PhysicsWorldImpl::~PhysicsWorldImpl() {
  for (auto& c : colliders) {
    if (c->object) world.removeCollisionObject(c->object.get());
    c->collider->record_ = nullptr;
  }
  for (auto& b : bodies) {
    if (b->inWorld) world.removeRigidBody(b->body.get());
    b->rb->record_ = nullptr;
  }
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<PhysicsWorldImpl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

// Closing first means a second call replaces the world and its hook rather than adding another.
// The hook reads g_world when it runs, so it holds no pointer to a deleted world.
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

// Works without a record too, as after RemoveCollider: overlaps and pending events are matched by
// instance id and dropped undelivered.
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
  // Bullet takes a mass of zero to mean a static body, so zero or less becomes 1e-7.
  rec->mass = std::max(rb.mass, 1e-7f);
  rec->lastUseGravity = rb.useGravity;
  rec->lastVelocity = rb.velocity;
  rec->lastAngularVelocity = rb.angularVelocity;
  btRigidBody::btRigidBodyConstructionInfo info(rec->mass, nullptr, &rec->empty);
  rec->body = std::make_unique<btRigidBody>(info);
  rec->body->setWorldTransform(ToBt(rb.transform().position(), rb.transform().rotation()));
  rec->body->setInterpolationWorldTransform(rec->body->getWorldTransform());
  // Without this flag addRigidBody would replace the body's own gravity with the world's, which is
  // zero.
  rec->body->setFlags(rec->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rec->body->setSleepingThresholds(0.1f, 0.1f);
  rec->body->setLinearVelocity(ToBt(rb.velocity));
  rec->body->setAngularVelocity(ToBt(rb.angularVelocity));
  rec->tag = PhysicsObjectTag{rec.get(), nullptr, false};
  rec->body->setUserPointer(&rec->tag);
  rb.record_ = rec.get();
  impl_->bodies.push_back(std::move(rec));
  // Makes every cached owner stale, so OwnerOf searches again.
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
  // The compound goes as a whole, so its parts are not taken out one by one. With placed cleared,
  // the next SyncCollider places each again.
  for (PhysicsColliderRecord* s : std::vector<PhysicsColliderRecord*>(rec->solids)) {
    s->owner = nullptr;
    s->placed = false;
  }
  // The compound holds bare pointers to the child shapes, so it goes first.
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
      if (auto* rb = ObjectCast<Rigidbody>(comp.get()); rb && rb->record_) return rb;
  return nullptr;
}

void PhysicsWorld::Step(float dt) {
  if (!(dt > 0)) return;
  impl_->SyncAll(true, dt);
  // Zero substeps makes Bullet advance by dt in one go instead of saving up time for fixed
  // substeps.
  impl_->world.stepSimulation(dt, 0, dt);
  impl_->WriteBack();
  impl_->UpdateOverlaps();
  impl_->DispatchPending();
}

}  // namespace engine
