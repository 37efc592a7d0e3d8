/*
 * Answers a ray cast in stages: moved transforms are synced, the ray is cut to the world's bounds,
 * Bullet's broadphase gathers object tags, and the colliders behind those tags are filtered and
 * tested. The hits are then sorted into a repeatable order.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldInternal.h"

// Ray casts: Bullet finds the candidates, each collider's own shape gives the exact hit.
namespace engine {

using namespace physics_detail;

namespace {

// Collects the objects whose bounds a ray crosses; the exact test is ours.
struct CandidateCallback : btCollisionWorld::RayResultCallback {
  std::vector<PhysicsObjectTag*> tags;
  // Notes the tag and answers false, which keeps Bullet from running its own shape test on the
  // object.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (auto* tag = static_cast<PhysicsObjectTag*>(object->getUserPointer()))
      const_cast<CandidateCallback*>(this)->tags.push_back(tag);
    return false;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override { return 1; }
};

}  // namespace

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                              bool hitTriggers, std::vector<RaycastHit>& out) {
  out.clear();
  SyncTransforms();
  // An endless ray stops where the world's bounds end.
  btVector3 lo, hi;
  impl_->broadphase.getBroadphaseAabb(lo, hi);
  const Vector3 boxLo = FromBt(lo) - Vector3(1), boxHi = FromBt(hi) + Vector3(1);
  float tFar = 0;
  // Takes the nearest exit over the three axes. With padded bounds of -11 to 11, origin 0 and d =
  // 0.5, an axis is left at 22; an axis the ray hardly moves along sets no limit.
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
    // A layer outside 0 to 31 has no bit in the mask and is refused. The default mask has bit 2
    // clear, so layer 2 is skipped.
    if (layer < 0 || layer > 31 || !((static_cast<unsigned>(layerMask) >> layer) & 1u)) return;
    float distance = 0;
    Vector3 normal;
    if (!c->WorldShape().Raycast(origin, direction, length, distance, normal)) return;
    out.push_back(RaycastHit{origin + direction * distance, normal, distance, c});
  };
  for (PhysicsObjectTag* tag : candidates.tags) {
    // A standalone collider, riding triggers included, has its own tag. A body's tag has no
    // collider, so its solids are tested one by one and one body can give several hits.
    if (tag->collider) {
      test(tag->collider->collider);
    } else if (tag->body) {
      for (PhysicsColliderRecord* s : tag->body->solids) test(s->collider);
    }
  }
  // Equal distances fall back to the instance id, so the order does not depend on Bullet's.
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit& x, const RaycastHit& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.collider->GetInstanceID() < y.collider->GetInstanceID();
  });
}

}  // namespace engine
