/*
 * Builds tweens on a Transform by pairing a getter and a setter for one property and handing both
 * to DOTween::To through On, which also makes the transform the tween's target. The property is
 * read back from the transform rather than passed in, so callers give just an end value. Axis,
 * ScaleAxis and Rotate hold the cases that need more than a plain read and write, and most public
 * functions only pick the space, axis or mode. Added turns and the punch instead tween a fraction
 * from 0 to 1 and work from a start value that their getter stores, so there the getter must run
 * before the setter.
 */
#include "platform/tween/TransformTweens.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "platform/object/Transform.h"
#include "platform/tween/DOTween.h"

namespace engine {
namespace {

// Getters and setters hold the raw transform: the tween has it as target, so they only run
// while it is alive.
template <class T, class Get, class Put>
Tween On(Transform& tr, Get get, Put put, T to, float duration) {
  Transform* t = &tr;
  return DOTween::To(std::function<T()>([t, get] { return get(*t); }),
                     std::function<void(const T&)>([t, put](const T& v) { put(*t, v); }), to, duration)
      .SetTarget(t);
}

// Each write reads the whole position again and replaces one component. That lets an X tween and a
// Z tween run on the same transform at once; a position stored at the start would make each undo
// the other's movement.
Tween Axis(Transform& tr, bool local, int axis, float to, float duration) {
  return On<float>(
      tr,
      [local, axis](Transform& t) { return (local ? t.localPosition() : t.position())[axis]; },
      [local, axis](Transform& t, float v) {
        Vector3 p = local ? t.localPosition() : t.position();
        p[axis] = v;
        if (local) {
          t.set_localPosition(p);
        } else {
          t.set_position(p);
        }
      },
      to, duration);
}

// Like Axis, changes one component of the current scale, so tweens on different axes can overlap.
Tween ScaleAxis(Transform& tr, int axis, float to, float duration) {
  return On<float>(
      tr, [axis](Transform& t) { return t.localScale()[axis]; },
      [axis](Transform& t, float v) {
        Vector3 s = t.localScale();
        s[axis] = v;
        t.set_localScale(s);
      },
      to, duration);
}

Quaternion Rotation(const Transform& t, bool local) { return local ? t.localRotation() : t.rotation(); }
void SetRotation(Transform& t, bool local, const Quaternion& q) {
  if (local) {
    t.set_localRotation(q);
  } else {
    t.set_rotation(q);
  }
}

Tween Rotate(Transform& tr, bool local, const Vector3& euler, float duration, RotateMode mode) {
  switch (mode) {
    case RotateMode::Fast:
      // The end is turned into a quaternion up front, which drops whole turns: 370 degrees about
      // one axis is the same orientation as 10.
      return On<Quaternion>(
          tr, [local](Transform& t) { return Rotation(t, local); },
          [local](Transform& t, const Quaternion& q) { SetRotation(t, local, q); }, math::Euler(euler), duration);
    // Angles are converted only when written, so whole turns survive: from 0 to 720 spins twice.
    // It also means no short way round: from 350 to 10 runs back through 340 degrees.
    case RotateMode::FastBeyond360: {
      // The Euler angles themselves run from the start's (read back in [0, 360)) to the end's.
      return On<Vector3>(
          tr, [local](Transform& t) { return math::ToEuler(Rotation(t, local)); },
          [local](Transform& t, const Vector3& e) { SetRotation(t, local, math::Euler(e)); }, euler, duration);
    }
    case RotateMode::WorldAxisAdd:
    case RotateMode::LocalAxisAdd: {
      // A fraction of the added turn, applied on top of the rotation the tween started from.
      struct State {
        Quaternion start{1, 0, 0, 0};
      };
      // Shared because the getter and the setter are separate function objects; with a copy each,
      // the setter would never see the start rotation.
      auto state = std::make_shared<State>();
      const bool worldAxes = mode == RotateMode::WorldAxisAdd;
      return On<float>(
          tr,
          [state, local](Transform& t) {
            state->start = Rotation(t, local);  // read once, when the tween starts
            return 0.0f;
          },
          [state, local, euler, worldAxes](Transform& t, float f) {
            // The angles are scaled before conversion, so turns above 360 are kept: 720 about one
            // axis at f = 0.25 is a half turn. Each write starts again from the stored rotation,
            // so rounding does not build up.
            const Quaternion add = math::Euler(euler * f);
            // The order of the product picks the axes: the added turn on the left uses those of
            // the surrounding space (the parent's when local is set), on the right the object's
            // own.
            SetRotation(t, local, worldAxes ? add * state->start : state->start * add);
          },
          1.0f, duration);
    }
  }
  // Reached only by a mode outside the enum; the empty handle ignores setters.
  return Tween();
}

}  // namespace

Tween DOMove(Transform& tr, const Vector3& to, float duration) {
  return On<Vector3>(
      tr, [](Transform& t) { return t.position(); }, [](Transform& t, const Vector3& v) { t.set_position(v); }, to,
      duration);
}
Tween DOMoveX(Transform& tr, float to, float duration) { return Axis(tr, false, 0, to, duration); }
Tween DOMoveY(Transform& tr, float to, float duration) { return Axis(tr, false, 1, to, duration); }
Tween DOMoveZ(Transform& tr, float to, float duration) { return Axis(tr, false, 2, to, duration); }

Tween DOLocalMove(Transform& tr, const Vector3& to, float duration) {
  return On<Vector3>(
      tr, [](Transform& t) { return t.localPosition(); },
      [](Transform& t, const Vector3& v) { t.set_localPosition(v); }, to, duration);
}
Tween DOLocalMoveX(Transform& tr, float to, float duration) { return Axis(tr, true, 0, to, duration); }
Tween DOLocalMoveY(Transform& tr, float to, float duration) { return Axis(tr, true, 1, to, duration); }
Tween DOLocalMoveZ(Transform& tr, float to, float duration) { return Axis(tr, true, 2, to, duration); }

Tween DORotate(Transform& tr, const Vector3& eulerTo, float duration, RotateMode mode) {
  return Rotate(tr, false, eulerTo, duration, mode);
}
Tween DOLocalRotate(Transform& tr, const Vector3& eulerTo, float duration, RotateMode mode) {
  return Rotate(tr, true, eulerTo, duration, mode);
}
Tween DORotateQuaternion(Transform& tr, const Quaternion& to, float duration) {
  return On<Quaternion>(
      tr, [](Transform& t) { return t.rotation(); }, [](Transform& t, const Quaternion& q) { t.set_rotation(q); },
      to, duration);
}
Tween DOLocalRotateQuaternion(Transform& tr, const Quaternion& to, float duration) {
  return On<Quaternion>(
      tr, [](Transform& t) { return t.localRotation(); },
      [](Transform& t, const Quaternion& q) { t.set_localRotation(q); }, to, duration);
}

Tween DOScale(Transform& tr, const Vector3& to, float duration) {
  return On<Vector3>(
      tr, [](Transform& t) { return t.localScale(); }, [](Transform& t, const Vector3& v) { t.set_localScale(v); },
      to, duration);
}
Tween DOScale(Transform& tr, float to, float duration) { return DOScale(tr, Vector3(to), duration); }
Tween DOScaleX(Transform& tr, float to, float duration) { return ScaleAxis(tr, 0, to, duration); }
Tween DOScaleY(Transform& tr, float to, float duration) { return ScaleAxis(tr, 1, to, duration); }
Tween DOScaleZ(Transform& tr, float to, float duration) { return ScaleAxis(tr, 2, to, duration); }

// Tweens a linear fraction and shapes the swing itself. With vibrato 10 and elasticity 0.5, f =
// 0.05 is the first forward peak, 0.95 of punch above the base, and f = 0.15 the first backward
// one, 0.5 * 0.85 = 0.425 below it. The easing is set here to keep the swings evenly spaced; a
// later SetEase on the returned tween replaces it.
Tween DOPunchScale(Transform& tr, const Vector3& punch, float duration, int vibrato, float elasticity) {
  struct State {
    Vector3 base{1, 1, 1};
  };
  auto state = std::make_shared<State>();
  // Zero or a negative vibrato still gives one forward swing.
  const float swings = static_cast<float>(vibrato > 0 ? vibrato : 1);
  const float back = std::clamp(elasticity, 0.0f, 1.0f);
  return On<float>(
             tr,
             [state](Transform& t) {
               state->base = t.localScale();  // read once, when the tween starts
               return 0.0f;
             },
             [state, punch, swings, back](Transform& t, float f) {
               // A sine of vibrato half-swings under a linearly fading envelope; the backward
               // swings are scaled by elasticity. Ends exactly at the base scale.
               float wave = std::sin(f * swings * std::numbers::pi_v<float>);
               if (wave < 0) wave *= back;
               // The factor 1 - f is 0 at the end, which cancels the small remainder that a float
               // sine leaves at multiples of pi.
               t.set_localScale(state->base + punch * (wave * (1 - f)));
             },
             1.0f, duration)
      .SetEase(Ease::Linear);
}

}  // namespace engine
