/*
 * Turns Bullet's contact manifolds into enter and exit calls on components. UpdateOverlaps
 * compares the touching pairs of a step with `overlaps` and queues the differences in `pending`;
 * EndOverlapsOf queues exits for a single collider. DispatchPending drains that queue through
 * Dispatch and Deliver, so hooks run apart from the walk over the manifolds. FlushExitsOf pulls
 * one collider's events out of the queue early, even in the middle of a drain.
 */
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/ObjectRef.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/physics/Rigidbody.h"

// Trigger overlaps: which pairs Bullet looks at, the overlaps that began or ended in a step and
// the enter and exit hooks they call.
namespace engine {
namespace {

// Kinematic bodies and triggers do not count, so two solids pair only when at least one of them
// can be pushed.
bool IsDynamic(const PhysicsObjectTag& t) { return t.body && !t.body->kinematic && !t.trigger; }

}  // namespace

bool PhysicsPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
  auto* t0 = static_cast<PhysicsObjectTag*>(o0->getUserPointer());
  auto* t1 = static_cast<PhysicsObjectTag*>(o1->getUserPointer());
  if (!t0 || !t1) return false;
  // Both sides must accept each other: group 1 with mask 2 meets group 2 with mask 1, but not
  // group 2 with mask 4, since 1 & 4 is 0.
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  if (t0->body && t0->body == t1->body) return false;
  // A trigger needs a body on either side, and a kinematic one is enough; two bodiless objects
  // report nothing.
  if (t0->trigger || t1->trigger) return t0->body || t1->body;
  return IsDynamic(*t0) || IsDynamic(*t1);
}

// A tag without its own collider stands for a body's solids, and the contact's child index picks
// one. With three solids, index 2 gives the last and -1 gives null; with a single solid any index
// gives that one.
Collider* PhysicsWorldImpl::ColliderOf(const PhysicsObjectTag& tag, int childIndex) {
  if (tag.collider) return tag.collider->collider;
  if (!tag.body) return nullptr;
  const auto& solids = tag.body->solids;
  if (childIndex >= 0 && childIndex < static_cast<int>(solids.size())) return solids[childIndex]->collider;
  return solids.size() == 1 ? solids.front()->collider : nullptr;
}

// Compares the trigger overlaps Bullet found in this step with the last ones.
void PhysicsWorldImpl::UpdateOverlaps() {
  auto& now = overlapScratch;
  now.clear();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    auto* t0 = static_cast<PhysicsObjectTag*>(m->getBody0()->getUserPointer());
    auto* t1 = static_cast<PhysicsObjectTag*>(m->getBody1()->getUserPointer());
    if (!t0 || !t1 || (!t0->trigger && !t1->trigger)) continue;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      // A manifold also keeps points that are near but still apart; those have a positive
      // distance.
      if (pt.getDistance() > 0) continue;
      Collider* c0 = ColliderOf(*t0, pt.m_index0);
      Collider* c1 = ColliderOf(*t1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) break;
      // The lower id goes first, so ids 7 and 3 give the key (3, 7) whichever way round Bullet
      // holds the pair.
      if (c0->GetInstanceID() > c1->GetInstanceID()) std::swap(c0, c1);
      now.emplace_back(std::make_pair(c0->GetInstanceID(), c1->GetInstanceID()), PhysicsTriggerEvent{c0, c1, true});
      break;
    }
  }
  // By pair, once each (a pair of compound bodies may meet in several manifolds).
  const auto byKey = [](const auto& x, const auto& y) { return x.first < y.first; };
  // The order serves three uses: unique drops only neighbours, inNow searches by halves, and
  // enters are queued in this order.
  std::sort(now.begin(), now.end(), byKey);
  now.erase(std::unique(now.begin(), now.end(), [](const auto& x, const auto& y) { return x.first == y.first; }), now.end());
  const auto inNow = [&now, &byKey](const std::pair<int, int>& key) {
    return std::binary_search(now.begin(), now.end(), std::make_pair(key, PhysicsTriggerEvent{}), byKey);
  };
  // Exits first, then enters, each in pair order.
  for (auto it = overlaps.begin(); it != overlaps.end();) {
    // With (1,2) and (1,5) in `overlaps` and (1,5) and (3,4) in `now`, (1,2) exits, (3,4) enters
    // and (1,5) stays silent.
    if (inNow(it->first)) {
      ++it;
      continue;
    }
    pending.push_back(PhysicsTriggerEvent{it->second.a, it->second.b, false});
    it = overlaps.erase(it);
  }
  for (const auto& [key, ev] : now) {
    if (overlaps.contains(key)) continue;
    pending.push_back(ev);
    overlaps.emplace(key, ev);
  }
}

