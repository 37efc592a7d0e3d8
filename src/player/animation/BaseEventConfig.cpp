/*
 * Turns a registration into two things: a callback stored under its frame, and an event in the
 * clip that will fire it. ConfigEvent puts both into the entry shared with EventHandler, and
 * SetParms later edits the event recorded at the frame ConfigEvent last used. The remaining
 * setters forward to the animator taken from the entry at construction.
 */
#include "player/animation/BaseEventConfig.h"

#include "platform/log/Log.h"
#include "player/animation/EventHandler.h"
#include "util/Format.h"

namespace cw {
namespace {

constexpr const char* kAlreadySubscribed = "AnimatorEventSystem[一般]：指定AnimationClip【{0}】已经订阅了该事件【{1}】！\n 建议：请勿频繁订阅！";

}  // namespace

BaseEventConfig::BaseEventConfig(std::shared_ptr<EventInfo> info, int keyFrame)
    : _keyFrame(keyFrame), a_Event(std::move(info)) {
  if (a_Event) _animator = a_Event->animator;
}

bool BaseEventConfig::ConfigEvent(int frame, AnimationCallback callback) {
  if (!a_Event) return false;
  if (!callback) return true;
  // SetParms reads this frame, so after OnStart and then OnCompleted it addresses the completion
  // event. A missing callback has already returned above and leaves the frame as it was.
  _keyFrame = frame;
  EventInfo& info = *a_Event;
  auto entry = info.frameCallBackPairs.find(frame);
  if (entry == info.frameCallBackPairs.end()) {
    info.frameCallBackPairs.emplace(frame, MulticastAnimationCallback(std::move(callback)));
  } else if (entry->second.Contains(callback)) {
    const std::string clipName = info.animationClip ? info.animationClip->name() : std::string();
    engine::Log::Warning(Format(kAlreadySubscribed, clipName, callback.operationName()));
  } else {
    // Callbacks at one frame share a single clip event and are called together when it fires.
    entry->second.Add(std::move(callback));
  }
  // The record is made once per entry and frame: a second callback at frame 18 finds it and leaves
  // the clip alone.
  if (!info.frameEventPairs.contains(frame)) EventHandler::Instance().GenerAnimationEvent(info, frame);
  return true;
}

engine::Animator* BaseEventConfig::SetParms(std::string s, int i, float f, engine::Object* o) {
  if (!a_Event) return _animator.Get();
  EventInfo& info = *a_Event;
  // A start/completion configuration begins at frame -1, so before its first registration nothing
  // is found here and the parameters are dropped.
  if (auto recorded = info.frameEventPairs.find(_keyFrame); recorded != info.frameEventPairs.end()) {
    recorded->second.stringParameter = std::move(s);
    recorded->second.intParameter = i;
    recorded->second.floatParameter = f;
    recorded->second.objectReferenceParameter = o;
  }
  // The clip holds its own copies of the events, so the edited record takes effect only when it is
  // written back.
  EventHandler::Instance().ResignEvent(info);
  return info.animator.Get();
}

engine::Animator* BaseEventConfig::SetBool(std::string_view name, bool value) {
  // The reference gives null once the animator is destroyed; the setter then does nothing and
  // returns null.
  engine::Animator* a = _animator.Get();
  if (a) a->SetBool(name, value);
  return a;
}

engine::Animator* BaseEventConfig::SetBool(int id, bool value) {
  engine::Animator* a = _animator.Get();
  if (a) a->SetBool(id, value);
  return a;
}

engine::Animator* BaseEventConfig::SetFloat(int id, float value) {
  engine::Animator* a = _animator.Get();
  if (a) a->SetFloat(id, value);
  return a;
}

engine::Animator* BaseEventConfig::SetFloat(std::string_view name, float value) {
  engine::Animator* a = _animator.Get();
  if (a) a->SetFloat(name, value);
  return a;
}

engine::Animator* BaseEventConfig::SetFloat(int id, float value, float dampTime, float deltaTime) {
  engine::Animator* a = _animator.Get();
  if (a) a->SetFloat(id, value, dampTime, deltaTime);
  return a;
}

engine::Animator* BaseEventConfig::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  engine::Animator* a = _animator.Get();
  if (a) a->SetFloat(name, value, dampTime, deltaTime);
  return a;
}

engine::Animator* BaseEventConfig::SetTrigger(int id) {
  engine::Animator* a = _animator.Get();
  if (a) a->SetTrigger(id);
  return a;
}

engine::Animator* BaseEventConfig::SetTrigger(std::string_view name) {
  engine::Animator* a = _animator.Get();
  if (a) a->SetTrigger(name);
  return a;
}

}  // namespace cw
