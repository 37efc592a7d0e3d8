/*
 * Maps screen points onto interface rectangles by casting a ray at the rectangle's plane. The
 * containment test is built on the local-point conversion and that on the world-point one, so a
 * ray that misses the plane makes all three return false. The two conversions leave their output
 * argument unwritten when they fail.
 */
#include "platform/ui/RectTransformUtility.h"

#include <cmath>

#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform& rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
  // Must come before any Transform read here or in the callers, since layout fields reach the
  // Transform through this call.
  rect.SyncChain();
  // A screen-space canvas is drawn without a camera, whatever camera the caller holds.
  if (Canvas::RootOf(rect.gameObject())) camera = nullptr;
  Ray ray;
  if (camera) {
    ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
  } else {
    // Starts far in front of the canvas so that planes near z = 0 lie ahead: an unrotated
    // rectangle at z = 0 is hit at distance 100000, giving (x, y, 0).
    ray.origin = {screenPoint.x, screenPoint.y, -1.0e5f};
    ray.direction = {0, 0, 1};
  }
  const Transform& t = rect.transform();
  const Vector3 normal = t.rotation() * math::kForward;
  const float facing = glm::dot(normal, ray.direction);
  // The absolute value lets a rectangle turned away from the view be hit too; a near-zero value
  // would blow up the division below.
  if (std::abs(facing) < 1e-6f) return false;
  const float distance = glm::dot(t.position() - ray.origin, normal) / facing;
  if (distance < 0 || !std::isfinite(distance)) return false;
  worldPoint = ray.GetPoint(distance);
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform& rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  const Vector3 local = rect.transform().InverseTransformPoint(world);
  if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;  // a rectangle scaled to nothing
  localPoint = {local.x, local.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform& rect, const Vector2& screenPoint,
                                                        const Camera* camera) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
  // Both the point and rect() are relative to the pivot, so they compare directly.
  return rect.rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
  if (!camera) return {worldPoint.x, worldPoint.y};
  const Vector3 s = camera->WorldToScreenPoint(worldPoint);
  return {s.x, s.y};
}

}  // namespace engine
