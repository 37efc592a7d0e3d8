// EventHandler: the registry of animation-event callbacks, one EventInfo per (animator, clip), in
// creation order. It inserts one engine event per (clip, frame), with the function
// "AnimatorEventCallBack" that CallbackListener receives, and answers which callbacks a fired
// event means for a given animator. One instance lives for the whole run. An entry whose animator
// is gone is dropped when the next entry is made: each level makes its characters' entries anew,
// and a run of many levels must not keep every level's (nor search them all at each lookup).
// The events such an entry put into a shared clip stay; they are harmless without a callback.
//
// Failures (no animator, no controller, no such clip, a frame outside the clip) are logged with
// the game's "AnimatorEventSystem" lines and answered with none.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "player/animation/EventInfo.h"
#include "player/animation/MulticastAnimationCallback.h"

namespace cw {

class EventHandler {
 public:
  // The function name of every event the registry inserts.
  static constexpr const char* kCallbackFunction = "AnimatorEventCallBack";

  static EventHandler& Instance();

  // The entry for the clip of that name on the animator's controller, made if new; null (logged)
  // when the clip cannot be found.
  std::shared_ptr<EventInfo> GenerAnimationInfo(engine::Animator* animator, std::string_view clipName);
  // Makes sure the clip carries the registry's event at frame and records it; logged and skipped
  // for a frame outside 0..totalFrames.
  void GenerAnimationEvent(EventInfo& info, int frame);
  // The first clip of that name on the animator's controller; null (logged) when there is none.
  std::shared_ptr<engine::AnimationClip> GetAnimationClip(engine::Animator* animator, std::string_view name);
  // The entry for the pair, appended if new. Null for a missing animator or clip.
  std::shared_ptr<EventInfo> GetEventInfo(engine::Animator* animator, const std::shared_ptr<engine::AnimationClip>& clip);
  // The callbacks registered at frame for the pair (a copy); empty when there are none.
  MulticastAnimationCallback GetAction(const engine::Animator* animator, const engine::AnimationClip* clip, int frame) const;
  // Rewrites the clip's events: every event of the clip goes, and the events the registry
  // recorded for the clip come back (info's own first, then those other animators sharing the
  // clip recorded at other times); every animator with an entry for the clip is rebound.
  void ResignEvent(EventInfo& info);
  // Clears every entry (emptying its clip's events) and starts a new empty list.
  void Clear();
  // Forgets the registry as at process start (without touching clips: their engine may be gone);
  // the next Instance() makes a fresh one.
  static void Reset();

  std::vector<std::shared_ptr<EventInfo>> eventContainer;

 private:
  EventHandler() = default;
  static EventHandler* _instance;
};

}  // namespace cw
