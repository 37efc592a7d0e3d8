/*
 * Puts the game's process-wide state back in one straight pass: the event bus and schedulers, then
 * manager slots and caches, then player data and tables, then ads and analytics. Classes with a
 * Reset or Clear restore themselves, while plain public statics are assigned here, so a changed
 * starting value must be repeated here.
 */
#include "app/GameStatics.h"

#include "ads/AdsMainThreadQueue.h"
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
#include "player/animation/EventHandler.h"
#include "ui/AtlasManager.h"
#include "ui/UIManager.h"

namespace cw {

void GameStatics::Reset() {
  EventManager::Reset();
  IEnumeratorTool::Reset();
  TimeManager::Reset();

  // The dot calls the slot's own Reset, so the reference is emptied without running code of the
  // manager.
  LevelManager::Ins.Reset();
  UIManager::Instance.Reset();
  AudioManager::Instance.Reset();
  GameAdsManager::Instance.Reset();
  Pools::Reset();
  AssetManager::Clear();
  AtlasManager::allprites.clear();
  EventHandler::Reset();

  GameData::ResetForTests();
  BasicConfigMgr::Reset();
  LanguageMgr::Reset();
  MusicDataMgr::Reset();
  ConfigClass::CurLanguageType = LanguageType::SimpleChinese;

  AdsMainThreadQueue::Clear();
  OrvWrapper::Reset();
  BrindleSDK::Reset();
  SableSdk::Analytics::AnalyticsManager::Reset();
  // Left alone, these plain numbers would carry one run's times and totals into the next.
  SableSdk::Analytics::GameAnalytics::initTime = 0;
  SableSdk::Analytics::GameAnalytics::totalPlayInterCount = 0;
  SableSdk::Analytics::GameAnalytics::totalPlayRewardCount = 0;
  GameAllAnalytics::levelStartTime = 0;
  GameAllAnalytics::loadReports = 0;
  GameAllAnalytics::logOuts = 0;
  LocalCityGet::url.clear();
  LocalCityGet::response.reset();
  // These two start as text, so clearing them like url would not restore them.
  OrvConfigGetter::channel = "IOS";
  OrvConfigGetter::ma = "test";
}

}  // namespace cw
