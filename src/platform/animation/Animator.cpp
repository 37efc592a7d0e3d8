#include "platform/animation/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <string_view>
#include <unordered_map>

#include "platform/animation/AnimationClip.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/ObjectRef.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"

namespace engine {
namespace {

using ParamType = AnimatorControllerParameterType;

// Every enabled animator, advanced by one engine hook. Entries removed during a pass are nulled
// and swept after it, so a receiver may disable or destroy animators mid-pass.
struct AnimatorList {
  std::vector<Animator*> items;
  int running = 0;
  bool dirty = false;
  bool hooked = false;
};

AnimatorList& List() {
  static AnimatorList list;
  return list;
}

// Lives in the engine's hook: when that engine goes, the next one hooks afresh.
struct HookGuard {
  ~HookGuard() { List().hooked = false; }
};

void RunAll() {
  AnimatorList& list = List();
  const float dt = Time::deltaTime();
  ++list.running;
  const size_t count = list.items.size();  // animators enabled during the pass start next frame
  for (size_t i = 0; i < count; ++i)
    if (Animator* a = list.items[i]) a->Update(dt);
  if (--list.running == 0 && list.dirty) {
    std::erase(list.items, nullptr);
    list.dirty = false;
  }
}

void EnsureHooked() {
  AnimatorList& list = List();
  if (list.hooked || !Engine::Exists()) return;
  auto guard = std::make_shared<HookGuard>();
  Engine::Current().AddPhaseHook(FramePhase::Animation, [guard] { RunAll(); });
  list.hooked = true;
}

void ListAdd(Animator* a) {
  EnsureHooked();
  List().items.push_back(a);
}

void ListRemove(Animator* a) {
  AnimatorList& list = List();
  auto it = std::find(list.items.begin(), list.items.end(), a);
  if (it == list.items.end()) return;
  if (list.running > 0) {
    *it = nullptr;
    list.dirty = true;
  } else {
    list.items.erase(it);
  }
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Quaternion Slerp(const Quaternion& a, Quaternion b, float t) {
  float c = glm::dot(a, b);
  if (c < 0) {
    b = -b;
    c = -c;
  }
  if (c > 0.9995f) return glm::normalize(a * (1 - t) + b * t);
  const float theta = std::acos(std::min(c, 1.0f));
  const float s = std::sin(theta);
  return a * (std::sin((1 - t) * theta) / s) + b * (std::sin(t * theta) / s);
}

const char* ParamTypeName(ParamType t) {
  switch (t) {
    case ParamType::Float: return "a float";
    case ParamType::Int: return "an int";
    case ParamType::Bool: return "a bool";
    case ParamType::Trigger: return "a trigger";
  }
  return "?";
}

constexpr std::uint8_t kRot = 1, kPos = 2, kScale = 4;

}  // namespace

struct Animator::Impl {
  struct Channel {
    int slot;
    int bone;  // index into the clip's bones()
  };
  struct StateBinding {
    std::shared_ptr<AnimationClip> clip;
    std::vector<Channel> channels;
    std::vector<AnimationEvent> events;  // the clip's events when last bound
    double length = 0;
    bool loop = false;
    float speed = 1;
  };
  // A bone the controller's clips animate, with the two poses a cross-fade blends.
  struct Slot {
    Transform* transform = nullptr;
    Object* object = nullptr;  // the same, as the registry knows it: a gone bone is skipped
    int id = 0;
    Vector3 position[2];
    Quaternion rotation[2];
    Vector3 scale[2];
    std::uint8_t mask[2] = {0, 0};
  };
  struct Playing {
    int state = -1;
    double time = 0;     // seconds into the state: grows for a loop, stops at the end otherwise
    double elapsed = 0;  // seconds played, unclamped: exit times of non-looping states
    bool fresh = false;  // just entered: events at its start time fire at the next advance
  };
  struct Param {
    int hash = 0;
    ParamType type = ParamType::Float;
    float f = 0;
    int i = 0;
    bool b = false;
    float velocity = 0;  // SetFloat's damping
  };

  explicit Impl(Animator& a) : self(a) {}

