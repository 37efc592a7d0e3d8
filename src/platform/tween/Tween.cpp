/*
 * Turns a time into a tween's state and forwards the calls of Tween handles to the shared core
 * behind them. Goto is the centre: it takes a time that includes the delay, finds the loop and the
 * position in it, has ApplyLoop show that, then fires the callbacks that are due. Any callback may
 * kill the tween, so active is checked again before work continues after one. Killing only clears
 * flags; the stored functions are released in a separate step.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/object/Object.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TweenCore.h"

namespace engine {
namespace detail {

// Gives -1 for endless and otherwise at least 1, so callers need to test only for a negative
// count.
int TweenCore::EffectiveLoops() const {
  if (loops == 0) return 1;
  // Endless loops of nothing would never end a frame's work; they play once.
  if (loops < 0) return LoopLength() > 0 ? -1 : 1;
  return loops;
}

// The delay counts once, not per loop: a delay of 0.5 and three loops of 2 give 6.5.
double TweenCore::FullDuration() const {
  const int n = EffectiveLoops();
  if (n < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(std::max(delay, 0.0f)) + static_cast<double>(LoopLength()) * n;
}

// Looks the target up by id and never touches the stored pointer, which may dangle once the object
// is destroyed. Id 0 means no target.
bool TweenCore::TargetAlive() const { return targetId == 0 || Object::FindById(targetId) != nullptr; }

Ease TweenCore::EffectiveEase() const { return ease == Ease::Unset ? DOTween::defaultEaseType : ease; }

// A loop without length counts as finished. Odd yoyo loops are mirrored before easing, so the way
// back retraces the same curve: a quarter into loop 1 gives the value at three quarters of loop 0.
float TweenCore::Fraction(double pos, int loopIndex) const {
  const double d = LoopLength();
  float f = d > 0 ? static_cast<float>(std::clamp(pos / d, 0.0, 1.0)) : 1.0f;
  if (loopType == LoopType::Yoyo && loopIndex % 2 == 1) f = 1 - f;
  return EaseEvaluate(EffectiveEase(), f, overshoot);
}

// With a delay of 0.5 and three loops of 2, t = 5 gives played 4.5, so loop 2 at position 0.5 with
// two loops done. At t = 6.5 it is loop 2 at position 2 with all three done.
void TweenCore::Goto(double t) {
  if (!active) return;
  const double wait = std::max(delay, 0.0f);
  if (t < wait) {
    // Only a sequence winding back brings a started tween before its start.
    if (started) ApplyLoop(0, 0);
    // Cleared so that loops and completion are reported again when time runs forward once more.
    completedLoops = 0;
    complete = false;
    lastGoto = t;
    return;
  }
  if (!started) {
    started = true;
    Startup();
    Fire(onStart);
    if (!active) return;
  }
  const double d = LoopLength();
  const int n = EffectiveLoops();
  const double played = t - wait;
  int loop = 0;
  double pos = 0;
  int done = 0;
  // Without length every loop is over at once; n is at least 1 here, as EffectiveLoops turns
  // endless into one.
  if (d <= 0) {
    loop = n - 1;
    done = n;
  } else {
    const double whole = std::floor(played / d);
    // Past the end, the last loop is held at its full length. Position 0 of a further loop would
    // show the start value again.
    if (n >= 0 && whole >= n) {
      loop = n - 1;
      pos = d;
      done = n;
    } else {
      // The cap keeps the cast within int; the position below uses the uncapped number.
      loop = static_cast<int>(std::min(whole, 1e9));
      pos = played - whole * d;
      done = loop;
    }
  }
  ApplyLoop(pos, loop);
  lastGoto = t;
  Fire(onUpdate);
  if (!active) return;
  // Time may have moved back, so the count follows it down and those loops are reported again.
  // Moving forward over several loops in one step fires onStepComplete once for each.
  if (done < completedLoops) completedLoops = done;
  while (completedLoops < done) {
    ++completedLoops;
    Fire(onStepComplete);
    if (!active) return;
  }
  if (n >= 0 && done >= n && !complete) {
    complete = true;
    Fire(onComplete);
  }
}

// Leaves elapsed alone; Restart resets it separately.
void TweenCore::Rewind() {
  if (started) ApplyLoop(0, 0);
  completedLoops = 0;
  complete = false;
  lastGoto = 0;
}

void TweenCore::ForceComplete() {
  if (!active || complete) return;
  if (!TargetAlive()) {
    KillNow(true);
    return;
  }
  // Going through Goto also fires whatever was still due: the start, each remaining loop, then
  // completion.
  if (EffectiveLoops() >= 0) {
    elapsed = FullDuration();
    Goto(elapsed);
    return;
  }
  // Endless: the end of the loop it is in.
  if (!started) {
    started = true;
    Startup();
    Fire(onStart);
    if (!active) return;
  }
  // An endless tween has no final time to go to, so completedLoops serves as the index of the
  // current loop, which is shown at its end.
  ApplyLoop(LoopLength(), completedLoops);
  Fire(onUpdate);
  if (!active) return;
  ++completedLoops;
  Fire(onStepComplete);
  if (!active) return;
  complete = true;
  Fire(onComplete);
}

void TweenCore::KillNow(bool quiet) {
  if (!active) return;
  // Cleared before onKill runs, so a callback that kills the tween again returns at once and
  // onKill is not repeated.
  active = false;
  playing = false;
  // The callbacks themselves are dropped later (ReleaseFunctions), as one of them may be running.
  if (!quiet) Fire(onKill);
}

// Also breaks the ownership cycle of a callback that captured a handle to its own tween.
void TweenCore::ReleaseFunctions() {
  onStart = onUpdate = onStepComplete = onComplete = onKill = nullptr;
}

}  // namespace detail

namespace {
// Setters do nothing on a killed (or empty) handle.
template <class F>
Tween& Set(Tween& self, F&& apply) {
  if (auto& c = self.core(); c && c->active) apply(*c);
  return self;
}
}  // namespace

Tween& Tween::SetDelay(float seconds) {
  return Set(*this, [&](detail::TweenCore& c) { c.delay = std::max(seconds, 0.0f); });
}
Tween& Tween::SetEase(Ease ease) {
  return Set(*this, [&](detail::TweenCore& c) { c.ease = ease; });
}
Tween& Tween::SetEase(Ease ease, float overshoot) {
  return Set(*this, [&](detail::TweenCore& c) {
    c.ease = ease;
    c.overshoot = overshoot;
  });
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  return Set(*this, [&](detail::TweenCore& c) {
    c.loops = loops < 0 ? -1 : loops;
    c.loopType = type;
  });
}
Tween& Tween::SetUpdate(bool independentOfTimeScale) {
  return Set(*this, [&](detail::TweenCore& c) { c.realTime = independentOfTimeScale; });
}
Tween& Tween::SetTarget(const Object* target) {
  return Set(*this, [&](detail::TweenCore& c) {
    c.targetId = target ? target->GetInstanceID() : 0;
    c.targetPtr = target;
  });
}
Tween& Tween::SetId(std::string id) {
  return Set(*this, [&](detail::TweenCore& c) { c.id = std::move(id); });
}
Tween& Tween::SetAutoKill(bool autoKill) {
  return Set(*this, [&](detail::TweenCore& c) { c.autoKill = autoKill; });
}
Tween& Tween::SetRelative(bool relative) {
  return Set(*this, [&](detail::TweenCore& c) { c.relative = relative; });
}
Tween& Tween::OnStart(TweenCallback callback) {
  return Set(*this, [&](detail::TweenCore& c) { c.onStart = std::move(callback); });
}
Tween& Tween::OnUpdate(TweenCallback callback) {
  return Set(*this, [&](detail::TweenCore& c) { c.onUpdate = std::move(callback); });
}
Tween& Tween::OnStepComplete(TweenCallback callback) {
  return Set(*this, [&](detail::TweenCore& c) { c.onStepComplete = std::move(callback); });
}
Tween& Tween::OnComplete(TweenCallback callback) {
  return Set(*this, [&](detail::TweenCore& c) { c.onComplete = std::move(callback); });
}
Tween& Tween::OnKill(TweenCallback callback) {
  return Set(*this, [&](detail::TweenCore& c) { c.onKill = std::move(callback); });
}

void Tween::Kill(bool complete) {
  if (!core_ || !core_->active) return;
  // Only keep is used from here on, and KillNow does nothing if a callback has already killed the
  // tween.
  auto keep = core_;  // a callback may drop this handle
  if (complete) keep->ForceComplete();
  keep->KillNow(false);
}

void Tween::Complete() {
  if (!core_ || !core_->active) return;
  auto keep = core_;
  keep->ForceComplete();
  if (!keep->active) return;
  // A tween inside a sequence is only paused, not killed, because the sequence still drives it and
  // may wind it back.
  if (keep->autoKill && !keep->inSequence) {
    keep->KillNow(false);
  } else {
    keep->playing = false;
  }
}

void Tween::Pause() {
  if (core_ && core_->active) core_->playing = false;
}
void Tween::Play() {
  if (core_ && core_->active) core_->playing = true;
}
void Tween::TogglePause() {
  if (core_ && core_->active) core_->playing = !core_->playing;
}
void Tween::Restart() {
  if (!core_ || !core_->active || core_->inSequence) return;
  // Checked first because Rewind writes the start value, which must not reach a destroyed target.
  if (!core_->TargetAlive()) {
    core_->KillNow(true);
    return;
  }
  core_->Rewind();
  core_->elapsed = 0;
  core_->playing = true;
}

bool Tween::IsActive() const { return core_ && core_->active; }
bool Tween::IsPlaying() const { return IsActive() && core_->playing; }
// Unlike IsPlaying, this does not ask for an active tween, so completion can still be read after
// an auto-kill.
bool Tween::IsComplete() const { return core_ && core_->complete; }
int Tween::CompletedLoops() const { return core_ ? core_->completedLoops : 0; }

float Tween::Duration(bool includeLoops) const {
  if (!core_) return 0;
  const float d = core_->LoopDuration();
  if (!includeLoops) return d;
  const int n = core_->EffectiveLoops();
  return n < 0 ? std::numeric_limits<float>::infinity() : d * static_cast<float>(n);
}

float Tween::Elapsed(bool includeLoops) const {
  if (!core_) return 0;
  // A sequence drives its children through Goto, so their time is in lastGoto, which can be
  // negative before the first step.
  const double since = core_->inSequence ? std::max(core_->lastGoto, 0.0) : core_->elapsed;
  const double played = std::max(since - core_->delay, 0.0);
  const double d = core_->LoopDuration();
  if (includeLoops || d <= 0) return static_cast<float>(played);
  // With loops of 2, 5 seconds played gives 1. After 6 seconds the remainder is 0, which the check
  // below turns into 2 if the tween is complete.
  const double within = played - std::floor(played / d) * d;
  // At the very end of the last loop, that loop is whole rather than empty.
  if (within == 0 && core_->complete && played > 0) return static_cast<float>(d);
  return static_cast<float>(within);
}

const Object* Tween::target() const { return core_ && core_->TargetAlive() ? core_->targetPtr : nullptr; }

}  // namespace engine
