// DynamicObject: makes a decoration swing, slide back and forth, spin or pulse in size.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/ObjectRef.h"
#include "platform/object/Transform.h"
#include "platform/tween/Tween.h"
#include "track/AniType.h"
#include "track/MoveSpace.h"
#include "track/MovementAxis.h"
#include "track/RotationAxis.h"

namespace cw {

class DynamicObject : public engine::Component {
 public:
  engine::ObjectRef<engine::Transform> target;  // own transform when unset
  AniType curAniType = AniType::Move;
  MovementAxis rotateAxis = MovementAxis::x;
  float minRotateAngle = -80;
  float maxRotateAngle = 80;
  float rotateTime = 2;
  bool enableMovement = false;
  float moveSpeed = 3;
  float waitTime = 0.25f;
  float min_X_bounds = -9.75f, max_X_bounds = 9.75f;
  float min_Y_bounds = 0, max_Y_bounds = 0;
  float min_Z_bounds = 0, max_Z_bounds = 0;
  int moveDirection = 1;
  bool influenceRotation = false;
  bool influenceMovement = false;
  float moveTime = 0;
  MoveSpace movementSpace = MoveSpace::LocalPosition;
  MovementAxis movementAxis = MovementAxis::x;
  bool enableRotation = false;
  float rotateSpeed = 200;
  RotationAxis rotationAxis = RotationAxis::x;
  bool pingPongRotation = false;
  float minAngle = 0, maxAngle = 0;
  int toggleRotation = 1;
  bool enableScaling = false;
  float sizeTo = 0;
  float scaleTime = 3;
  float sizeFrom = 1;

  static void Register();

  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  // Pauses sliding and spinning for waitTime.
  void WaitForMe();

 private:
  // The spin's direction on x: toggleRotation, turned round at the ping-pong limits.
  int PingPongDirection();
  void Pulse();

  engine::Tween _pulse;  // the size tween running now
};

}  // namespace cw