  Animator& self;
  const AnimatorController* bound = nullptr;
  std::shared_ptr<AnimatorController> holder;
  bool bonesBound = false;
  std::vector<Param> params;
  std::vector<StateBinding> bindings;
  std::vector<Slot> slots;
  Playing current, next;
  bool inTransition = false;
  float fadeElapsed = 0, fadeDuration = 0;
  std::vector<AnimatorClipInfo> currentInfo, nextInfo;
  int playGeneration = 0;  // bumped when the playing state is replaced from outside the update
  int bindGeneration = 0;
  bool listed = false;
  std::deque<AnimationEvent> fired;  // one record per nesting depth, reused
  int depth = 0;

  std::string ObjectName() const { return self.gameObject().name(); }

  void EnsureController() {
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

  void BindBones() {
    slots.clear();
    Transform& root = self.transform();
    // Clips of one controller animate the same bones: find each path once per bind.
    std::unordered_map<std::string_view, Transform*> found;
    for (StateBinding& b : bindings) {
      b.channels.clear();
      b.events.clear();
      if (!b.clip) continue;
      b.length = b.clip->length();
      b.events = b.clip->events();
      const auto& bones = b.clip->bones();
      for (size_t i = 0; i < bones.size(); ++i) {
        auto [at, added] = found.try_emplace(bones[i].path, nullptr);
        if (added) at->second = root.Find(bones[i].path);
        Transform* t = at->second;
        if (!t) continue;  // a bone this model lacks: not animated
        int slot = -1;
        for (size_t s = 0; s < slots.size(); ++s)
          if (slots[s].transform == t) slot = static_cast<int>(s);
        if (slot < 0) {
          Slot s;
          s.transform = t;
          s.object = t;
          s.id = t->GetInstanceID();
          slots.push_back(s);
          slot = static_cast<int>(slots.size()) - 1;
        }
        b.channels.push_back({slot, static_cast<int>(i)});
      }
    }
    bonesBound = true;
    ++bindGeneration;
  }

  // Parameter lookup; logs what was wrong and answers null.
  Param* Find(int hash, std::string_view name, bool byName, ParamType type, const char* action) {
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
        Log::Warning("Animator '" + ObjectName() + "': parameter '" + bound->parameters()[i].name + "' is " +
                     ParamTypeName(params[i].type) + ", not " + ParamTypeName(type) + ": cannot " + action + " it");
        return nullptr;
      }
      return &params[i];
    }
    Log::Warning("Animator '" + ObjectName() + "': no parameter " + who() + " to " + action);
    return nullptr;
  }

  double NormLength(int state) const {
    const double l = state >= 0 ? bindings[state].length : 0;
    return l > 0 ? l : 1;
  }

  AnimatorStateInfo StateInfo(const Playing& p) const {
    AnimatorStateInfo info;
    if (!bound || p.state < 0) return info;
    const AnimatorState& s = bound->states()[p.state];
    const StateBinding& b = bindings[p.state];
    info.shortNameHash = s.nameHash;
    info.fullPathHash = s.fullPathHash;
    info.length = static_cast<float>(b.length);
    info.normalizedTime = static_cast<float>(p.time / NormLength(p.state));
    info.speed = s.speed;
    info.speedMultiplier = self.speed;
    info.loop = b.loop;
    return info;
  }

  double ExitNormalized(const Playing& p) const { return p.elapsed / NormLength(p.state); }

