/*
 * Converts points between world, viewport and screen space, and tracks the live cameras in a list.
 * World points go through the view and projection matrices to viewport fractions, then through
 * rect and the Screen's size to pixels. The way back inverts no matrix: it rebuilds a camera-space
 * point from the z distance and applies the object's pose. Constructor and destructor maintain the
 * list, which allCameras filters and sorts afresh on each call and main picks from.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/Application.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/serialize/ComponentRegistry.h"

namespace engine {
namespace {
// Built on first use, so it exists before the first constructor adds to it. Disabled cameras stay
// in it; allCameras leaves them out.
std::vector<Camera*>& List() {
  static std::vector<Camera*> list;
  return list;
}
}  // namespace

Camera::Camera() { List().push_back(this); }
Camera::~Camera() { std::erase(List(), this); }

// At least one pixel, so aspect and ScreenToWorldPoint never divide by zero. A screen 1920 wide
// with rect.z 0.5 gives 960.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(std::lround(Screen::width() * rect.z))); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(std::lround(Screen::height() * rect.w))); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4 Camera::worldToCameraMatrix() const {
  // The camera's own frame, without scale: the view is the inverse of its pose.
  const Transform& t = transform();
  const Matrix4 pose = glm::translate(Matrix4(1), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(pose);
}

Matrix4 Camera::projectionMatrix() const {
  // Near is kept above zero and far beyond near, since the projection divides by their difference:
  // 0 and 0 become 0.0001 and 0.0011.
  const float n = std::max(nearClipPlane, 1e-4f);
  const float f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, n, f);
  }
  return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector4 view = worldToCameraMatrix() * Vector4(world, 1);
  const Vector4 clip = projectionMatrix() * view;
  // Behind the camera the perspective divide flips the point; keep the sign of w so callers
  // can tell by z < 0.
  const float w = std::fabs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  // In this left-handed view space z is already the distance in front of the camera, which
  // ViewportToWorldPoint needs to undo the mapping; clip depth would not do.
  return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 v = WorldToViewportPoint(world);
  const float x0 = rect.x * Screen::width(), y0 = rect.y * Screen::height();
  return {x0 + v.x * pixelWidth(), y0 + v.y * pixelHeight(), v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const float ndcX = viewport.x * 2 - 1, ndcY = viewport.y * 2 - 1;
  Vector3 local;
  if (orthographic) {
    // With orthographicSize 5 and aspect 2, viewport (1, 0.5, 10) becomes local (10, 0, 10).
    local = {ndcX * orthographicSize * aspect(), ndcY * orthographicSize, viewport.z};
  } else {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // The visible half-height grows with distance: at 90 degrees tanHalf is 1, so at z 10 the top
    // edge lies 10 units up.
    local = {ndcX * tanHalf * aspect() * viewport.z, ndcY * tanHalf * viewport.z, viewport.z};
  }
  const Transform& t = transform();
  // Scale is left out here, to match worldToCameraMatrix.
  return t.position() + t.rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const float x0 = rect.x * Screen::width(), y0 = rect.y * Screen::height();
  return ViewportToWorldPoint({(screen.x - x0) / pixelWidth(), (screen.y - y0) / pixelHeight(), screen.z});
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  Ray ray;
  if (orthographic) {
    ray.origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    ray.direction = transform().forward();
  } else {
    ray.origin = transform().position();
    ray.direction = glm::normalize(ScreenToWorldPoint({screen.x, screen.y, 1.0f}) - ray.origin);
    ray.origin = ray.GetPoint(nearClipPlane);
  }
  return ray;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : List())
    if (c->isActiveAndEnabled() && !c->IsDestroying()) out.push_back(c);
  // Stable, so cameras of equal depth keep their construction order and main's choice between them
  // does not vary from call to call.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

Camera* Camera::main() {
  const auto cams = allCameras();
  for (Camera* c : cams)
    if (c->isMain) return c;
  return cams.empty() ? nullptr : cams.front();
}

void Camera::Register() {
  ComponentRegistry::Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("skyTopColor", &Camera::skyTopColor)
      .Field("skyHorizonColor", &Camera::skyHorizonColor)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("isMain", &Camera::isMain)
      .Field("depthTextureMode", &Camera::depthTextureMode)
      .Field("rect", &Camera::rect);
}

}  // namespace engine