// Ends every overlap of a collider that leaves the world; the exits wait in `pending`.
void PhysicsWorldImpl::EndOverlapsOf(int id) {
  for (auto it = overlaps.begin(); it != overlaps.end();) {
    // The id may be either half of the key. Erasing the pair here also keeps the next
    // UpdateOverlaps from queueing a second exit.
    if (it->first.first == id || it->first.second == id) {
      pending.push_back(PhysicsTriggerEvent{it->second.a, it->second.b, false});
      it = overlaps.erase(it);
    } else {
      ++it;
    }
  }
}

// Gathers the receivers as refs before calling any, because a hook may destroy, disable or add
// components. Each ref and the other collider are looked up again before every call; components
// added meanwhile miss this event.
void PhysicsWorldImpl::Deliver(Collider& side, const ObjectRef<Collider>& otherRef, bool enter) {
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

void PhysicsWorldImpl::Dispatch(const PhysicsTriggerEvent& ev) {
  Collider* a = ev.a.Get();
  Collider* b = ev.b.Get();
  if (!a || !b) return;
  // The trigger's side hears first (the lower id when both are triggers).
  const bool aFirst = a->isTrigger || !b->isTrigger;
  // Refs rather than the pointers above: the first side's hooks may destroy the second collider,
  // so it is resolved again before its turn.
  const ObjectRef<Collider>& first = aFirst ? ev.a : ev.b;
  const ObjectRef<Collider>& second = aFirst ? ev.b : ev.a;
  if (Collider* c = first.Get()) Deliver(*c, second, ev.enter);
  if (Collider* c = second.Get()) Deliver(*c, first, ev.enter);
}

void PhysicsWorldImpl::DispatchPending() {
  // A hook that gets back here returns at once; the outer loop reaches whatever was queued
  // meanwhile.
  if (dispatching) return;
  dispatching = true;
  // Goes by index and rereads the size, since hooks may append to `pending`. The index is a member
  // so that TakePendingOf can tell which events are still to come.
  for (dispatchIndex = 0; dispatchIndex < pending.size(); ++dispatchIndex) {
    // A copy, because an append may reallocate the vector under a reference.
    const PhysicsTriggerEvent ev = pending[dispatchIndex];
    Dispatch(ev);
  }
  pending.clear();
  dispatchIndex = 0;
  dispatching = false;
}

std::vector<PhysicsTriggerEvent> PhysicsWorldImpl::TakePendingOf(int id) {
  std::vector<PhysicsTriggerEvent> mine;
  // Events up to dispatchIndex are done or running and must keep their places, or the loop would
  // skip some: at index 2 the search starts at 3.
  const size_t from = dispatching ? dispatchIndex + 1 : 0;
  if (from >= pending.size()) return mine;
  // Stable, so both groups keep their queue order: for id 1, (1,2) (3,4) (1,5) becomes (3,4) (1,2)
  // (1,5), and the last two are taken.
  auto it = std::stable_partition(pending.begin() + static_cast<std::ptrdiff_t>(from), pending.end(),
                                  [id](const PhysicsTriggerEvent& e) { return e.a.id() != id && e.b.id() != id; });
  mine.assign(it, pending.end());
  pending.erase(it, pending.end());
  return mine;
}
// Delivers the collider's waiting enters as well as its exits. They leave the queue first, so
// DispatchPending cannot deliver them again, and going straight to Dispatch works inside a hook
// too.
void PhysicsWorld::FlushExitsOf(Collider& collider) {
  std::vector<PhysicsTriggerEvent> mine = impl_->TakePendingOf(collider.GetInstanceID());
  for (const PhysicsTriggerEvent& ev : mine) PhysicsWorldImpl::Dispatch(ev);
}

}  // namespace engine