  bool ConditionsHold(const AnimatorStateTransition& t) const {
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
        case AnimatorConditionMode::Equals: ok = p.i == static_cast<int>(std::lround(c.threshold)); break;
        case AnimatorConditionMode::NotEquals: ok = p.i != static_cast<int>(std::lround(c.threshold)); break;
      }
      if (!ok) return false;
    }
    return true;
  }

  void ConsumeTriggers(const AnimatorStateTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
      if (c.parameterIndex >= 0 && params[c.parameterIndex].type == ParamType::Trigger) params[c.parameterIndex].b = false;
  }

  // Looping states reach an exit time below 1 once per loop, as playback crosses it; a
  // non-looping state has reached it from then on.
  bool ExitTimeReached(const AnimatorStateTransition& t, double prevN, double curN) const {
    const double e = t.exitTime;
    if (!bindings[current.state].loop) return curN >= e;
    if (e >= 1) return prevN < e && curN >= e;
    double k = std::floor(prevN - e) + 1;
    if (k < 0) k = 0;
    return k + e <= curN;
  }

  void StartTransition(int destination, float duration) {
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

  bool TryTransitions(double prevN) {
    if (current.state < 0) return false;
    const double curN = ExitNormalized(current);
    for (const AnimatorStateTransition& t : bound->anyStateTransitions()) {
      if (inTransition ? t.destinationIndex == next.state : (t.destinationIndex == current.state && !t.canTransitionToSelf)) continue;
      if (t.hasExitTime && !ExitTimeReached(t, prevN, curN)) continue;
      if (!ConditionsHold(t)) continue;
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

  // Calls OnAnimationEvent on the enabled components of the animator's object. False when the
  // animator went away meanwhile.
  bool Dispatch(const AnimationEvent& e, const ObjectRef<Animator>& alive) {
    // An object on its way out (destroyed by an earlier receiver) takes no more events.
    if (self.IsDestroying()) return true;
    const auto& components = self.gameObject().components();
    // Receivers may add or destroy components: take their ids first.
    std::array<int, 32> fixedIds;
    std::vector<int> moreIds;
    int* ids = fixedIds.data();
    const size_t n = components.size();
    if (n > fixedIds.size()) {
      moreIds.resize(n);
      ids = moreIds.data();
    }
    for (size_t i = 0; i < n; ++i) ids[i] = components[i]->GetInstanceID();
    bool taken = false;
    for (size_t i = 0; i < n; ++i) {
      auto* c = dynamic_cast<Component*>(Object::FindById(ids[i]));
      if (!c || !c->enabled() || c->IsDestroying()) continue;
      if (c->OnAnimationEvent(e)) taken = true;
      if (!alive.Get()) return false;
    }
    if (!taken && e.messageOptions == SendMessageOptions::RequireReceiver)
      Log::Error("AnimationEvent '" + e.functionName + "' on animator '" + ObjectName() + "' has no receiver");
    return true;
  }

  // Fires the events of state whose time in the state lies in (from, to], or [from, to] for a
  // state that has just started. False when the animator went away or its state was replaced.
  bool FireWindow(int state, double from, double to, bool includeFrom, float weight, const ObjectRef<Animator>& alive) {
    if (bindings[state].events.empty()) return true;
    const double length = bindings[state].length;
    if (length <= 0) return true;
    const bool loop = bindings[state].loop;
    long long kFirst = loop ? static_cast<long long>(std::floor(from / length)) : 0;
    const long long kLast = loop ? static_cast<long long>(std::floor(to / length)) : 0;
    if (kLast - kFirst > 64) {  // a huge step over a tiny loop: the last cycles are enough
      kFirst = kLast - 64;
      includeFrom = false;
    }
    const int playGen = playGeneration;
    for (long long k = kFirst; k <= kLast; ++k) {
      const double base = static_cast<double>(k) * length;
      for (size_t i = 0; i < bindings[state].events.size(); ++i) {
        const float et = bindings[state].events[i].time;
        if (et < 0 || et > length) continue;
        const double at = base + et;
        if (at > to) break;
        if (at < from || (at == from && !includeFrom)) continue;
        if (fired.size() <= static_cast<size_t>(depth)) fired.emplace_back();
        AnimationEvent& record = fired[depth];
        record = bindings[state].events[i];
        record.animatorClipInfo.clip = bindings[state].clip;
        record.animatorClipInfo.weight = weight;
        Playing p;
        p.state = state;
        p.time = at;
        record.animatorStateInfo = StateInfo(p);
        const int bindGen = bindGeneration;
        ++depth;
        const bool ok = Dispatch(record, alive);
        if (!ok) return false;
        --depth;
        if (playGeneration != playGen || !bound) return false;
        if (bindGeneration != bindGen) {
          // Rebound by a receiver: go on with the new list after this event's time.
          const auto& list = bindings[state].events;
          auto it = std::upper_bound(list.begin(), list.end(), et, [](float t, const AnimationEvent& ev) { return t < ev.time; });
          i = static_cast<size_t>(it - list.begin());
          if (i == 0) continue;
          --i;
        }
      }
    }
    return true;
  }

  // Advances a playing state by its share of step; fires its events. False as FireWindow.
  bool Advance(Playing& p, double step, float weight, const ObjectRef<Animator>& alive) {
    const StateBinding& b = bindings[p.state];
    const double ds = std::max(0.0, step * b.speed);
    const double from = p.time;
    const bool includeFrom = p.fresh;
    p.fresh = false;
    p.elapsed += ds;
    p.time = (b.loop || b.length <= 0) ? p.time + ds : std::min(p.time + ds, b.length);
    return FireWindow(p.state, from, p.time, includeFrom, weight, alive);
  }

  double ClipTime(const Playing& p) const {
    const double length = bindings[p.state].length;
    if (length <= 0) return 0;
    if (bindings[p.state].loop) return std::fmod(p.time, length);
    return std::min(p.time, length);
  }

  bool Valid(const Slot& s) const { return Object::FindById(s.id) == s.object; }

  void SampleInto(const Playing& p, int which) {
    const StateBinding& b = bindings[p.state];
    if (!b.clip) return;
    const auto& bones = b.clip->bones();
    const float t = static_cast<float>(ClipTime(p));
    for (const Channel& ch : b.channels) {
      if (ch.bone >= static_cast<int>(bones.size())) continue;
      const AnimationClip::BoneCurves& curves = bones[ch.bone];
      Slot& s = slots[ch.slot];
      if (!curves.rotation.empty()) {
        s.rotation[which] = curves.rotation.Sample(t);
        s.mask[which] |= kRot;
      }
      if (!curves.position.empty()) {
        s.position[which] = curves.position.Sample(t);
        s.mask[which] |= kPos;
      }
      if (!curves.scale.empty()) {
        s.scale[which] = curves.scale.Sample(t);
        s.mask[which] |= kScale;
      }
    }
  }

  void ApplyPose() {
    if (current.state < 0 || slots.empty()) return;
    for (Slot& s : slots) s.mask[0] = s.mask[1] = 0;
    SampleInto(current, 0);
    float w = 0;
    if (inTransition) {
      SampleInto(next, 1);
      w = fadeDuration > 0 ? std::clamp(fadeElapsed / fadeDuration, 0.0f, 1.0f) : 1.0f;
    }
    for (Slot& s : slots) {
      const std::uint8_t any = s.mask[0] | s.mask[1];
      if (!any || !Valid(s)) continue;
      Transform& t = *s.transform;
      // A channel only one side animates blends with the bone's value as it stands.
      if (any & kRot) {
        const Quaternion a = (s.mask[0] & kRot) ? s.rotation[0] : t.localRotation();
        const Quaternion b = (s.mask[1] & kRot) ? s.rotation[1] : t.localRotation();
        t.set_localRotation(inTransition ? Slerp(a, b, w) : a);
      }
      if (any & kPos) {
        const Vector3 a = (s.mask[0] & kPos) ? s.position[0] : t.localPosition();
        const Vector3 b = (s.mask[1] & kPos) ? s.position[1] : t.localPosition();
        t.set_localPosition(inTransition ? Lerp(a, b, w) : a);
      }
      if (any & kScale) {
        const Vector3 a = (s.mask[0] & kScale) ? s.scale[0] : t.localScale();
        const Vector3 b = (s.mask[1] & kScale) ? s.scale[1] : t.localScale();
        t.set_localScale(inTransition ? Lerp(a, b, w) : a);
      }
    }
  }

  void SetInfo(std::vector<AnimatorClipInfo>& info, const Playing& p, float weight) {
    if (p.state < 0 || !bindings[p.state].clip) {
      info.clear();
      return;
    }
    info.resize(1);
    if (info[0].clip != bindings[p.state].clip) info[0].clip = bindings[p.state].clip;
    info[0].weight = weight;
  }

  void RefreshClipInfo() {
    const float w = inTransition && fadeDuration > 0 ? std::clamp(fadeElapsed / fadeDuration, 0.0f, 1.0f) : 0.0f;
    SetInfo(currentInfo, current, inTransition ? 1 - w : 1);
    if (inTransition) SetInfo(nextInfo, next, w);
    else nextInfo.clear();
  }

  void Step(float dt) {
    EnsureController();
    if (!bound || current.state < 0) return;
    if (!bonesBound) BindBones();
    const ObjectRef<Animator> alive(&self);
    const int playGen = playGeneration;
    // Playback runs forwards only: a negative speed holds the pose.
    const double step = std::max(0.0, static_cast<double>(dt) * self.speed);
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
          prevN = prevNextN;
        }
      }
      TryTransitions(prevN);
    }
    if (!bound || current.state < 0) return;
    ApplyPose();
    RefreshClipInfo();
  }
};

