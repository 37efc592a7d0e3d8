#include "player/PlayerComponents.h"

#include "player/PlayerMovePart.h"
#include "player/Road.h"
#include "player/animation/CallbackListener.h"

namespace cw {

void RegisterPlayerComponents() {
  Road::Register();
  PlayerMovePart::Register();
  CallbackListener::Register();
}

}  // namespace cw
