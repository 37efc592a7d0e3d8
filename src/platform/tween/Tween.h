// Tween: a handle to a running interpolation (a value tween, a sequence or a delayed call). The
// tween itself lives in the tween manager until it completes or is killed; the handle stays safe
// to use after that (setters do nothing, IsActive() is false). Setters chain:
//   DOMove(tr, {0, 0, 5}, 0.2f).SetEase(Ease::OutBack).OnComplete([] { ... });
// A tween with a target (SetTarget, or the object a shortcut animates) ends quietly when that object
// is destroyed: no further value is written and no callback runs. Tweens advance once per frame,
// after routines, with the game's scaled frame time, or the unscaled one after SetUpdate(true).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/tween/Ease.h"

namespace engine {

class Object;

enum class LoopType : int {
  Restart = 0,      // each loop starts again from the start value
  Yoyo = 1,         // every second loop plays backwards
  Incremental = 2,  // each loop continues from where the last one ended
};

using TweenCallback = std::function<void()>;

namespace detail {
class TweenCore;
}

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  // Seconds before the tween starts; its start value is read when the delay is over.
  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  Tween& SetEase(Ease ease, float overshoot);
  // loops -1 plays for ever. Loops of 0 count as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // true: runs on unscaled time, so a time scale of 0 does not stop it.
  Tween& SetUpdate(bool independentOfTimeScale);
  // The object whose destruction ends the tween, and which DOTween::Kill(target) finds.
  Tween& SetTarget(const Object* target);
  Tween& SetId(std::string id);
  // false keeps the tween (paused at its end) after it completes, so it can be restarted.
  Tween& SetAutoKill(bool autoKill);
  // The end value is added to the start value read when the tween starts.
  Tween& SetRelative(bool relative = true);

  Tween& OnStart(TweenCallback callback);
  Tween& OnUpdate(TweenCallback callback);
  // After every loop, the last one included.
  Tween& OnStepComplete(TweenCallback callback);
  Tween& OnComplete(TweenCallback callback);
  // When the tween goes (completed with auto-kill, or killed), unless its target went first.
  Tween& OnKill(TweenCallback callback);

  // Stops the tween where it is; with complete, it first jumps to its end and calls OnComplete.
  void Kill(bool complete = false);
  // Jumps to the end (of the current loop for an endless tween) and completes.
  void Complete();
  void Pause();
  void Play();
  void TogglePause();
  // Back to the start value and playing again, the delay included.
  void Restart();

  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  int CompletedLoops() const;
  // One loop's length without the delay, or every loop's (infinity for an endless tween).
  float Duration(bool includeLoops = true) const;
  // Time played, without the delay.
  float Elapsed(bool includeLoops = true) const;
  const Object* target() const;
  explicit operator bool() const { return IsActive(); }

  const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

 protected:
  std::shared_ptr<detail::TweenCore> core_;
};

}  // namespace engine
