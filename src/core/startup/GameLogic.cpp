/*
 * Start-up runs in two stages. The constructor makes the managers and queues the scheduler loop
 * and the table load on the coroutine runner, which starts them in its Update. When the load ends,
 * its callback enters OnConfigLoadEnd, which brings up the data, the first level and the
 * interface.
 */
#include "core/startup/GameLogic.h"

#include "analytics/GameAllAnalytics.h"
#include "analytics/LocalCityGet.h"
#include "core/assets/AssetManager.h"
#include "core/audio/AudioManager.h"
#include "core/data/GameData.h"
#include "core/level/LevelManager.h"
#include "core/startup/IEnumeratorTool.h"
#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "ui/AtlasManager.h"
#include "ui/UIManager.h"

namespace cw {

GameLogic::GameLogic(engine::Transform& tr) : trans(&tr) {
  trans->gameObject().AddComponent<IEnumeratorTool>();
  engine::Application::set_targetFrameRate(100);
  AtlasManager::LoadAllSprite();
  OnCreateNew<AssetManager>("AssetManager");
  audioManager = OnCreateNew<AudioManager>("AudioManager");
  // Its constructor sets TimeManager::instance; a task scheduled before this line is dropped.
  timeManager = std::make_unique<TimeManager>();
  IEnumeratorTool::StartCoroutine(timeManager->ProcessTasks());

  engine::GameObject* uiRoot = engine::GameObject::Find("UIRoot");
  if (!uiRoot) {
    engine::Log::Error("GameLogic: the first scene has no object named \"UIRoot\"; start-up stops here");
    // Leaves config, uiManager and levelManager null and started() false.
    return;
  }
  uiManager = uiRoot->GetComponent<UIManager>();
  if (!uiManager) uiManager = uiRoot->AddComponent<UIManager>();
  uiManager->OnInit();

  levelManager = OnCreateNew<LevelManager>("LevelManager");
  config = std::make_unique<ConfigDataMgr>();
  // Added before the load is queued, and after both managers that the callback uses exist.
  config->AddLoadEndCall([this] { OnConfigLoadEnd(); });
  IEnumeratorTool::StartCoroutine(config->LoadDataFromFile());
  LocalCityGet::OnInit();
  started_ = true;
}

GameLogic::~GameLogic() = default;

void GameLogic::OnConfigLoadEnd() {
  // A second run would subscribe LevelManager to scene events again and reload the level.
  if (loadEnded_) return;
  loadEnded_ = true;
  GameData::OnInitData();
  levelManager->OnInit();
  uiManager->OnDataLoadEnd();
  GameAllAnalytics::OnLoadSucess();
}

void GameLogic::OnAppPause(bool pause) {
  if (pause) GameAllAnalytics::OnLogOut();
}

void GameLogic::OnClear() {
  // Null when start-up stopped at the missing UIRoot.
  if (config) config->OnDestroy();
}

}  // namespace cw
