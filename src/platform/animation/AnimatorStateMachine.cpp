/*
 * Plays a controller's states for one animator. EnsureController copies the parameters and
 * per-state data whenever a different controller is assigned, and restarts playback. Step advances
 * the current state and, during a cross-fade, the next one, firing events on the way; it then ends
 * a fade that has run out, tries one transition and applies the pose. TryTransitions tests
 * candidates with ExitTimeReached and ConditionsHold, then resets their triggers and calls
 * StartTransition. Event handlers may replace the controller or destroy the animator, so Step
 * checks for both before it goes on.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/animation/AnimatorInternal.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"

// The animator's state machine: the controller's parameters and states, transitions and the
// advance of the playing states.
namespace engine {
namespace {

using ParamType = AnimatorControllerParameterType;

const char* ParamTypeName(ParamType t) {
  switch (t) {
    case ParamType::Float: return "a float";
    case ParamType::Int: return "an int";
    case ParamType::Bool: return "a bool";
    case ParamType::Trigger: return "a trigger";
  }
  return "?";
}

}  // namespace

std::string Animator::Impl::ObjectName() const { return self.gameObject().name(); }

// Does nothing while the same controller stays assigned. A change drops parameter values, fades
// and bone bindings, since their indices belong to the old controller.
void Animator::Impl::EnsureController() {
  if (bound == self.controller.get()) return;
  holder = self.controller;
  bound = holder.get();
  params.clear();
  bindings.clear();
  slots.clear();
  current = {};
  next = {};
  inTransition = false;
  currentInfo.clear();
  nextInfo.clear();
  bonesBound = false;
  // Step compares this counter after firing events, so a rebind made by an event ends the rest of
  // that step's playback.
  ++playGeneration;
  if (!bound) return;
  for (const AnimatorControllerParameter& p : bound->parameters()) {
    Param v;
    v.hash = p.nameHash;
    v.type = p.type;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    v.b = p.defaultBool;
    params.push_back(v);
  }
  // bindings runs parallel to the controller's states, so a state index is valid in both.
  bindings.resize(bound->states().size());
  for (size_t i = 0; i < bindings.size(); ++i) {
    const AnimatorState& s = bound->states()[i];
    StateBinding& b = bindings[i];
    b.clip = s.clip;
    b.length = s.clip ? s.clip->length() : 0;
    b.loop = s.looping();
    b.speed = s.speed;
  }
  if (bound->defaultState() >= 0) {
    current.state = bound->defaultState();
    current.fresh = true;
  }
}

// Parameter lookup; logs what was wrong and answers null.
auto Animator::Impl::Find(int hash, std::string_view name, bool byName, ParamType type, const char* action) -> Param* {
  // Binds first, so a parameter can be set right after a controller is assigned, before any Step.
  EnsureController();
  auto who = [&] { return byName ? "'" + std::string(name) + "'" : "with id " + std::to_string(hash); };
  if (!bound) {
    Log::Warning("Animator '" + ObjectName() + "' has no controller: cannot " + action + " parameter " + who());
    return nullptr;
  }
  for (size_t i = 0; i < params.size(); ++i) {
    if (params[i].hash != hash) continue;
    // GetBool reads a trigger too (is it set?).
    const bool readTrigger = type == ParamType::Bool && params[i].type == ParamType::Trigger && std::string_view(action) == "get";
    if (params[i].type != type && !readTrigger) {
      // params was filled in the order of bound->parameters(), so the same index finds the name.
      Log::Warning("Animator '" + ObjectName() + "': parameter '" + bound->parameters()[i].name + "' is " +
                   ParamTypeName(params[i].type) + ", not " + ParamTypeName(type) + ": cannot " + action + " it");
      return nullptr;
    }
    return &params[i];
  }
  Log::Warning("Animator '" + ObjectName() + "': no parameter " + who() + " to " + action);
  return nullptr;
}

// A state without a clip, or with an empty one, counts as one second long: this avoids dividing by
// zero and makes its normalised time equal its seconds.
double Animator::Impl::NormLength(int state) const {
  const double l = state >= 0 ? bindings[state].length : 0;
  return l > 0 ? l : 1;
}

AnimatorStateInfo Animator::Impl::StateInfo(const Playing& p) const {
  AnimatorStateInfo info;
  if (!bound || p.state < 0) return info;
  const AnimatorState& s = bound->states()[p.state];
  const StateBinding& b = bindings[p.state];
  info.shortNameHash = s.nameHash;
  info.fullPathHash = s.fullPathHash;
  info.length = static_cast<float>(b.length);
  // Uses time, not elapsed: at length 2, a looping state at time 5 reports 2.5, while a
  // non-looping one stays at 1.
  info.normalizedTime = static_cast<float>(p.time / NormLength(p.state));
  info.speed = s.speed;
  info.speedMultiplier = self.speed;
  info.loop = b.loop;
  return info;
}

// Uses elapsed, which goes on growing after time has stopped at the clip's end. A non-looping
// state of length 2 reaches 1.5 after 3 seconds, so exit times above 1 still work.
double Animator::Impl::ExitNormalized(const Playing& p) const { return p.elapsed / NormLength(p.state); }

// All conditions must hold, so an empty list holds at once. An index outside params makes the
// transition impossible.
bool Animator::Impl::ConditionsHold(const AnimatorStateTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    if (c.parameterIndex < 0 || c.parameterIndex >= static_cast<int>(params.size())) return false;
    const Param& p = params[c.parameterIndex];
    const double value = p.type == ParamType::Int ? static_cast<double>(p.i) : static_cast<double>(p.f);
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = p.b; break;
      case AnimatorConditionMode::IfNot: ok = !p.b; break;
      case AnimatorConditionMode::Greater: ok = value > c.threshold; break;
      case AnimatorConditionMode::Less: ok = value < c.threshold; break;
      // Equality compares integers, with the threshold rounded to the nearest: 2.6 matches 3.
      case AnimatorConditionMode::Equals: ok = p.i == static_cast<int>(std::lround(c.threshold)); break;
      case AnimatorConditionMode::NotEquals: ok = p.i != static_cast<int>(std::lround(c.threshold)); break;
    }
    if (!ok) return false;
  }
  return true;
}

// Call only after ConditionsHold has passed for the same transition, as that call has checked the
// upper bound of the indices. Resetting the flag makes one trigger good for one transition.
void Animator::Impl::ConsumeTriggers(const AnimatorStateTransition& t) {
  for (const AnimatorCondition& c : t.conditions)
    if (c.parameterIndex >= 0 && params[c.parameterIndex].type == ParamType::Trigger) params[c.parameterIndex].b = false;
}

// Looping states reach an exit time below 1 once per loop, as playback crosses it; a
// non-looping state has reached it from then on.
bool Animator::Impl::ExitTimeReached(const AnimatorStateTransition& t, double prevN, double curN) const {
  const double e = t.exitTime;
  if (!bindings[current.state].loop) return curN >= e;
  if (e >= 1) return prevN < e && curN >= e;
  // Finds the first loop whose exit point lies after prevN. With exitTime 0.5, prevN 1.4 and curN
  // 1.6, floor(0.9) + 1 gives k = 1, and 1.5 <= 1.6 is a hit; from prevN 1.5 the next point is
  // 2.5, so the same crossing is not counted twice.
  double k = std::floor(prevN - e) + 1;
  if (k < 0) k = 0;
  return k + e <= curN;
}

void Animator::Impl::StartTransition(int destination, float duration) {
  if (inTransition) current = next;  // what was being faded to becomes the source
  Playing target;
  target.state = destination;
  target.fresh = true;
  if (duration <= 0) {
    current = target;
    inTransition = false;
  } else {
    next = target;
    inTransition = true;
    fadeElapsed = 0;
    fadeDuration = duration;
  }
}

bool Animator::Impl::TryTransitions(double prevN) {
  if (current.state < 0) return false;
  const double curN = ExitNormalized(current);
  for (const AnimatorStateTransition& t : bound->anyStateTransitions()) {
    // During a fade, a transition to the state already being faded to would restart it on each
    // step; outside a fade, the current state is only re-entered with canTransitionToSelf.
    if (inTransition ? t.destinationIndex == next.state : (t.destinationIndex == current.state && !t.canTransitionToSelf)) continue;
    if (t.hasExitTime && !ExitTimeReached(t, prevN, curN)) continue;
    if (!ConditionsHold(t)) continue;
    // Triggers are reset only for the transition taken; the first match in list order wins, and a
    // step takes at most one.
    ConsumeTriggers(t);
    StartTransition(t.destinationIndex, t.duration);
    return true;
  }
  // A cross-fade runs to its end before the target's own transitions are considered.
  if (inTransition) return false;
  for (const AnimatorStateTransition& t : bound->states()[current.state].transitions) {
    if (t.hasExitTime && !ExitTimeReached(t, prevN, curN)) continue;
    if (!ConditionsHold(t)) continue;
    ConsumeTriggers(t);
    StartTransition(t.destinationIndex, t.duration);
    return true;
  }
  return false;
}

// Advances a playing state by its share of step; fires its events. False as FireWindow.
bool Animator::Impl::Advance(Playing& p, double step, float weight, const ObjectRef<Animator>& alive) {
  const StateBinding& b = bindings[p.state];
  const double ds = std::max(0.0, step * b.speed);
  const double from = p.time;
  const bool includeFrom = p.fresh;
  p.fresh = false;
  p.elapsed += ds;
  // A looping state's time is not wrapped, so its whole part counts loops. A non-looping state of
  // length 2 at 1.9, advanced by 0.3, stops at 2 while elapsed moves on by the full 0.3.
  p.time = (b.loop || b.length <= 0) ? p.time + ds : std::min(p.time + ds, b.length);
  return FireWindow(p.state, from, p.time, includeFrom, weight, alive);
}

void Animator::Impl::Step(float dt) {
  EnsureController();
  if (!bound || current.state < 0) return;
  if (!bonesBound) BindBones();
  // Events run inside Advance and may destroy this animator, so alive is tested before any member
  // is touched again.
  const ObjectRef<Animator> alive(&self);
  const int playGen = playGeneration;
  // Playback runs forwards only: a negative speed holds the pose.
  const double step = std::max(0.0, static_cast<double>(dt) * self.speed);
  // The fade's weight is taken before this step's time is added, so a new fade starts at 0.
  const float w = inTransition && fadeDuration > 0 ? std::clamp(fadeElapsed / fadeDuration, 0.0f, 1.0f) : 0.0f;

  double prevN = ExitNormalized(current);
  const double prevNextN = inTransition ? ExitNormalized(next) : 0;
  bool ok = Advance(current, step, inTransition ? 1 - w : 1, alive);
  if (!alive.Get()) return;
  if (ok && playGen == playGeneration && inTransition) {
    ok = Advance(next, step, w, alive);
    if (!alive.Get()) return;
  }
  if (ok && playGen == playGeneration) {
    if (inTransition) {
      fadeElapsed += static_cast<float>(step);
      if (fadeElapsed >= fadeDuration) {
        current = next;
        next = {};
        inTransition = false;
        // The target is now current, so exit times must be compared with its own position before
        // this step, not the old source's.
        prevN = prevNextN;
      }
    }
    TryTransitions(prevN);
  }
  if (!bound || current.state < 0) return;
  ApplyPose();
  RefreshClipInfo();
}
}  // namespace engine
