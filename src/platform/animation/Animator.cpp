/*
 * Drives all enabled animators from one engine hook and forms the public side of Animator over its
 * Impl. Enabling puts an animator in a shared list; each frame the hook runs RunAll(), which calls
 * Update() on the entries and so Impl::Step(). Parameter calls look their entry up by hash through
 * Impl::Find(), and Play() and the cross-fade replace or extend the playing state held in impl_.
 * Several methods call EnsureController() first, so they can be used before the first update.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorInternal.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/ObjectRef.h"
#include "platform/object/Transform.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace engine {
namespace {

using ParamType = AnimatorControllerParameterType;

// Every enabled animator, advanced by one engine hook. Entries removed during a pass are nulled
// and swept after it, so a receiver may disable or destroy animators mid-pass.
struct AnimatorList {
  std::vector<Animator*> items;
  // A depth count rather than a flag: if a pass is started inside another, only the outermost one
  // sweeps the list.
  int running = 0;
  bool dirty = false;
  bool hooked = false;
};

// The list is built at its first use, so it does not depend on the order in which other statics
// are initialised.
AnimatorList& List() {
  static AnimatorList list;
  return list;
}

// Lives in the engine's hook: when that engine goes, the next one hooks afresh.
struct HookGuard {
  ~HookGuard() { List().hooked = false; }
};

// Entries are reached by index because enabling an animator mid-pass appends to the vector and may
// move its storage. While running is above zero nothing is erased, so count stays within bounds.
// An animator disabled and enabled again during the pass gets a new entry past count and waits for
// the next frame.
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

// Without an engine nothing is hooked, and the next ListAdd() tries again.
void EnsureHooked() {
  AnimatorList& list = List();
  if (list.hooked || !Engine::Exists()) return;
  // The hook's lambda shares ownership of the guard, so copies of the lambda do not end it early;
  // its destructor runs when the last copy is gone.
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
    // Erasing here would shift the later entries under RunAll()'s index and one animator would
    // miss its update. The null is skipped and swept out when the pass ends.
    list.dirty = true;
  } else {
    list.items.erase(it);
  }
}

}  // namespace

Animator::Animator() : impl_(std::make_unique<Impl>(*this)) {}

Animator::~Animator() {
  // The list holds raw pointers, so an animator that is still listed must leave it before its
  // memory goes.
  if (impl_->listed) ListRemove(this);
}

void Animator::set_runtimeAnimatorController(std::shared_ptr<AnimatorController> c) {
  controller = std::move(c);
  impl_->EnsureController();
}

// The XOR comes before the multiplication, and unsigned arithmetic wraps by design. Reading bytes
// as unsigned char keeps those above 127 from being sign-extended. Ids can be negative: "a" hashes
// to 0xE40C292C, which is -468965076 as an int.
int Animator::StringToHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char ch : name) {
    h ^= ch;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// The parameter methods come in pairs. The name form hashes the name and also passes it to Find();
// the id form passes an empty name and false. A null result means nothing is written, and getters
// then answer false or 0. Triggers and bools share the field b.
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
    // The velocity belongs to the damped overload and lasts between its calls. Setting a value
    // outright clears it, or the next damped call would start with the speed of an earlier
    // movement.
    p->velocity = 0;
  }
}
void Animator::SetFloat(int id, float value) {
  if (auto* p = impl_->Find(id, {}, false, ParamType::Float, "set")) {
    p->f = value;
    p->velocity = 0;
  }
}
// Each call moves the value one step from where it stands, carrying p->velocity over, so it is
// meant to be repeated every frame with that frame's deltaTime.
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
  // The parameters belong to the bound controller, so it is brought up to date first. Being const
  // does not prevent this, since constness does not pass through the impl_ pointer. An absent
  // parameter is answered without a warning.
  impl_->EnsureController();
  for (const auto& p : impl_->params)
    if (p.hash == id) return true;
  return false;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  impl_->EnsureController();
  // The name is checked here so the warning can quote it; the overload below knows only the id.
  // With no controller bound this check is passed over and that overload reports it.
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
  // Minus infinity marks "no time given" and must be tested before the isfinite() check below,
  // which would turn it into 0 and restart a playing state. If the state is the target of the
  // running cross-fade, it becomes the current one and keeps its time. If it is the one being
  // faded out, it starts again from 0.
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
  // On the path without a given time this is the second increment, so only a difference in the
  // number has meaning, not its size.
  ++m.playGeneration;
  if (!std::isfinite(normalizedTime)) normalizedTime = 0;
  Impl::Playing p;
  p.state = state;
  const double length = m.bindings[state].length;
  // Normalized time counts in clip lengths, and a state without length counts in seconds. With a
  // length of 2 and 1.25 given, t is 2.5: a looping state takes 2.5 for both fields, while a
  // non-looping one keeps elapsed at 2.5 and holds time at 2. Negative input starts at 0.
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
  // With no state playing there is nothing to blend from, so the switch is made with a duration of
  // zero.
  if (m.current.state < 0) duration = 0;
  m.StartTransition(state, duration);
}

// The reference points into impl_ or to a shared empty list, so copy it to keep a snapshot. Only 0
// is accepted here; -1, which Play() takes as the base layer, gives the empty list.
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
  // The flag keeps an animator to one entry; a second one would advance it twice per frame.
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

// Harmless after an earlier OnDisable(), because listed is then already false.
void Animator::OnDestroy() { OnDisable(); }

int Animator::ActiveCount() {
  int n = 0;
  // Entries nulled during a running pass are still in the list and must not be counted.
  for (Animator* a : List().items)
    if (a) ++n;
  return n;
}

void Animator::Register() {
  // The quoted names are what scene files use, so changing one stops existing files from matching.
  ComponentRegistry::Register<Animator>("Animator").Field("controller", &Animator::controller).Field("speed", &Animator::speed);
}

}  // namespace engine
