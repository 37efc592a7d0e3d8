// Tween shortcuts for a Transform: move, rotate, scale and punch. The transform is the tween's
// target, so destroying its object ends the tween quietly and DOTween::Kill(&tr) finds it.
#pragma once

#include "platform/math/MathUtil.h"
#include "platform/tween/Tween.h"

namespace engine {

class Transform;

enum class RotateMode : int {
  Fast = 0,           // the shortest way to the end rotation
  FastBeyond360 = 1,  // Euler angles interpolated as given, so more than a turn is possible
  WorldAxisAdd = 2,   // the angles are added to the start rotation about world axes
  LocalAxisAdd = 3,   // the angles are added to the start rotation about local axes
};

Tween DOMove(Transform& tr, const Vector3& to, float duration);
Tween DOMoveX(Transform& tr, float to, float duration);
Tween DOMoveY(Transform& tr, float to, float duration);
Tween DOMoveZ(Transform& tr, float to, float duration);
Tween DOLocalMove(Transform& tr, const Vector3& to, float duration);
Tween DOLocalMoveX(Transform& tr, float to, float duration);
Tween DOLocalMoveY(Transform& tr, float to, float duration);
Tween DOLocalMoveZ(Transform& tr, float to, float duration);

// Euler degrees (z, then x, then y, as everywhere).
Tween DORotate(Transform& tr, const Vector3& eulerTo, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& tr, const Vector3& eulerTo, float duration, RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform& tr, const Quaternion& to, float duration);
Tween DOLocalRotateQuaternion(Transform& tr, const Quaternion& to, float duration);

Tween DOScale(Transform& tr, const Vector3& to, float duration);
Tween DOScale(Transform& tr, float to, float duration);
Tween DOScaleX(Transform& tr, float to, float duration);
Tween DOScaleY(Transform& tr, float to, float duration);
Tween DOScaleZ(Transform& tr, float to, float duration);

// Shakes the local scale by punch and settles back where it started: vibrato swings, each
// elasticity (0..1) as far back as forward.
Tween DOPunchScale(Transform& tr, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1);

}  // namespace engine
