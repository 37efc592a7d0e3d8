// Physics: ray casts against the colliders of the world, and the world's gravity. Queries see
// the transforms as they are now (moved objects are brought up to date first). The layer mask
// filters by the layer of the collider's object; trigger colliders are hit too unless
// queriesHitTriggers is cleared.
#pragma once

#include <limits>
#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Physics {
 public:
  static constexpr int AllLayers = ~0;
  // Every layer but "Ignore Raycast" (2): what a cast without a mask looks at.
  static constexpr int DefaultRaycastLayers = ~(1 << 2);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static Vector3 gravity;  // (0, -9.81, 0) at engine start
  static bool queriesHitTriggers;
  // Gravity and queriesHitTriggers as at start.
  static void ResetSettings();

  // The nearest hit along direction (normalised here) within maxDistance.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = DefaultRaycastLayers);
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                      int layerMask = DefaultRaycastLayers);
  // Every collider the ray enters within maxDistance, one hit each, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers);
  // Brings the physics world up to date with transforms moved since the last step.
  static void SyncTransforms();
};

}  // namespace engine
