// AnimatorStateInfo: a snapshot of a state an animator is playing. normalizedTime is the state's
// time over its clip's length: its integer part counts the finished loops of a looping state; a
// non-looping state stops at 1.
#pragma once

#include <string_view>

namespace engine {

struct AnimatorStateInfo {
  int shortNameHash = 0;  // Animator::StringToHash(state name)
  int fullPathHash = 0;   // Animator::StringToHash("Base Layer." + state name)
  float normalizedTime = 0;
  float length = 0;       // seconds of the state's clip (0 without a clip)
  float speed = 1;        // the state's own speed
  float speedMultiplier = 1;  // the animator's speed
  bool loop = false;

  // True for the state's name, or "Base Layer." and its name.
  bool IsName(std::string_view name) const;
};

}  // namespace engine
