/*
 * Pairs a registry entry with the listener component that receives its events, wraps the entry in
 * a configuration, and works out the frame now playing from normalised time.
 */
#include "player/animation/EventExtension.h"

#include "player/animation/CallbackListener.h"
#include "player/animation/EventHandler.h"
#include "player/animation/EventInfo.h"

namespace cw {
namespace {

std::shared_ptr<EventInfo> PrepareTarget(engine::Animator* animator, std::string_view clipName) {
  std::shared_ptr<EventInfo> info = EventHandler::Instance().GenerAnimationInfo(animator, clipName);
  // An entry is found only for a non-null animator, so it can be dereferenced here. A listener
  // already on the object is reused; a second one would run the callbacks twice.
  if (info && !animator->GetComponent<CallbackListener>()) animator->gameObject().AddComponent<CallbackListener>();
  return info;
}

}  // namespace

std::shared_ptr<EventConfig_A> EventExtension::SetTarget(engine::Animator* animator, std::string_view clipName) {
  return std::make_shared<EventConfig_A>(PrepareTarget(animator, clipName));
}

std::shared_ptr<EventConfig_B> EventExtension::SetTarget(engine::Animator* animator, std::string_view clipName,
                                                         int frame) {
  return std::make_shared<EventConfig_B>(PrepareTarget(animator, clipName), frame);
}

int EventExtension::GetFrame(const engine::Animator* animator) {
  if (!animator) return 0;
  const std::vector<engine::AnimatorClipInfo>& clips = animator->GetCurrentAnimatorClipInfo(0);
  if (clips.empty() || !clips.front().clip) return 0;
  const engine::AnimationClip& clip = *clips.front().clip;
  const int n = EventInfo::FrameAt(clip.length(), clip.frameRate());
  if (n <= 0) return 0;
  // With n passed as the rate, FrameAt turns normalised time into frames: 1.25 with n = 30 gives
  // 37.
  const int frame = EventInfo::FrameAt(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, static_cast<float>(n));
  // For n = 30, 37 becomes 7 and returns 8. Adding n handles negative frames: -3 becomes 27 and
  // returns 28.
  return ((frame % n) + n) % n + 1;
}

}  // namespace cw
