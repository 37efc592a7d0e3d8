/*
 * Passes the engine's callbacks on to GameLogic, which Awake creates, so the later hooks check for
 * null first.
 */
#include "core/startup/GameMain.h"

#include "platform/app/Application.h"
#include "platform/object/GameObject.h"
#include "platform/serialize/ComponentRegistry.h"

namespace cw {

void GameMain::Awake() {
  gameLogic = std::make_unique<GameLogic>(transform());
  engine::Screen::set_sleepTimeout(engine::Screen::kNeverSleep);
  // Level scenes load in Single mode, which would otherwise destroy this object and its child
  // managers.
  engine::GameObject::DontDestroyOnLoad(&gameObject());
}

void GameMain::OnApplicationPause(bool pause) {
  if (gameLogic) gameLogic->OnAppPause(pause);
}

void GameMain::OnDestroy() {
  if (gameLogic) gameLogic->OnClear();
}

void GameMain::Register() { engine::ComponentRegistry::Register<GameMain>("GameMain"); }

}  // namespace cw
