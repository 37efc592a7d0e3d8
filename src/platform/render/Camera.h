// Camera: a view of the world, looking along its object's +z with +y up (left-handed). The
// projection maps to GL clip space; screen points are pixels with the origin at the bottom left
// and z the distance in front of the camera along its forward axis. All of it is plain math, so
// it works headless at the Screen's size.
#pragma once

#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/object/Component.h"
#include "platform/render/Ray.h"

namespace engine {

enum class CameraClearFlags { Gradient = 0, SolidColor = 1, Depth = 2, Nothing = 3 };

// Extra textures a camera is asked to render, as flags. Only recorded: the renderer draws no depth
// texture yet (no shader of ours samples one), so setting a flag changes nothing on screen.
namespace DepthTextureMode {
inline constexpr int None = 0;
inline constexpr int Depth = 1;
inline constexpr int DepthNormals = 2;
inline constexpr int MotionVectors = 4;
}  // namespace DepthTextureMode

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units
  CameraClearFlags clearFlags = CameraClearFlags::Gradient;
  Vector4 backgroundColor{0.19f, 0.30f, 0.47f, 1};
  // The gradient sky: top of the view to the horizon.
  Vector4 skyTopColor{0.55f, 0.78f, 0.98f, 1};
  Vector4 skyHorizonColor{1.0f, 0.84f, 0.80f, 1};
  float depth = 0;      // cameras draw from low to high depth
  int cullingMask = ~0;  // layers drawn
  bool isMain = false;   // preferred by main()
  int depthTextureMode = DepthTextureMode::None;  // DepthTextureMode flags
  // Viewport as fractions of the screen: x, y, width, height.
  Vector4 rect{0, 0, 1, 1};

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Matrix4 worldToCameraMatrix() const;
  Matrix4 projectionMatrix() const;
  Matrix4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  // z is the distance along the forward axis at which the point lies.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector3& screen) const;

  // The camera marked isMain, else the one of lowest depth, among enabled cameras on active
  // objects; null when there is none.
  static Camera* main();
  // Enabled cameras on active objects, by depth.
  static std::vector<Camera*> allCameras();

  // Registers "Camera" and its fields for scene and template files.
  static void Register();
};

}  // namespace engine
