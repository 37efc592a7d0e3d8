#include "player/PlayerMovePart.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace cw {

using engine::Input;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Spherical interpolation of two points seen from the origin: the direction turns along the great
// circle while the length goes linearly, as a position slerp of an engine does.
Vector3 SlerpPoints(const Vector3& a, const Vector3& b, float t) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
  const Vector3 na = a / la, nb = b / lb;
  const float cosAngle = std::clamp(glm::dot(na, nb), -1.0f, 1.0f);
  const float angle = std::acos(cosAngle);
  const float length = la + (lb - la) * t;
  if (angle < 1e-5f) return glm::normalize(na + (nb - na) * t) * length;
  // Opposite points have no one great circle; any axis across them will do.
  Vector3 axis = glm::cross(na, nb);
  if (glm::length(axis) < 1e-6f) {
    axis = glm::cross(na, std::abs(na.x) < 0.9f ? engine::math::kRight : engine::math::kUp);
  }
  axis = glm::normalize(axis);
  const Vector3 dir = glm::angleAxis(angle * t, axis) * na;
  return dir * length;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  const Vector3 d = target - current;
  const float dist = glm::length(d);
  if (dist <= maxDelta || dist == 0) return target;
  return current + d / dist * maxDelta;
}

}  // namespace

void PlayerMovePart::Register() {
  // StartMove and StopMove are filled by code, not by scene files.
  engine::ComponentRegistry::Register<PlayerMovePart>("PlayerMovePart")
      .Field("ClickStart", &PlayerMovePart::ClickStart)
      .Field("CanMove", &PlayerMovePart::CanMove)
      .Field("MoveSpeed", &PlayerMovePart::MoveSpeed)
      .Field("HorMoveSpeed", &PlayerMovePart::HorMoveSpeed)
      .Field("HorMinMoveSpeed", &PlayerMovePart::HorMinMoveSpeed)
      .Field("HorFingerMoveDis", &PlayerMovePart::HorFingerMoveDis)
      .Field("HorMoveSpeedVal", &PlayerMovePart::HorMoveSpeedVal)
      .Field("MinX", &PlayerMovePart::MinX)
      .Field("MaxX", &PlayerMovePart::MaxX)
      .Field("HorMoveMethod", &PlayerMovePart::HorMoveMethod)
      .Field("VerMoveMethod", &PlayerMovePart::VerMoveMethod)
      .Field("FingerMoveX", &PlayerMovePart::FingerMoveX)
      .Field("CurMoveDir", &PlayerMovePart::CurMoveDir)
      .Field("HorMoveTr", &PlayerMovePart::HorMoveTr)
      .Field("VerMoveTr", &PlayerMovePart::VerMoveTr)
      .Field("lastPos", &PlayerMovePart::lastPos)
      .Field("currPos", &PlayerMovePart::currPos)
      .Field("offset", &PlayerMovePart::offset);
}

void PlayerMovePart::Awake() {
  if (!VerMoveTr) VerMoveTr = &transform();
  if (!HorMoveTr) HorMoveTr = &transform();
  // She walks the way she faces when the level starts.
  CurMoveDir = transform().forward();
}

void PlayerMovePart::Update() {
  if (ClickStart && !CanMove && Input::GetMouseButtonDown(0)) {
    ClickStart = false;
    CanMove = true;
    if (StartMove) StartMove();
  }
  if (CanMove)
    UpdateInput();
  else
    steering_ = false;
}

bool PlayerMovePart::SteeringPointer(Vector2& at, bool& byFinger, int& fingerId) {
  byFinger = false;
  fingerId = 0;
  if (Input::GetMouseButton(0)) {
    at = Input::mousePosition();
    return true;
  }
  // The primary finger lifted and another stays: that one steers on.
  if (Input::touchCount() != 1) return false;
  const engine::Touch t = Input::GetTouch(0);
  if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) return false;
  at = t.position;
  byFinger = true;
  fingerId = t.fingerId;
  return true;
}

