/*
 * Registers at the frame given on construction and kept in _keyFrame.
 */
#include "player/animation/EventConfig_B.h"

namespace cw {

EventConfig_B* EventConfig_B::OnProcess(AnimationCallback callback) {
  return ConfigEvent(_keyFrame, std::move(callback)) ? this : nullptr;
}

}  // namespace cw
