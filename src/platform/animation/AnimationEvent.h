// AnimationEvent: a point in a clip that calls a function on the animator's object when playback
// crosses it. Clips hold them with their parameters; the copy handed to receivers also carries the
// clip and state it came from.
#pragma once

#include <string>

#include "platform/animation/AnimatorClipInfo.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/animation/SendMessageOptions.h"
#include "platform/object/Object.h"
#include "platform/object/ObjectRef.h"

namespace engine {

struct AnimationEvent {
  float time = 0;  // seconds into the clip
  std::string functionName;
  std::string stringParameter;
  int intParameter = 0;
  float floatParameter = 0;
  ObjectRef<Object> objectReferenceParameter;
  SendMessageOptions messageOptions = SendMessageOptions::RequireReceiver;
  // Filled in the copy that is fired; empty in the clip's own list.
  AnimatorClipInfo animatorClipInfo;
  AnimatorStateInfo animatorStateInfo;
};

}  // namespace engine
