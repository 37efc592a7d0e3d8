/*
 * Calls the static Register of one core component type after another; a new type needs its own
 * line here before scene or template files can name it.
 */
#include "core/CoreComponents.h"

#include "core/assets/AssetManager.h"
#include "core/assets/Pools.h"
#include "core/audio/AudioManager.h"
#include "core/audio/SoundCue.h"
#include "core/level/LevelManager.h"
#include "core/startup/GameMain.h"
#include "core/startup/IEnumeratorTool.h"

namespace cw {

void RegisterCoreComponents() {
  GameMain::Register();
  IEnumeratorTool::Register();
  AssetManager::Register();
  AudioManager::Register();
  SoundCue::Register();
  LevelManager::Register();
  Pools::Register();
}

}  // namespace cw