Animator::Animator() : impl_(std::make_unique<Impl>(*this)) {}

Animator::~Animator() {
  if (impl_->listed) ListRemove(this);
}

void Animator::set_runtimeAnimatorController(std::shared_ptr<AnimatorController> c) {
  controller = std::move(c);
  impl_->EnsureController();
}

int Animator::StringToHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char ch : name) {
    h ^= ch;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

void Animator::SetTrigger(std::string_view name) {
  if (auto* p = impl_->Find(StringToHash(name), name, true, ParamType::Trigger, "set")) p->b = true;
}
void Animator::SetTrigger(int id) {
  if (auto* p = impl_->Find(id, {}, false, ParamType::Trigger, "set")) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (auto* p = impl_->Find(StringToHash(name), name, true, ParamType::Trigger, "reset")) p->b = false;
}
void Animator::ResetTrigger(int id) {
  if (auto* p = impl_->Find(id, {}, false, ParamType::Trigger, "reset")) p->b = false;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (auto* p = impl_->Find(StringToHash(name), name, true, ParamType::Bool, "set")) p->b = value;
}
void Animator::SetBool(int id, bool value) {
  if (auto* p = impl_->Find(id, {}, false, ParamType::Bool, "set")) p->b = value;
}
bool Animator::GetBool(std::string_view name) const {
  auto* p = impl_->Find(StringToHash(name), name, true, ParamType::Bool, "get");
  return p && p->b;
}
bool Animator::GetBool(int id) const {
  auto* p = impl_->Find(id, {}, false, ParamType::Bool, "get");
  return p && p->b;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (auto* p = impl_->Find(StringToHash(name), name, true, ParamType::Int, "set")) p->i = value;
}
void Animator::SetInteger(int id, int value) {
  if (auto* p = impl_->Find(id, {}, false, ParamType::Int, "set")) p->i = value;
}
int Animator::GetInteger(std::string_view name) const {
  auto* p = impl_->Find(StringToHash(name), name, true, ParamType::Int, "get");
  return p ? p->i : 0;
}
int Animator::GetInteger(int id) const {
  auto* p = impl_->Find(id, {}, false, ParamType::Int, "get");
  return p ? p->i : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (auto* p = impl_->Find(StringToHash(name), name, true, ParamType::Float, "set")) {
    p->f = value;
    p->velocity = 0;
  }
}
void Animator::SetFloat(int id, float value) {
  if (auto* p = impl_->Find(id, {}, false, ParamType::Float, "set")) {
    p->f = value;
    p->velocity = 0;
  }
}
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  if (auto* p = impl_->Find(StringToHash(name), name, true, ParamType::Float, "set"))
    p->f = math::SmoothDamp(p->f, value, p->velocity, dampTime, std::numeric_limits<float>::infinity(), deltaTime);
}
void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
  if (auto* p = impl_->Find(id, {}, false, ParamType::Float, "set"))
    p->f = math::SmoothDamp(p->f, value, p->velocity, dampTime, std::numeric_limits<float>::infinity(), deltaTime);
}
float Animator::GetFloat(std::string_view name) const {
  auto* p = impl_->Find(StringToHash(name), name, true, ParamType::Float, "get");
  return p ? p->f : 0;
}
float Animator::GetFloat(int id) const {
  auto* p = impl_->Find(id, {}, false, ParamType::Float, "get");
  return p ? p->f : 0;
}

