/*
 * Keeps one shared list of top-level tweens and drives it frame by frame. To builds a core and
 * registers it, which also hooks Update into the engine; Update advances a copy of the list and
 * kills what has finished. The bulk calls walk such a copy too, because callbacks may add or kill
 * tweens midway. Dead or adopted entries leave the list only in Sweep, which waits until no update
 * pass is running. The list has no lock, so its callers must share one thread.
 */
#include "platform/tween/DOTween.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/object/Object.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/ValueTween.h"

namespace engine {

Ease DOTween::defaultEaseType = Ease::OutQuad;

namespace detail {
namespace {

// Every top-level tween, in the order made. Killed ones are swept after an update pass, when no
// callback of theirs can still be running.
struct TweenList {
  std::vector<std::shared_ptr<TweenCore>> tweens;
  // Working copy for the outermost Update. It is cleared after each pass, so it keeps its capacity
  // but holds no tween alive.
  std::vector<std::shared_ptr<TweenCore>> scratch;
  // Depth of Update calls now running, as a callback may call Update again; sweeping waits for 0.
  int updating = 0;
  bool hooked = false;
};

TweenList& List() {
  static TweenList list;
  return list;
}

// Lives in the engine's tween hook; when the engine goes, so does the hook and with it every tween
// (their targets went with the engine).
struct EngineHookGuard {
  // The flag is reset so that a tween made under a later engine hooks itself in again.
  ~EngineHookGuard() {
    List().hooked = false;
    DOTween::Clear();
  }
};

// Without an engine this does nothing and leaves the flag unset, so the next registration tries
// again.
void EnsureHooked() {
  TweenList& list = List();
  if (list.hooked || !Engine::Exists()) return;
  // Copies of the hook share this one guard, so its destructor runs once, when the last copy is
  // destroyed.
  auto guard = std::make_shared<EngineHookGuard>();
  Engine::Current().AddPhaseHook(FramePhase::Tweens, [guard] {
    DOTween::Update(Time::deltaTime(), Time::unscaledDeltaTime());
  });
  list.hooked = true;
}

// Adopted tweens leave the list with their functions intact, since their sequence still needs
// them; only dead ones have theirs released.
void Sweep() {
  TweenList& list = List();
  std::erase_if(list.tweens, [](const std::shared_ptr<TweenCore>& c) {
    if (c->active && !c->inSequence) return false;
    if (!c->active) c->ReleaseFunctions();
    return true;
  });
}

// Runs fn on a copy of the live top-level tweens, as fn may make or kill tweens.
template <class F>
int ForEachLive(F&& fn) {
  std::vector<std::shared_ptr<TweenCore>> copy = List().tweens;
  int count = 0;
  for (auto& c : copy) {
    // Checked again here because fn may have killed this tween while handling an earlier one.
    if (!c->active || c->inSequence) continue;
    if (fn(*c)) ++count;
  }
  if (List().updating == 0) Sweep();
  return count;
}

// Matches by instance id, not by pointer. Id 0 means the tween has no target, and a null target
// matches nothing.
bool HasTarget(const TweenCore& c, const Object* target) {
  return target && c.targetId != 0 && c.targetId == target->GetInstanceID();
}

}  // namespace

void RegisterTween(const std::shared_ptr<TweenCore>& core) {
  EnsureHooked();
  List().tweens.push_back(core);
}

// The flag alone makes a running pass skip the tween; its entry in the list goes at once, or after
// the pass when one is running.
void AdoptIntoSequence(const std::shared_ptr<TweenCore>& core) {
  core->inSequence = true;
  if (List().updating == 0) Sweep();
}

}  // namespace detail

namespace {
template <class T>
Tween MakeTo(DOTween::Getter<T> getter, DOTween::Setter<T> setter, T endValue, float duration) {
  auto core = std::make_shared<detail::ValueTween<T>>(std::move(getter), std::move(setter), endValue, duration);
  detail::RegisterTween(core);
  return Tween(core);
}
}  // namespace

Tween DOTween::To(Getter<float> g, Setter<float> s, float end, float duration) {
  return MakeTo<float>(std::move(g), std::move(s), end, duration);
}
Tween DOTween::To(Getter<double> g, Setter<double> s, double end, float duration) {
  return MakeTo<double>(std::move(g), std::move(s), end, duration);
}
Tween DOTween::To(Getter<int> g, Setter<int> s, int end, float duration) {
  return MakeTo<int>(std::move(g), std::move(s), end, duration);
}
Tween DOTween::To(Getter<Vector2> g, Setter<Vector2> s, Vector2 end, float duration) {
  return MakeTo<Vector2>(std::move(g), std::move(s), end, duration);
}
Tween DOTween::To(Getter<Vector3> g, Setter<Vector3> s, Vector3 end, float duration) {
  return MakeTo<Vector3>(std::move(g), std::move(s), end, duration);
}
Tween DOTween::To(Getter<Vector4> g, Setter<Vector4> s, Vector4 end, float duration) {
  return MakeTo<Vector4>(std::move(g), std::move(s), end, duration);
}
Tween DOTween::To(Getter<Quaternion> g, Setter<Quaternion> s, Quaternion end, float duration) {
  return MakeTo<Quaternion>(std::move(g), std::move(s), end, duration);
}

void DOTween::Update(float deltaTime, float unscaledDeltaTime) {
  auto& list = detail::List();
  ++list.updating;
  // Tweens made by callbacks during this pass first advance in the next one. The outer pass reuses
  // one buffer so that a steady frame allocates nothing.
  std::vector<std::shared_ptr<detail::TweenCore>> nested;
  // A nested pass needs its own buffer, because the outer one is still iterating over scratch.
  auto& pass = list.updating == 1 ? list.scratch : nested;
  pass.assign(list.tweens.begin(), list.tweens.end());
  for (auto& c : pass) {
    if (!c->active || c->inSequence) continue;
    // Tested before the playing check, so a paused tween whose target has gone is removed too.
    if (!c->TargetAlive()) {
      c->KillNow(true);
      continue;
    }
    if (!c->playing) continue;
    c->locked = true;
    c->elapsed += c->realTime ? unscaledDeltaTime : deltaTime;
    // The time is capped at the full length: elapsed 0.98 plus a 0.05 step gives 1.03, but a
    // 1-second tween is sent to 1.
    c->Goto(std::min(c->elapsed, c->FullDuration()));
    // Goto can run callbacks that kill this tween, so active is read again. Without autoKill a
    // finished tween stays listed, stopped.
    if (c->active && c->complete) {
      if (c->autoKill) {
        c->KillNow(false);
      } else {
        c->playing = false;
      }
    }
  }
  pass.clear();
  if (--list.updating == 0) detail::Sweep();
}

void DOTween::Reset() {
  Clear();
  defaultEaseType = Ease::OutQuad;
}

void DOTween::Clear() {
  auto& list = detail::List();
  // Moving the list out first keeps this loop valid if releasing a function touches the list. A
  // pass in progress still holds these tweens but skips them as inactive.
  auto all = std::move(list.tweens);
  list.tweens.clear();
  for (auto& c : all) {
    c->active = false;
    c->playing = false;
    c->ReleaseFunctions();
  }
}

int DOTween::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  return detail::ForEachLive([&](detail::TweenCore& c) {
    if (!detail::HasTarget(c, target)) return false;
    // Completion must come before the kill, while the tween is still active.
    if (complete) c.ForceComplete();
    c.KillNow(false);
    return true;
  });
}

