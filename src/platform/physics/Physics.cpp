/*
 * Static front for ray queries and the global physics settings: arguments are checked and
 * normalised here, and the current PhysicsWorld does the work. Both single-hit casts go through
 * RaycastAll and keep the first of its sorted hits, so they cost as much as a full cast.
 */
#include "platform/physics/Physics.h"

#include <cmath>

#include "platform/physics/PhysicsWorld.h"

namespace engine {

Vector3 Physics::gravity{0, -9.81f, 0};
bool Physics::queriesHitTriggers = true;

void Physics::ResetSettings() {
  gravity = Vector3(0, -9.81f, 0);
  queriesHitTriggers = true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask) {
  std::vector<RaycastHit> hits;
  PhysicsWorld* world = PhysicsWorld::Current();
  const float len = glm::length(direction);
  // The negated comparisons refuse NaN as well as zero, and a zero direction would divide by zero
  // below. An infinite maxDistance passes; the world cuts it down.
  if (!world || !(len > 0) || !std::isfinite(len) || !(maxDistance > 0)) return hits;
  world->RaycastAll(origin, direction / len, maxDistance, layerMask, queriesHitTriggers, hits);
  return hits;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
  std::vector<RaycastHit> hits = RaycastAll(origin, direction, maxDistance, layerMask);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask);
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->SyncTransforms();
}

}  // namespace engine