bool Animator::HasParameter(std::string_view name) const { return HasParameter(StringToHash(name)); }
bool Animator::HasParameter(int id) const {
  impl_->EnsureController();
  for (const auto& p : impl_->params)
    if (p.hash == id) return true;
  return false;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  impl_->EnsureController();
  if (impl_->bound && impl_->bound->FindState(stateName) < 0) {
    Log::Warning("Animator '" + gameObject().name() + "': no state '" + std::string(stateName) + "' to play");
    return;
  }
  Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
  Impl& m = *impl_;
  m.EnsureController();
  if (!m.bound) {
    Log::Warning("Animator '" + gameObject().name() + "' has no controller: cannot play a state");
    return;
  }
  if (layer > 0) {
    Log::Warning("Animator '" + gameObject().name() + "': no layer " + std::to_string(layer) + " (only the base layer)");
    return;
  }
  const int state = m.bound->FindStateByHash(stateNameHash);
  if (state < 0) {
    Log::Warning("Animator '" + gameObject().name() + "': no state with id " + std::to_string(stateNameHash) + " to play");
    return;
  }
  if (std::isinf(normalizedTime) && normalizedTime < 0) {
    if (!m.inTransition && m.current.state == state) return;  // already playing: goes on
    ++m.playGeneration;
    if (m.inTransition && m.next.state == state) {
      m.current = m.next;
      m.next = {};
      m.inTransition = false;
      return;
    }
    normalizedTime = 0;
  }
  ++m.playGeneration;
  if (!std::isfinite(normalizedTime)) normalizedTime = 0;
  Impl::Playing p;
  p.state = state;
  const double length = m.bindings[state].length;
  const double t = std::max(0.0, static_cast<double>(normalizedTime)) * (length > 0 ? length : 1);
  p.elapsed = t;
  p.time = (m.bindings[state].loop || length <= 0) ? t : std::min(t, length);
  p.fresh = true;
  m.current = p;
  m.next = {};
  m.inTransition = false;
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float duration, int layer) {
  Impl& m = *impl_;
  m.EnsureController();
  const int state = m.bound ? m.bound->FindState(stateName) : -1;
  if (state < 0 || layer > 0) {
    Log::Warning("Animator '" + gameObject().name() + "': no state '" + std::string(stateName) + "' to cross-fade to");
    return;
  }
  ++m.playGeneration;
  if (m.current.state < 0) duration = 0;
  m.StartTransition(state, duration);
}

