#include "app/GameStateResets.h"

#include "ads/AdsMainThreadQueue.h"
#include "ads/AndroidNativeConfig.h"
#include "ads/BrindleSDK.h"
#include "ads/GameAdsManager.h"
#include "ads/OrvWrapper.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/GameAllAnalytics.h"
#include "analytics/GameAnalytics.h"
#include "analytics/LocalCityGet.h"
#include "analytics/OrvConfigGetter.h"
#include "core/assets/AssetManager.h"
#include "core/assets/Pools.h"
#include "core/audio/AudioManager.h"
#include "core/config/BasicConfigMgr.h"
#include "core/config/ConfigClass.h"
#include "core/config/LanguageMgr.h"
#include "core/config/MusicDataMgr.h"
#include "core/data/GameData.h"
#include "core/events/EventManager.h"
#include "core/level/LevelManager.h"
#include "core/scheduling/TimeManager.h"
#include "core/startup/IEnumeratorTool.h"
#include "player/PlayerController.h"
#include "player/animation/EventHandler.h"
#include "ui/AtlasManager.h"
#include "ui/UIButtonEffect.h"
#include "ui/UIManager.h"

namespace cw {

// Kept for the process on purpose: AnimationCallback's serials (identity, compared for equality
// only) and the constant tables (DataInitTab, the analytics stage names, the listener banners).
std::vector<engine::StateReset> GameStateResets() {
  return {
      // The SDK's listeners and class handle go while the Java runtime is surely still there
      // (it lives for the process); the queue of calls from the SDK's thread goes with them.
      {"ads main-thread queue", [] { AdsMainThreadQueue::Clear(); }},
      {"ads sdk wrapper", [] { OrvWrapper::Reset(); }},
      {"native ad layout",
       [] {
         AndroidNativeConfig::Width = AndroidNativeConfig::Height = 0;
         AndroidNativeConfig::StartX = AndroidNativeConfig::StartY = 0;
       }},
      {"brindle sdk", [] { BrindleSDK::Reset(); }},
      {"analytics sinks", [] { SableSdk::Analytics::AnalyticsManager::Reset(); }},
      {"usage statistics",
       [] {
         SableSdk::Analytics::GameAnalytics::initTime = 0;
         SableSdk::Analytics::GameAnalytics::totalPlayInterCount = 0;
         SableSdk::Analytics::GameAnalytics::totalPlayRewardCount = 0;
       }},
      {"level analytics",
       [] {
         GameAllAnalytics::levelStartTime = 0;
         GameAllAnalytics::loadReports = 0;
         GameAllAnalytics::logOuts = 0;
       }},
      {"location lookup",
       [] {
         LocalCityGet::url.clear();
         LocalCityGet::response.reset();
       }},
      {"ad configuration request",
       [] {
         OrvConfigGetter::channel = "IOS";
         OrvConfigGetter::ma = "test";
       }},
      {"event bus", [] { EventManager::Reset(); }},
      // Routine and task ids start again at their first values.
      {"routines and tasks",
       [] {
         IEnumeratorTool::Reset();
         TimeManager::Reset();
       }},
      {"manager instances",
       [] {
         LevelManager::Ins.Reset();
         LevelManager::StartSceneIndex.reset();
         UIManager::Instance.Reset();
         AudioManager::Instance.Reset();
         GameAdsManager::Instance.Reset();
         Pools::Reset();
       }},
      {"player", [] { PlayerController::ins = {}; }},
      {"animation callbacks", [] { EventHandler::Reset(); }},
      {"player data", [] { GameData::Reset(); }},
      {"tables",
       [] {
         BasicConfigMgr::Reset();
         LanguageMgr::Reset();
         MusicDataMgr::Reset();
       }},
      {"language", [] { ConfigClass::CurLanguageType = LanguageType::SimpleChinese; }},
      {"asset caches",
       [] {
         AssetManager::Clear();
         AtlasManager::allprites.clear();
         UIButtonEffect::Reset();
       }},
  };
}

}  // namespace cw
