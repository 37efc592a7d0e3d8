#include "player/PlayerComponents.h"

#include "player/Road.h"
#include "player/animation/CallbackListener.h"

namespace cw {

void RegisterPlayerComponents() {
  Road::Register();
  CallbackListener::Register();
}

}  // namespace cw