const std::vector<AnimatorClipInfo>& Animator::GetCurrentAnimatorClipInfo(int layerIndex) const {
  static const std::vector<AnimatorClipInfo> kNone;
  return layerIndex == 0 ? impl_->currentInfo : kNone;
}

const std::vector<AnimatorClipInfo>& Animator::GetNextAnimatorClipInfo(int layerIndex) const {
  static const std::vector<AnimatorClipInfo> kNone;
  return layerIndex == 0 ? impl_->nextInfo : kNone;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
  if (layerIndex != 0) return {};
  impl_->EnsureController();
  return impl_->StateInfo(impl_->current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const {
  if (layerIndex != 0 || !impl_->inTransition) return {};
  return impl_->StateInfo(impl_->next);
}

bool Animator::IsInTransition(int layerIndex) const { return layerIndex == 0 && impl_->inTransition; }

void Animator::Rebind() {
  impl_->EnsureController();
  impl_->BindBones();
}

void Animator::Update(float dt) { impl_->Step(dt); }

void Animator::Awake() { impl_->EnsureController(); }

void Animator::OnEnable() {
  if (!impl_->listed) {
    ListAdd(this);
    impl_->listed = true;
  }
}

void Animator::OnDisable() {
  if (impl_->listed) {
    ListRemove(this);
    impl_->listed = false;
  }
}

void Animator::OnDestroy() { OnDisable(); }

int Animator::ActiveCount() {
  int n = 0;
  for (Animator* a : List().items)
    if (a) ++n;
  return n;
}

}  // namespace engine
