/*
 * Turns the animator's playing states into local positions, rotations and scales on its bones.
 * BindBones has to run first: it resolves the clips' bone paths into slots shared by all states,
 * and the channels used in sampling index those slots. ApplyPose then samples the current state
 * into side 0 of each slot and, during a cross-fade, the next state into side 1, before blending
 * the sides and writing to the transforms. RefreshClipInfo separately updates the clip and weight
 * lists.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "platform/animation/AnimatorInternal.h"
#include "platform/object/Transform.h"

// The animator's pose: the bones its clips animate, sampled and blended during a cross-fade.
namespace engine {
namespace {

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

constexpr std::uint8_t kRot = 1, kPos = 2, kScale = 4;

}  // namespace

void Animator::Impl::BindBones() {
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
      // Clips that animate the same bone must share its slot, or a cross-fade could not blend
      // their two sides.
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
  // FireWindow compares this count after each event, to notice that a receiver's rebind replaced
  // the event list it is walking.
  ++bindGeneration;
}

double Animator::Impl::ClipTime(const Playing& p) const {
  const double length = bindings[p.state].length;
  if (length <= 0) return 0;
  // At 2.5 s, a looping 1 s clip is sampled at 0.5 s and a non-looping one at its end, 1 s.
  if (bindings[p.state].loop) return std::fmod(p.time, length);
  return std::min(p.time, length);
}

bool Animator::Impl::Valid(Slot& s) const {
  // The registry is asked again only after some object has been destroyed. The stored pointer is
  // compared, not followed, so it may belong to a bone that is gone.
  if (s.checkedAt != Object::DestroyedCount()) {
    s.alive = Object::FindById(s.id) == s.object;
    s.checkedAt = Object::DestroyedCount();
  }
  return s.alive;
}

void Animator::Impl::SampleInto(const Playing& p, int which) {
  const StateBinding& b = bindings[p.state];
  if (!b.clip) return;
  const auto& bones = b.clip->bones();
  const float t = static_cast<float>(ClipTime(p));
  for (const Channel& ch : b.channels) {
    if (ch.bone >= static_cast<int>(bones.size())) continue;
    const AnimationClip::BoneCurves& curves = bones[ch.bone];
    Slot& s = slots[ch.slot];
    if (!curves.rotation.empty()) {
      s.rotation[which] = b.clip->SampleRotation(static_cast<size_t>(ch.bone), t);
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

void Animator::Impl::ApplyPose() {
  if (current.state < 0 || slots.empty()) return;
  // Slots outlive the frame: a mask bit left set would write a stale pose for a channel no longer
  // sampled.
  for (Slot& s : slots) s.mask[0] = s.mask[1] = 0;
  SampleInto(current, 0);
  float w = 0;
  if (inTransition) {
    SampleInto(next, 1);
    // 0.1 s into a 0.25 s fade gives 0.4; a fade without duration shows the next state fully.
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
      t.set_localRotation(inTransition ? math::Slerp(a, b, w) : a);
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

void Animator::Impl::SetInfo(std::vector<AnimatorClipInfo>& info, const Playing& p, float weight) {
  if (p.state < 0 || !bindings[p.state].clip) {
    info.clear();
    return;
  }
  info.resize(1);
  // Assigning only on a change spares the shared pointer's reference counting on repeated
  // refreshes.
  if (info[0].clip != bindings[p.state].clip) info[0].clip = bindings[p.state].clip;
  info[0].weight = weight;
}

void Animator::Impl::RefreshClipInfo() {
  const float w = inTransition && fadeDuration > 0 ? std::clamp(fadeElapsed / fadeDuration, 0.0f, 1.0f) : 0.0f;
  // The two weights add up to 1: with the next state at 0.4, the one being left reports 0.6.
  SetInfo(currentInfo, current, inTransition ? 1 - w : 1);
  if (inTransition) SetInfo(nextInfo, next, w);
  else nextInfo.clear();
}
}  // namespace engine
