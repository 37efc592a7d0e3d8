// RectTransformUtility: screen points against interface rectangles. On a screen-space canvas
// (world = screen pixels, looking along +z) no camera is involved and one passed is ignored; a
// rectangle outside any canvas is met by the point's ray through the camera.
#pragma once

#include "platform/math/MathUtil.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
 public:
  // The world point on the rectangle's plane under the screen point; false when the plane is
  // edge-on to the view or behind it.
  static bool ScreenPointToWorldPointInRectangle(RectTransform& rect, const Vector2& screenPoint, const Camera* camera,
                                                 Vector3& worldPoint);
  // The same point in the rectangle's local space (relative to its pivot).
  static bool ScreenPointToLocalPointInRectangle(RectTransform& rect, const Vector2& screenPoint, const Camera* camera,
                                                 Vector2& localPoint);
  static bool RectangleContainsScreenPoint(RectTransform& rect, const Vector2& screenPoint, const Camera* camera = nullptr);
  static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
};

}  // namespace engine
