#include "platform/ui/Graphic.h"

#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/object/Transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return Canvas::RootOf(gameObject()); }

bool Graphic::Raycast(const Vector2& screenPoint) {
  RectTransform* rt = rectTransform();
  if (!rt) return false;
  // The canvas was laid out by the walk that found this graphic: no layout pass per hit test.
  const Matrix4 toWorld = transform().localToWorldMatrix();
  const Vector3 origin(toWorld[3]);
  const Vector3 normal = glm::normalize(Vector3(toWorld * Vector4(0, 0, 1, 0)));
  if (!std::isfinite(normal.z) || std::abs(normal.z) < 1e-6f) return false;  // edge-on, or scaled to nothing
  const Vector3 start{screenPoint.x, screenPoint.y, -1.0e5f};
  const float distance = glm::dot(origin - start, normal) / normal.z;
  const Vector4 local = transform().worldToLocalMatrix() * Vector4(start.x, start.y, start.z + distance, 1);
  if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
  return rt->rect().Contains({local.x, local.y});
}

}  // namespace engine
