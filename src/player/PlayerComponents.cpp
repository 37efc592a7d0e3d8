/*
 * Calls each player component's own Register; a new component type needs its line here before
 * scene and template files can name it.
 */
#include "player/PlayerComponents.h"

#include "player/CameraDepthTexture.h"
#include "player/CameraFollow.h"
#include "player/PlayerCamera.h"
#include "player/PlayerController.h"
#include "player/PlayerMovePart.h"
#include "player/PlayerShowUI.h"
#include "player/Road.h"
#include "player/animation/CallbackListener.h"

namespace cw {

void RegisterPlayerComponents() {
  Road::Register();
  PlayerMovePart::Register();
  PlayerCamera::Register();
  CameraFollow::Register();
  CameraDepthTexture::Register();
  CallbackListener::Register();
  // PlayerCamera looks up "PlayerController" in the registry when no object is named "Player".
  PlayerController::Register();
  PlayerShowUI::Register();
}

}  // namespace cw
