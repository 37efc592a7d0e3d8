/*
 * Ties component classes to the names that scene and template files use for them, most directly
 * here and the rest through functions kept with their own classes. A file's name for a component
 * must match the string given here exactly.
 */
#include "core/startup/GameComponents.h"

#include "ads/GameAdsManager.h"
#include "analytics/OrvConfigGetter.h"
#include "core/assets/AssetManager.h"
#include "core/assets/Pools.h"
#include "core/audio/AudioManager.h"
#include "core/level/LevelManager.h"
#include "core/startup/GameMain.h"
#include "core/startup/IEnumeratorTool.h"
#include "platform/serialize/ComponentRegistry.h"
#include "player/Road.h"
#include "player/animation/CallbackListener.h"
#include "track/TrackComponents.h"
#include "ui/UIManager.h"

namespace cw {

void RegisterGameComponents() {
  using engine::ComponentRegistry;
  // GameMain, IEnumeratorTool and LevelManager each also have a static Register that makes this
  // same registration, so a renamed string must change in both places.
  ComponentRegistry::Register<GameMain>("GameMain");
  ComponentRegistry::Register<IEnumeratorTool>("IEnumeratorTool");
  ComponentRegistry::Register<AssetManager>("AssetManager");
  ComponentRegistry::Register<AudioManager>("AudioManager");
  ComponentRegistry::Register<LevelManager>("LevelManager");
  ComponentRegistry::Register<UIManager>("UIManager");
  ComponentRegistry::Register<GameAdsManager>("GameAdsManager");
  ComponentRegistry::Register<OrvConfigGetter>("OrvConfigGetter");
  Pools::Register();
  Road::Register();
  CallbackListener::Register();
  RegisterTrackComponents();
}

}  // namespace cw