void PlayerMovePart::UpdateInput() {
  FingerMoveX = 0;
  // A second finger on the glass freezes her: no steering and no walk this frame.
  if (Input::touchCount() > 1) {
    steering_ = false;
    return;
  }
  Vector2 pointer{0, 0};
  bool byFinger = false;
  int finger = 0;
  const bool held = SteeringPointer(pointer, byFinger, finger);
  const bool resumed = !steering_ || byFinger != steerByFinger_ || (byFinger && finger != steerFinger_);
  if (Input::GetMouseButtonDown(0)) lastPos = Input::mousePosition();
  if (held && resumed) lastPos = pointer;
  steering_ = held;
  steerByFinger_ = byFinger;
  steerFinger_ = finger;
  if (held) {
    currPos = pointer;
    offset = currPos - lastPos;
    if (pointer.x != lastPos.x || pointer.y != lastPos.y) {
      FingerMoveX = std::abs(lastPos.x - pointer.x);
      HorMoveSpeed = HorMinMoveSpeed + FingerMoveX / HorFingerMoveDis * HorMoveSpeedVal;
      DoMatch(offset);
      lastPos = pointer;
    }
  }
  OnMove();
}

void PlayerMovePart::DoMatch(Vector2 drag) {
  // Only the drag's horizontal share steers: its cosine to the horizontal.
  if (drag.x > 0 || drag.x < 0) {
    const Vector2 n = glm::normalize(drag);
    OnHorMove(Vector3(n.x, 0, 0));
  }
}

void PlayerMovePart::OnHorMove(Vector3 dir) {
  Transform* t = HorMoveTr.Get();
  if (!t) return;
  const float dt = engine::Time::deltaTime();
  const Vector3 s = dir * HorMoveSpeed * dt;
  // The point the smooth methods head for: one step on, kept in the lane.
  auto target = [&] {
    Vector3 p = t->position() + s;
    p.x = std::clamp(p.x, MinX, MaxX);
    return p;
  };
  switch (HorMoveMethod) {
    case PlayerMoveMethod::SetPos: {
      Vector3 p = t->localPosition() + s;
      p.x = std::clamp(p.x, MinX, MaxX);
      t->set_localPosition(p);
      break;
    }
    case PlayerMoveMethod::Translate: {
      Vector3 p = t->position() + t->TransformDirection(s);
      p.x = std::clamp(p.x, MinX, MaxX);
      t->set_position(p);
      break;
    }
    case PlayerMoveMethod::Lerp: {
      const float k = engine::math::Clamp01(HorMoveSpeed * dt);
      const Vector3 from = t->position();
      t->set_position(from + (target() - from) * k);
      break;
    }
    case PlayerMoveMethod::Slerp:
      t->set_position(SlerpPoints(t->position(), target(), engine::math::Clamp01(HorMoveSpeed * dt)));
      break;
    case PlayerMoveMethod::MoveTowards:
      t->set_position(MoveTowards(t->position(), target(), HorMoveSpeed * dt));
      break;
    case PlayerMoveMethod::SmoothDamp: {
      Vector3 velocity{0, 0, 0};  // each step starts the spring from rest
      t->set_position(engine::math::SmoothDamp(t->position(), target(), velocity, dt, HorMoveSpeed, dt));
      break;
    }
    case PlayerMoveMethod::None: break;
  }
}

void PlayerMovePart::OnMove() {
  switch (VerMoveMethod) {
    case PlayerMoveMethod::SetPos: OnVerSetPos(); break;
    case PlayerMoveMethod::Translate:
    case PlayerMoveMethod::Lerp:
    case PlayerMoveMethod::Slerp:
    case PlayerMoveMethod::MoveTowards:
    case PlayerMoveMethod::SmoothDamp: OnVerTranslate(); break;
    default: break;
  }
}

void PlayerMovePart::OnVerSetPos() {
  Transform* t = VerMoveTr.Get();
  if (!t) return;
  t->set_position(t->position() + CurMoveDir * MoveSpeed * engine::Time::deltaTime());
}

void PlayerMovePart::OnVerTranslate() {
  Transform* t = VerMoveTr.Get();
  if (!t) return;
  // Along her own axes: a turned walker goes her own way.
  t->set_position(t->position() + t->TransformDirection(CurMoveDir * MoveSpeed * engine::Time::deltaTime()));
}

}  // namespace cw
