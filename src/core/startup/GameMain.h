// GameMain: the game's one entry point, a component on the start-up object of the first scene.
// At creation it builds GameLogic, keeps the screen awake and makes the start-up object (with
// every manager under it) survive scene loads.
#pragma once

#include <memory>

#include "core/events/GameBase.h"
#include "core/startup/GameLogic.h"

namespace cw {

class GameMain : public GameBase {
 public:
  void Awake() override;
  void OnApplicationPause(bool pause) override;
  void OnDestroy() override;

  GameLogic* logic() { return gameLogic.get(); }

  // Registers "GameMain" for scene files (it has no data fields).
  static void Register();

 private:
  std::unique_ptr<GameLogic> gameLogic;
};

}  // namespace cw
