// TweenCore: the state of one tween behind its handles, and the timeline logic every kind shares
// (delay, loops, callbacks). A kind supplies its start-up (reading start values) and how to show a
// point within one loop. Internal to the tween module.
#pragma once

#include <limits>
#include <memory>
#include <string>

#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace engine::detail {

class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // Shows the tween at time t since it began (its delay included), firing start, update, loop and
  // completion callbacks as the time passes them.
  void Goto(double t);
  // Back to before the start: not complete, no loop done. Shows the start value if it had started
  // (a sequence rewinds its parts, last first).
  virtual void Rewind();
  // Completion as Kill(true) and Complete() do it.
  void ForceComplete();
  // Kills; quiet skips OnKill (the target is gone).
  void KillNow(bool quiet);
  bool TargetAlive() const;
  // Drops the callbacks and whatever a kind holds (getters, setters, parts), breaking cycles of
  // callbacks that hold their own tween. Only once no callback of it can be running.
  virtual void ReleaseFunctions();

  float LoopDuration() const { return LoopLength(); }
  int EffectiveLoops() const;  // -1 for endless
  double FullDuration() const;  // delay included; infinity when endless

  // Settings.
  float delay = 0;
  Ease ease = Ease::Unset;
  float overshoot = kDefaultOvershoot;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool realTime = false;
  bool autoKill = true;
  bool relative = false;
  int targetId = 0;
  const Object* targetPtr = nullptr;  // for reading back only; never dereferenced
  std::string id;
  TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;

  // State.
  bool active = true;  // not killed
  bool playing = true;
  bool started = false;
  bool complete = false;
  bool inSequence = false;
  bool locked = false;  // advanced at least once; a sequence no longer takes new parts
  double elapsed = 0;   // top-level tweens: time since they began, delay included
  double lastGoto = -1;
  int completedLoops = 0;

 protected:
  // Reads start values; called once, when the delay is over.
  virtual void Startup() {}
  // Shows position pos (0..LoopLength()) of loop number loopIndex.
  virtual void ApplyLoop(double pos, int loopIndex) = 0;
  virtual float LoopLength() const = 0;
  // The curve actually used.
  Ease EffectiveEase() const;
  // Eased fraction 0..1 for pos in a loop, played backwards on odd yo-yo loops.
  float Fraction(double pos, int loopIndex) const;

 private:
  static void Fire(const TweenCallback& callback) {
    if (callback) callback();
  }
};

// The tween manager's list: adds a top-level tween (made playing), and takes one off it when a
// sequence adopts it.
void RegisterTween(const std::shared_ptr<TweenCore>& core);
void AdoptIntoSequence(const std::shared_ptr<TweenCore>& core);

}  // namespace engine::detail
