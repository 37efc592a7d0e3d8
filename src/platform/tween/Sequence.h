// Sequence: tweens, intervals and callbacks on one timeline, played as a single tween (delay, loops,
// yo-yo, kill and callbacks apply to the whole). A tween added to a sequence is driven by it and no
// longer plays on its own. Build it before it first advances (the frame it is made in).
#pragma once

#include "platform/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}

  // At the end of the timeline.
  Sequence& Append(const Tween& tween);
  // At the same time as the last tween appended or inserted.
  Sequence& Join(const Tween& tween);
  // At a given time; the timeline grows to hold it.
  Sequence& Insert(float atPosition, const Tween& tween);
  // Pushes everything already there later by the tween's length and puts it first.
  Sequence& Prepend(const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(TweenCallback callback);
  Sequence& InsertCallback(float atPosition, TweenCallback callback);
};

}  // namespace engine
