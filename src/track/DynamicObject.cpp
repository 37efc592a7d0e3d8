/*
 * Drives one prop in one of two ways. In Rotate mode Start hands the whole swing to an endless
 * tween and the per-frame methods return at once. In Move mode FixedUpdate slides the target
 * between two bounds, while Update spins it or, when it is not spinning, pulses the size. The two
 * share moveDirection, the enable flags and moveTime: reaching a bound turns the slide round and
 * stops both slide and spin until moveTime has passed. Start must run first, as it records which
 * motions a pause may bring back.
 */
#include "track/DynamicObject.h"

#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"

namespace cw {

using engine::Vector3;

namespace {

// Used as a vector component and a row of the bounds table, so the enum must keep x, y, z at 0, 1,
// 2.
int Index(MovementAxis axis) { return static_cast<int>(axis); }

// World right, up or forward.
Vector3 WorldAxis(int index) {
  Vector3 axis(0, 0, 0);
  if (index >= 0 && index < 3) axis[index] = 1;
  return axis;
}

const char* BoundsWarning(MovementAxis axis) {
  switch (axis) {
    case MovementAxis::x: return "Set min and max X bounds first";
    case MovementAxis::y: return "Set min and max y bounds first";
    case MovementAxis::z: return "Set min and max Z bounds first";
  }
  return "Set min and max X bounds first";
}

}  // namespace

// Start overwrites toggleRotation, influenceRotation, influenceMovement and sizeFrom, so a value
// set for them earlier is lost.
void DynamicObject::Register() {
  engine::ComponentRegistry::Register<DynamicObject>("DynamicObject")
      .Field("target", &DynamicObject::target)
      .Field("curAniType", &DynamicObject::curAniType)
      .Field("rotateAxis", &DynamicObject::rotateAxis)
      .Field("minRotateAngle", &DynamicObject::minRotateAngle)
      .Field("maxRotateAngle", &DynamicObject::maxRotateAngle)
      .Field("rotateTime", &DynamicObject::rotateTime)
      .Field("enableMovement", &DynamicObject::enableMovement)
      .Field("moveSpeed", &DynamicObject::moveSpeed)
      .Field("waitTime", &DynamicObject::waitTime)
      .Field("min_X_bounds", &DynamicObject::min_X_bounds)
      .Field("max_X_bounds", &DynamicObject::max_X_bounds)
      .Field("min_Y_bounds", &DynamicObject::min_Y_bounds)
      .Field("max_Y_bounds", &DynamicObject::max_Y_bounds)
      .Field("min_Z_bounds", &DynamicObject::min_Z_bounds)
      .Field("max_Z_bounds", &DynamicObject::max_Z_bounds)
      .Field("moveDirection", &DynamicObject::moveDirection)
      .Field("influenceRotation", &DynamicObject::influenceRotation)
      .Field("influenceMovement", &DynamicObject::influenceMovement)
      .Field("moveTime", &DynamicObject::moveTime)
      .Field("movementSpace", &DynamicObject::movementSpace)
      .Field("movementAxis", &DynamicObject::movementAxis)
      .Field("enableRotation", &DynamicObject::enableRotation)
      .Field("rotateSpeed", &DynamicObject::rotateSpeed)
      .Field("rotationAxis", &DynamicObject::rotationAxis)
      .Field("pingPongRotation", &DynamicObject::pingPongRotation)
      .Field("minAngle", &DynamicObject::minAngle)
      .Field("maxAngle", &DynamicObject::maxAngle)
      .Field("toggleRotation", &DynamicObject::toggleRotation)
      .Field("enableScaling", &DynamicObject::enableScaling)
      .Field("sizeTo", &DynamicObject::sizeTo)
      .Field("scaleTime", &DynamicObject::scaleTime)
      .Field("sizeFrom", &DynamicObject::sizeFrom);
}

void DynamicObject::Start() {
  if (!target) target = &transform();
  toggleRotation = moveDirection;
  // What was on at the start is what comes back after each pause.
  influenceRotation = enableRotation;
  influenceMovement = enableMovement;
  sizeFrom = transform().localScale().x;

  if (curAniType != AniType::Rotate) return;
  Vector3 from(0, 0, 0), to(0, 0, 0);
  const int axis = Index(rotateAxis);
  if (axis < 0 || axis > 2) return;
  from[axis] = minRotateAngle;
  to[axis] = maxRotateAngle;
  // The swing begins at the minimum, with the other two local angles set to 0. By default it goes
  // from -80 to 80 degrees in 2 s and back in another 2.
  target->set_localEulerAngles(from);
  engine::DOLocalRotate(*target.Get(), to, rotateTime).SetLoops(-1, engine::LoopType::Yoyo).SetEase(engine::Ease::Linear);
}

void DynamicObject::WaitForMe() {
  enableMovement = false;
  enableRotation = false;
  moveTime = static_cast<float>(engine::Time::time()) + waitTime;
}

void DynamicObject::FixedUpdate() {
  if (curAniType != AniType::Move) return;
  engine::Transform* tr = target.Get();
  if (!tr) return;
  const float now = static_cast<float>(engine::Time::time());
  // Only motions recorded in Start are switched on again; one that was off then stays off.
  if (now > moveTime) {
    if (influenceMovement) enableMovement = true;
    if (influenceRotation) enableRotation = true;
  }
  if (!enableMovement) return;
  // Each sliding step moves the resume time ahead, so clearing enableMovement elsewhere also only
  // pauses the slide for about waitTime.
  moveTime = now + waitTime;

  const Vector3 p = movementSpace == MoveSpace::Position ? tr->position() : tr->localPosition();
  const int axis = Index(movementAxis);
  if (axis < 0 || axis > 2) return;
  const float bounds[3][2] = {{min_X_bounds, max_X_bounds}, {min_Y_bounds, max_Y_bounds}, {min_Z_bounds, max_Z_bounds}};
  const float min = bounds[axis][0], max = bounds[axis][1];
  // The direction is set, not negated, so a prop that is still outside after its pause keeps
  // heading inward. With a maximum of 9.75 and steps of 0.06, a prop at 9.78 turns and ends this
  // step at 9.72.
  if (p[axis] > max) {
    moveDirection = -1;
    WaitForMe();
  } else if (p[axis] < min) {
    moveDirection = 1;
    WaitForMe();
  }
  // The step that starts a pause still moves, back inside the range.
  tr->Translate(WorldAxis(axis) * (static_cast<float>(moveDirection) * moveSpeed * engine::Time::fixedDeltaTime()));
  if (min == 0 && max == 0) engine::Log::Warning(BoundsWarning(movementAxis));
}

void DynamicObject::Update() {
  if (curAniType != AniType::Move) return;
  engine::Transform* tr = target.Get();
  if (!tr) return;
  if (enableRotation) {
    const int direction = rotationAxis == RotationAxis::x ? PingPongDirection() : moveDirection;
    const float degrees = rotateSpeed * static_cast<float>(direction) * engine::Time::deltaTime();
    // Multiplying on the left turns the prop about the world axis, whatever its present tilt.
    tr->set_rotation(engine::math::AngleAxis(degrees, WorldAxis(static_cast<int>(rotationAxis))) * tr->rotation());
  } else if (enableScaling) {
    Pulse();
  }
}

// Changes toggleRotation as it answers, so call it once per spinning frame.
int DynamicObject::PingPongDirection() {
  if (!pingPongRotation) return toggleRotation;
  if (minAngle == 0 && maxAngle == 0) {
    toggleRotation = moveDirection;
  } else {
    // The quaternion's x component, not an angle: the limits are set in the same terms.
    const float value = transform().localRotation().x;
    // For a turn about x alone the component is the sine of half the angle: a limit of 0.5 means
    // 60 degrees.
    if (value < minAngle || value > maxAngle) toggleRotation = -toggleRotation;
  }
  return toggleRotation;
}

// Works on the component's own transform, even when target is another. With sizes 1 and 3 it grows
// below 1.5, shrinks above 2.5 and between them lets the running tween go on. The growing test
// comes first, so sizeTo must be at least 0.5 above sizeFrom for the prop to shrink again.
void DynamicObject::Pulse() {
  const float s = transform().localScale().x;
  float to;
  if (s < sizeFrom + 0.5f)
    to = sizeTo;
  else if (s > sizeTo - 0.5f)
    to = sizeFrom;
  else
    return;
  // Every frame outside the middle band starts the pulse afresh from where it stands; the newest
  // tween is the one that shows, so the one before it can go.
  _pulse.Kill();
  _pulse = engine::DOScale(transform(), to, scaleTime);
}

}  // namespace cw
