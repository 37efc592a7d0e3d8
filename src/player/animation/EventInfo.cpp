#include "player/animation/EventInfo.h"

#include <cmath>
#include <limits>

namespace cw {

EventInfo::EventInfo(engine::Animator* animator, std::shared_ptr<engine::AnimationClip> clip)
    : animator(animator), animationClip(std::move(clip)) {
  if (animationClip) totalFrames = FrameAt(animationClip->length(), animationClip->frameRate());
}

void EventInfo::Clear() {
  if (animationClip) animationClip->set_events({});
  frameCallBackPairs = {};
  frameEventPairs = {};
  animator = nullptr;
  animationClip = nullptr;
}

float EventInfo::FrameTime(int frame, float frameRate) {
  if (!(frameRate > 0)) return 0;
  return static_cast<float>(frame) / frameRate;
}

int EventInfo::FrameAt(float seconds, float frameRate) {
  const double frames = static_cast<double>(frameRate) * static_cast<double>(seconds);
  if (!std::isfinite(frames)) return 0;
  // A thousandth of a frame absorbs float error in times and lengths, which are stored as floats
  // of f / frame rate; no real event sits that close below a frame.
  const double whole = std::floor(frames + 1e-3);
  if (whole >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (whole <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(whole);
}

}  // namespace cw
