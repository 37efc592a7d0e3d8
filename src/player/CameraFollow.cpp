/*
 * Moves its own object towards the target's position plus a stored offset, leaving the rotation
 * alone. Awake measures the offset and records the starting pose and field of view; LateUpdate
 * then applies the offset through SmoothDamp while IsUpdate is set and the target exists.
 */
#include "player/CameraFollow.h"

#include <limits>

#include "platform/object/GameObject.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace cw {

using engine::Vector3;

void CameraFollow::Register() {
  engine::ComponentRegistry::Register<CameraFollow>("CameraFollow")
      .Field("target", &CameraFollow::target)
      .Field("smoothSpeed", &CameraFollow::smoothSpeed)
      .Field("offset", &CameraFollow::offset)
      .Field("Velocity", &CameraFollow::Velocity)
      .Field("IsUpdate", &CameraFollow::IsUpdate)
      .Field("camera", &CameraFollow::camera)
      .Field("initOffset", &CameraFollow::initOffset)
      .Field("initRotate", &CameraFollow::initRotate)
      .Field("initPos", &CameraFollow::initPos)
      .Field("initView", &CameraFollow::initView);
}

void CameraFollow::Awake() {
  IsUpdate = true;
  UpdateOffset();
  camera = gameObject().GetComponent<engine::Camera>();
  initRotate = transform().localEulerAngles();
  if (camera) initView = camera->fieldOfView;
  initPos = transform().position();
  // A smoothing time of 0 is the spring's least: the camera lands on its point within the frame.
  smoothSpeed = 0;
}

// Takes the present distance as the one to keep: a camera at (0, 5, -8) and a target at (0, 1, 0)
// give (0, 4, -8). In Awake this replaces an offset loaded from file, unless there is no target.
void CameraFollow::UpdateOffset() {
  if (!target) return;
  offset = initOffset = transform().position() - target->position();
}

void CameraFollow::LateUpdate() {
  if (!IsUpdate || !target) return;
  // Velocity is the spring's own state, carried from frame to frame, so other code should not
  // reset it mid-follow. Infinity means no speed limit.
  transform().set_position(engine::math::SmoothDamp(transform().position(), target->position() + offset, Velocity,
                                                    smoothSpeed, std::numeric_limits<float>::infinity(),
                                                    engine::Time::deltaTime()));
}

}  // namespace cw
