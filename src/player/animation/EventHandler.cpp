/*
 * Keeps one entry per animator and clip, holding the callbacks by frame and the clip events
 * recorded by frame. A registration first finds or makes the entry by clip name, then has an event
 * placed in the clip; when that event fires, GetAction finds the callbacks again from animator,
 * clip and frame. Clips can be shared between animators while entries are not, so the code that
 * edits a clip's events must respect what other entries recorded there.
 */
#include "player/animation/EventHandler.h"

#include <algorithm>
#include <set>

#include "platform/animation/AnimatorController.h"
#include "platform/log/Log.h"
#include "util/Format.h"

namespace cw {
namespace {

// The game's log lines ({0}, {1}, ... filled by Format).
constexpr const char* kNoAnimator = "AnimatorEventSystem[紧急]：指定Animator不得为空！";
constexpr const char* kNoController = "AnimatorEventSystem[紧急]：指定【{0}】Animator未挂载Controller！";
constexpr const char* kNoClip = "AnimatorEventSystem[紧急]：指定【{0}】Animator不存在名为【{1}】的动画片段！";
constexpr const char* kManyClips =
    "AnimatorEventSystem[一般]：指定【{0}】Animator存在【{1}】个名为【{2}】的动画片段！\n 建议：若非复用导致的重名，请务必修正！否则，事件将绑定在找的第一个Clip上。";
// This line and the next are filled in the order animator name, clip name, frame.
constexpr const char* kBadFrame = "AnimatorEventSystem[紧急]：【{0}】所在的动画机【{1}】片段帧数设置错误【{2}】！";
constexpr const char* kOverwrite = "AnimatorEventSystem[一般]：【{0}】所在的动画机【{1}】片段【{2}】帧已存在回调方法【{3}】，将自动覆盖！";

// An entry can outlast its animator, so log lines may have to be made with an empty name.
std::string AnimatorName(const engine::Animator* animator) {
  return animator ? animator->gameObject().name() : std::string();
}

}  // namespace

EventHandler* EventHandler::_instance = nullptr;

EventHandler& EventHandler::Instance() {
  // Deleted only by Reset, between engine runs: the registry lives for the run, and its clips
  // must not outlive the engine's object table in static destruction.
  if (!_instance) _instance = new EventHandler();
  return *_instance;
}

// References taken from Instance() end here; the next Instance() call starts an empty registry.
void EventHandler::Reset() {
  delete _instance;
  _instance = nullptr;
}

std::shared_ptr<EventInfo> EventHandler::GenerAnimationInfo(engine::Animator* animator, std::string_view clipName) {
  std::shared_ptr<engine::AnimationClip> clip = GetAnimationClip(animator, clipName);
  if (!clip) return nullptr;
  return GetEventInfo(animator, clip);
}

std::shared_ptr<engine::AnimationClip> EventHandler::GetAnimationClip(engine::Animator* animator, std::string_view name) {
  if (!animator) {
    engine::Log::Error(kNoAnimator);
    return nullptr;
  }
  const std::string animatorName = AnimatorName(animator);
  const std::shared_ptr<engine::AnimatorController>& controller = animator->runtimeAnimatorController();
  if (!controller) {
    engine::Log::Error(Format(kNoController, animatorName));
    return nullptr;
  }
  std::shared_ptr<engine::AnimationClip> first;
  int count = 0;
  // The loop runs on after the first match to count the others for the warning. A clip listed
  // twice in the controller counts twice.
  for (const std::shared_ptr<engine::AnimationClip>& clip : controller->animationClips()) {
    if (!clip || clip->name() != name) continue;
    if (!first) first = clip;
    ++count;
  }
  if (count == 0) {
    engine::Log::Error(Format(kNoClip, animatorName, name));
    return nullptr;
  }
  if (count > 1) engine::Log::Warning(Format(kManyClips, animatorName, count, name));
  return first;
}

std::shared_ptr<EventInfo> EventHandler::GetEventInfo(engine::Animator* animator,
                                                      const std::shared_ptr<engine::AnimationClip>& clip) {
  if (!animator || !clip) return nullptr;
  // Registering again for the same animator and clip must return the same entry, or GetAction,
  // which stops at the first match, would miss the later callbacks.
  for (const std::shared_ptr<EventInfo>& info : eventContainer)
    if (info->animator.id() == animator->GetInstanceID() && info->animationClip == clip) return info;
  // Ids are never reused, so an entry of a destroyed animator can never be found again.
  std::erase_if(eventContainer, [](const std::shared_ptr<EventInfo>& old) { return !old->animator.Get(); });
  auto info = std::make_shared<EventInfo>(animator, clip);
  eventContainer.push_back(info);
  return info;
}

void EventHandler::GenerAnimationEvent(EventInfo& info, int frame) {
  engine::AnimationClip* clip = info.animationClip.get();
  if (!clip) return;  // a cleared entry
  engine::Animator* animator = info.animator.Get();
  // Both ends are valid, because completion is registered at totalFrames itself: with 30 frames, 0
  // to 30 pass and 31 is refused.
  if (frame < 0 || frame > info.totalFrames) {
    engine::Log::Error(Format(kBadFrame, AnimatorName(animator), clip->name(), frame));
    return;
  }
  const float time = EventInfo::FrameTime(frame, clip->frameRate());

  const std::vector<engine::AnimationEvent>& events = clip->events();
  // The exact float comparison works for the registry's own events, as the same frame and rate
  // give the same time. An event at a slightly different time is not matched and stays beside the
  // new one.
  auto same = std::find_if(events.begin(), events.end(), [&](const engine::AnimationEvent& e) { return e.time == time; });
  if (same != events.end()) {
    if (same->functionName == kCallbackFunction) {
      // Another animator sharing the clip put it there: one event per time serves them all. This
      // animator may have bound the clip before the event came, so it takes it up now.
      info.frameEventPairs.try_emplace(frame, *same);
      if (animator) animator->Rebind();
      return;
    }
    // The name is read from the clip's list before set_events replaces that list.
    engine::Log::Warning(Format(kOverwrite, AnimatorName(animator), clip->name(), frame, same->functionName));
    // The clip's list is read-only here, so a copy is edited. The iterator belongs to the old list
    // and is carried over as an index.
    std::vector<engine::AnimationEvent> kept = events;
    kept.erase(kept.begin() + (same - events.begin()));
    clip->set_events(std::move(kept));
  }

  engine::AnimationEvent event;
  event.time = time;
  event.functionName = kCallbackFunction;
  event.messageOptions = engine::SendMessageOptions::DontRequireReceiver;
  clip->AddEvent(event);
  // The record lets ResignEvent rebuild the clip's events later, and tells ConfigEvent that this
  // frame is already served.
  info.frameEventPairs.insert_or_assign(frame, event);
  if (animator) animator->Rebind();
}

MulticastAnimationCallback EventHandler::GetAction(const engine::Animator* animator, const engine::AnimationClip* clip,
                                                   int frame) const {
  if (!animator || !clip) return {};
  for (const std::shared_ptr<EventInfo>& info : eventContainer) {
    if (info->animator.id() != animator->GetInstanceID() || info->animationClip.get() != clip) continue;
    auto it = info->frameCallBackPairs.find(frame);
    // No callbacks is a normal result: an event in a shared clip also fires for animators that
    // registered nothing at that frame.
    return it == info->frameCallBackPairs.end() ? MulticastAnimationCallback() : it->second;
  }
  return {};
}

void EventHandler::ResignEvent(EventInfo& info) {
  engine::AnimationClip* clip = info.animationClip.get();
  if (!clip) return;
  // Other animators sharing the clip rely on the events they recorded; rewriting from this entry
  // alone would silently stop their callbacks.
  std::vector<engine::AnimationEvent> events;
  // Entries that recorded the same frame of the clip hold the same time, and the set lets it
  // through once; two events there would run each animator's callbacks twice.
  std::set<float> times;
  auto addFrom = [&](const EventInfo& from) {
    for (const auto& [frame, event] : from.frameEventPairs)
      if (times.insert(event.time).second) events.push_back(event);
  };
  // This entry goes first, so its newly set parameters win over another entry's record for the
  // same time.
  addFrom(info);
  for (const std::shared_ptr<EventInfo>& other : eventContainer)
    if (other.get() != &info && other->animationClip.get() == clip) addFrom(*other);
  clip->set_events({});
  for (const engine::AnimationEvent& event : events) clip->AddEvent(event);
  if (engine::Animator* animator = info.animator.Get()) animator->Rebind();
  // The event list was replaced for the whole clip, so the other animators using it are rebound
  // too.
  for (const std::shared_ptr<EventInfo>& other : eventContainer) {
    if (other.get() == &info || other->animationClip.get() != clip) continue;
    if (engine::Animator* animator = other->animator.Get()) animator->Rebind();
  }
}

void EventHandler::Clear() {
  // Configurations may still hold these entries through their shared pointers, so each is emptied
  // before the registry lets go of it.
  for (const std::shared_ptr<EventInfo>& info : eventContainer) info->Clear();
  eventContainer = {};
}

}  // namespace cw
