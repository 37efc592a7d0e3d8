// EventInfo: what the animation-event registry knows of one (animator, clip) pair: the callbacks
// of each frame and the engine event inserted into the clip for each frame. Frame f of a clip is
// the time f / frame rate; frame 0 is the start and frame totalFrames the end.
#pragma once

#include <map>
#include <memory>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationEvent.h"
#include "platform/animation/Animator.h"
#include "platform/object/ObjectRef.h"
#include "player/animation/MulticastAnimationCallback.h"

namespace cw {

class EventInfo {
 public:
  // Weak: an animator destroyed with its level leaves an entry that nothing dispatches to.
  engine::ObjectRef<engine::Animator> animator;
  std::shared_ptr<engine::AnimationClip> animationClip;
  int totalFrames = 0;  // the integer part of frame rate x length
  std::map<int, MulticastAnimationCallback> frameCallBackPairs;
  std::map<int, engine::AnimationEvent> frameEventPairs;

  EventInfo() = default;
  EventInfo(engine::Animator* animator, std::shared_ptr<engine::AnimationClip> clip);

  // Empties the clip's event list and both maps, and lets go of the animator and the clip.
  void Clear();

  // The time of a frame, computed the same way everywhere so an inserted event's time maps back
  // to its frame exactly.
  static float FrameTime(int frame, float frameRate);
  // The whole frames in seconds at frameRate: the integer part of frameRate x seconds, where a
  // product a rounding error short of a whole number counts as that number (18 / 30 s at 30 fps
  // is frame 18, not 17).
  static int FrameAt(float seconds, float frameRate);
};

}  // namespace cw