int DOTween::Kill(std::string_view id, bool complete) {
  return detail::ForEachLive([&](detail::TweenCore& c) {
    // Tweens without an id are never matched, so an empty id kills nothing.
    if (c.id.empty() || c.id != id) return false;
    if (complete) c.ForceComplete();
    c.KillNow(false);
    return true;
  });
}

int DOTween::KillAll(bool complete) {
  return detail::ForEachLive([&](detail::TweenCore& c) {
    if (complete) c.ForceComplete();
    c.KillNow(false);
    return true;
  });
}

int DOTween::Complete(const Object* target) {
  return detail::ForEachLive([&](detail::TweenCore& c) {
    if (!detail::HasTarget(c, target)) return false;
    c.ForceComplete();
    // Completing may already have killed the tween. One without autoKill stays alive and is still
    // counted.
    if (c.active && c.autoKill) c.KillNow(false);
    return true;
  });
}

int DOTween::Pause(const Object* target) {
  return detail::ForEachLive([&](detail::TweenCore& c) {
    // Only tweens that were playing are changed and counted, so a second Pause returns 0.
    if (!detail::HasTarget(c, target) || !c.playing) return false;
    c.playing = false;
    return true;
  });
}

int DOTween::Play(const Object* target) {
  return detail::ForEachLive([&](detail::TweenCore& c) {
    // A completed tween is not resumed: it has no time left to run.
    if (!detail::HasTarget(c, target) || c.playing || c.complete) return false;
    c.playing = true;
    return true;
  });
}

// False as soon as the target is dead, even before the next Update removes the tween.
bool DOTween::IsTweening(const Object* target) {
  if (!target) return false;
  for (const auto& c : detail::List().tweens)
    if (c->active && !c->inSequence && c->playing && detail::HasTarget(*c, target) && c->TargetAlive()) return true;
  return false;
}

int DOTween::TotalPlayingTweens() {
  int count = 0;
  for (const auto& c : detail::List().tweens)
    if (c->active && !c->inSequence && c->playing) ++count;
  return count;
}

// Filters the list because killed tweens can remain in it until the next sweep.
int DOTween::TotalActiveTweens() {
  int count = 0;
  for (const auto& c : detail::List().tweens)
    if (c->active && !c->inSequence) ++count;
  return count;
}

}  // namespace engine
