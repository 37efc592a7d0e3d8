// PlayerCamera: the camera that follows the player, keeping the pose it had relative to her when
// the level started (in her own axes, so it turns with her); at the finish it moves to the finish
// camera's pose.
#pragma once

#include <functional>

#include "platform/math/MathUtil.h"
#include "platform/object/Component.h"
#include "platform/object/ObjectRef.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"

namespace cw {

class PlayerCamera : public engine::Component {
 public:
  engine::ObjectRef<engine::Transform> PlayerTr;  // found at the first frame
  float smoothSpeed = 0.125f;                     // smoothing time of the follow spring, s
  engine::Vector3 Velocity{0, 0, 0};
  engine::Vector3 offset{0, 0, 0};
  bool IsHorFollow = true;
  bool Isfollow = true;
  engine::ObjectRef<engine::Camera> CurCam;  // projects the heart tip to the screen

  static void Register();

  void Start() override;
  void LateUpdate() override;

  void MoveRotateTarget(engine::Camera* targetCam, std::function<void()> end, float time);
  void Initi(engine::Transform* target, engine::Transform* fllow, float speed);

  engine::ObjectRef<engine::Transform> _targeTransform;
  engine::ObjectRef<engine::Transform> _fllowTransform;
  engine::Vector3 _targetForward{0, 0, 1};
  engine::Vector3 _targetUp{0, 1, 0};
  engine::Vector3 _targetPos{0, 0, 0};
};

}  // namespace cw
