/*
 * Routes an animation event that fires on this object to its registered callbacks. The event's
 * time is turned back into a frame number, and animator, clip and frame together select the
 * callbacks in EventHandler.
 */
#include "player/animation/CallbackListener.h"

#include "platform/serialize/ComponentRegistry.h"
#include "player/animation/EventHandler.h"
#include "player/animation/EventInfo.h"

namespace cw {

void CallbackListener::Register() { engine::ComponentRegistry::Register<CallbackListener>("CallbackListener"); }

void CallbackListener::Awake() {
  animator = GetComponent<engine::Animator>();
  eventHandler = &EventHandler::Instance();
}

bool CallbackListener::OnAnimationEvent(const engine::AnimationEvent& event) {
  if (event.functionName != EventHandler::kCallbackFunction) return false;
  AnimatorEventCallBack(event);
  return true;
}

void CallbackListener::AnimatorEventCallBack(const engine::AnimationEvent& event) {
  // Added to an inactive object, Awake may not have run yet.
  if (!eventHandler) eventHandler = &EventHandler::Instance();
  if (!animator) animator = GetComponent<engine::Animator>();
  const engine::AnimationClip* clip = event.animatorClipInfo.clip.get();
  if (!clip || !animator) return;
  // The event was placed with FrameTime at this clip's rate, so the same rate must be used here to
  // get back the frame that keys the callbacks.
  const int frame = EventInfo::FrameAt(event.time, clip->frameRate());
  const MulticastAnimationCallback action = eventHandler->GetAction(animator.Get(), clip, frame);
  if (action) action(event);
}

}  // namespace cw
