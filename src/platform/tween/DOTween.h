// DOTween: makes value tweens and sequences, and reaches every running tween (kill by target or
// id). To() drives any value through a getter and a setter: the start value is read when the tween
// starts (after its delay) and the setter gets each frame's value.
#pragma once

#include <functional>
#include <string_view>

#include "platform/math/MathUtil.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace engine {

class DOTween {
 public:
  template <class T>
  using Getter = std::function<T()>;
  template <class T>
  using Setter = std::function<void(const T&)>;

  static Tween To(Getter<float> getter, Setter<float> setter, float endValue, float duration);
  static Tween To(Getter<double> getter, Setter<double> setter, double endValue, float duration);
  // Rounded to the nearest whole number each frame (a counter).
  static Tween To(Getter<int> getter, Setter<int> setter, int endValue, float duration);
  static Tween To(Getter<Vector2> getter, Setter<Vector2> setter, Vector2 endValue, float duration);
  static Tween To(Getter<Vector3> getter, Setter<Vector3> setter, Vector3 endValue, float duration);
  // Colours too (r, g, b, a).
  static Tween To(Getter<Vector4> getter, Setter<Vector4> setter, Vector4 endValue, float duration);
  // Along the shorter arc.
  static Tween To(Getter<Quaternion> getter, Setter<Quaternion> setter, Quaternion endValue, float duration);

  // An empty sequence, playing.
  static engine::Sequence Sequence();

  // Kills the running tweens with that target (or id); returns how many.
  static int Kill(const Object* target, bool complete = false);
  static int Kill(std::string_view id, bool complete = false);
  static int KillAll(bool complete = false);
  static int Complete(const Object* target);
  static int Pause(const Object* target);
  static int Play(const Object* target);
  static bool IsTweening(const Object* target);
  // Tweens that are alive and not paused (those inside sequences not counted).
  static int TotalPlayingTweens();
  // Every tween alive at the top level, paused or playing (a sequence counts once).
  static int TotalActiveTweens();

  // Easing of tweens that set none. Sequences default to Linear.
  static Ease defaultEaseType;

  // Advances every tween by one frame. The engine calls this each frame (in its tween phase) once
  // a tween exists; tests without an engine may call it themselves.
  static void Update(float deltaTime, float unscaledDeltaTime);
  // Drops every tween without calling anything (the engine going away).
  static void Clear();
  // Clear, and the defaults as at start.
  static void Reset();
};

}  // namespace engine
