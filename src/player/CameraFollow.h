// CameraFollow: a simpler follower that keeps a fixed world offset from a target.
#pragma once

#include "platform/math/MathUtil.h"
#include "platform/object/Component.h"
#include "platform/object/ObjectRef.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"

namespace cw {

class CameraFollow : public engine::Component {
 public:
  engine::ObjectRef<engine::Transform> target;
  float smoothSpeed = 0.125f;  // creation sets 0: the spring lands within the frame
  engine::Vector3 offset{0, 0, 0};
  engine::Vector3 Velocity{0, 0, 0};
  bool IsUpdate = false;
  engine::ObjectRef<engine::Camera> camera;
  engine::Vector3 initOffset{0, 0, 0};
  engine::Vector3 initRotate{0, 0, 0};
  engine::Vector3 initPos{0, 0, 0};
  float initView = 0;

  static void Register();

  void Awake() override;
  void LateUpdate() override;
  void UpdateOffset();
};

}  // namespace cw
