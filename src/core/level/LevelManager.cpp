#include "core/level/LevelManager.h"

#include <charconv>

#include "analytics/GameAllAnalytics.h"
#include "analytics/HollowmereSDK.h"
#include "core/data/GameData.h"
#include "platform/app/Engine.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/object/WhileAlive.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/Scene.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/PlayerController.h"
#include "player/PlayerMovePart.h"
#include "ui/UIManager.h"
#include "ui/panels/UILoadingPanel.h"

namespace cw {

engine::InstanceSlot<LevelManager> LevelManager::Ins;
std::optional<int> LevelManager::StartSceneIndex;

namespace {

// A stored scene index is valid when it is a whole decimal number naming a level scene.
int ParseLevelIndex(const std::string& text, int sceneCount) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return 1;
  return value >= 1 && value < sceneCount ? value : 1;
}

engine::SceneManager& Scenes() { return engine::Engine::Current().sceneManager(); }

void OpenPanel(UIPanelEnum panel, const PanelArgs& objs = {}) {
  if (UIManager* ui = UIManager::Instance) ui->OpenPanel(panel, objs);
}

// The loading bar's animated steps (0 shows it empty, 1 fills it and hides it).
void SetLoadingProgress(float value) {
  if (UILoadingPanel* loading = UILoadingPanel::Ins) loading->SetProgress(value);
}

// The loading cover's states (2: reveal the screen, then hide).
void SetLoadingState(int state) {
  if (UILoadingPanel* loading = UILoadingPanel::Ins) loading->SetProgress(state);
}

// The player of the loaded level: the one on the object named "Player", else the first one in
// the loaded scenes.
PlayerController* FindPlayer() {
  if (engine::GameObject* named = engine::GameObject::Find("Player"))
    if (auto* player = named->GetComponent<PlayerController>()) return player;
  for (const auto& scene : Scenes().loadedScenes())
    for (engine::GameObject* root : scene->GetRootGameObjects())
      if (auto* player = root->GetComponentInChildren<PlayerController>(true)) return player;
  return nullptr;
}

}  // namespace

void LevelManager::OnInit() {
  Ins = this;
  // Removed again at OnDestroy; guarded too, for a manager that goes without its OnDestroy
  // (one that never woke) or before a notification already under way reaches it.
  loadedToken_ = Scenes().AddSceneLoaded(
      engine::WhileAlive(this, [this](engine::Scene* s, engine::LoadSceneMode m) { OnSceneLoaded(s, m); }));
  unloadedToken_ = Scenes().AddSceneUnloaded(engine::WhileAlive(this, [this](engine::Scene* s) { OnSceneUnloaded(s); }));
  loadCallsByIndex_.clear();
  loadCallsByName_.clear();
  unloadCalls_.clear();
  CurSceneIndex = 1;
  if (engine::PlayerPrefs::HasKey(LEVEL_COMPLETE))
    CurSceneIndex = ParseLevelIndex(engine::PlayerPrefs::GetString(LEVEL_COMPLETE, ""), Scenes().sceneCountInBuildSettings());
  if (StartSceneIndex && *StartSceneIndex >= 1 && *StartSceneIndex < Scenes().sceneCountInBuildSettings())
    CurSceneIndex = *StartSceneIndex;
  LoadScene(CurSceneIndex, [this] { InitPlayer(); }, engine::LoadSceneMode::Single);
}

void LevelManager::OnDestroy() {
  BaseEvent::OnDestroy();
  if (engine::Engine::Exists()) {
    Scenes().RemoveSceneLoaded(loadedToken_);
    Scenes().RemoveSceneUnloaded(unloadedToken_);
  }
  Ins.Release(this);
}

void LevelManager::InitPlayer() {
  isComplete = false;
  Player = FindPlayer();
  if (engine::Scene* active = Scenes().GetActiveScene()) CurSceneIndex = active->buildIndex();
  // A level armed to start on the first press starts on the start panel's tap instead: a press
  // on a button of the start panel (the settings) must not set her walking behind it.
  PlayerController* player = Player.Get();
  PlayerMovePart* move = player ? player->MovePart.Get() : nullptr;
  armedStart_ = move && move->ClickStart;
  if (move) move->ClickStart = false;
}

void LevelManager::OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode) {
  if (auto it = loadCallsByName_.find(scene->name()); it != loadCallsByName_.end()) {
    auto call = std::move(it->second);
    loadCallsByName_.erase(it);
    if (call) call();
  }
  if (auto it = loadCallsByIndex_.find(scene->buildIndex()); it != loadCallsByIndex_.end()) {
    auto call = std::move(it->second);
    loadCallsByIndex_.erase(it);
    if (call) call();
  }
  if (Scenes().sceneCount() < 2) Scenes().SetActiveScene(scene);
  SetLoadingProgress(1.0f);
}

void LevelManager::OnSceneUnloaded(engine::Scene* scene) {
  if (auto it = unloadCalls_.find(scene->handle()); it != unloadCalls_.end()) {
    auto call = std::move(it->second);
    unloadCalls_.erase(it);
    if (call) call();
  }
  SetLoadingState(2);
}

template <class Key>
void LevelManager::ForgetIfRefused(std::map<Key, std::function<void()>>& calls, const Key& key,
                                   const std::shared_ptr<engine::SceneLoadOperation>& op) {
  // A refused load never calls back; its callback must not block the next load of that scene.
  op->OnCompleted(engine::WhileAlive(this, [&calls, key, raw = op.get()] {
    if (!raw->error().empty()) calls.erase(key);
  }));
}

void LevelManager::LoadScene(int sceneIndex, std::function<void()> endAction, engine::LoadSceneMode mode) {
  const bool registered = loadCallsByIndex_.try_emplace(sceneIndex, std::move(endAction)).second;  // an earlier one stays
  auto op = Scenes().LoadSceneAsync(sceneIndex, mode);
  if (registered) ForgetIfRefused(loadCallsByIndex_, sceneIndex, op);
}

void LevelManager::LoadScene(const std::string& sceneName, std::function<void()> endAction, engine::LoadSceneMode mode) {
  const bool registered = loadCallsByName_.try_emplace(sceneName, std::move(endAction)).second;
  auto op = Scenes().LoadSceneAsync(sceneName, mode);
  if (registered) ForgetIfRefused(loadCallsByName_, sceneName, op);
}

namespace {

std::string ActiveSceneName() {
  engine::Scene* active = engine::Engine::Current().sceneManager().GetActiveScene();
  return active ? active->name() : std::string();
}

}  // namespace

void LevelManager::StartLevel() {
  GameAllAnalytics::SendStart();
  if (PlayerController* player = Player.Get()) {
    // Her armed first press, taken by the start panel: the walk starts from where the finger is.
    PlayerMovePart* move = player->MovePart.Get();
    if (armedStart_ && move && !move->CanMove) {
      move->CanMove = true;
      move->lastPos = engine::Input::mousePosition();
    }
    armedStart_ = false;
    player->OnStartMove();
  }
  CurLevelScore = 0;
  OpenPanel(UIPanelEnum::UIMainPanel);
  HollowmereSDK::SendStart(ActiveSceneName(), GameData::CoinCount());
}

void LevelManager::OpenWinPanel(int mul) {
  if (isComplete) return;
  isComplete = true;
  GameAllAnalytics::SendWin();
  OpenPanel(UIPanelEnum::UIResultPanel, {CurLevelScore, mul});
  HollowmereSDK::SendComplete(ActiveSceneName(), GameData::CoinCount());
  engine::PlayerPrefs::SetString(LEVEL_COMPLETE, std::to_string(CurSceneIndex));
  NotifyLevelEnded(true, mul);
}

void LevelManager::OpenLosePanel() {
  if (isComplete) return;
  isComplete = true;
  GameAllAnalytics::SendLose();
  OpenPanel(UIPanelEnum::UILosePanel);
  HollowmereSDK::SendFailed(ActiveSceneName(), GameData::CoinCount());
  NotifyLevelEnded(false, 0);
}

int LevelManager::AddLevelEnded(LevelEndedHandler handler) {
  const int token = nextLevelEndedToken_++;
  levelEnded_.emplace(token, std::move(handler));
  return token;
}

void LevelManager::RemoveLevelEnded(int token) { levelEnded_.erase(token); }

void LevelManager::NotifyLevelEnded(bool won, int mul) {
  LevelOutcome outcome;
  outcome.scene = ActiveSceneName();
  outcome.buildIndex = CurSceneIndex;
  outcome.won = won;
  outcome.score = CurLevelScore;
  outcome.multiplier = won ? mul : 0;
  outcome.payout = won ? static_cast<long long>(CurLevelScore) * mul : 0;
  if (PlayerController* player = Player.Get()) outcome.followers = static_cast<int>(player->FollowNps.size());
  outcome.frame = engine::Time::frameCount();
  // A listener may remove itself (or another) while it hears.
  const auto listeners = levelEnded_;
  for (const auto& [token, handler] : listeners)
    if (handler && levelEnded_.count(token)) handler(outcome);
}

void LevelManager::GoNextLevel(std::function<void()> endAction) {
  GameData::UpgradeLevel();
  CurSceneIndex += 1;
  if (CurSceneIndex >= Scenes().sceneCountInBuildSettings()) CurSceneIndex = 1;
  SetLoadingProgress(0.0f);
  engine::PlayerPrefs::SetString(LEVEL_COMPLETE, std::to_string(CurSceneIndex));
  LoadScene(CurSceneIndex, [this, endAction = std::move(endAction)] {
    InitPlayer();
    if (endAction) endAction();
    HollowmereSDK::SendStart(ActiveSceneName(), GameData::CoinCount());
  }, engine::LoadSceneMode::Single);
}

void LevelManager::OnReset() {
  engine::Scene* active = Scenes().GetActiveScene();
  if (!active) return;
  const std::string name = active->name();
  SetLoadingProgress(0.0f);
  LoadScene(name, [this] { InitPlayer(); }, engine::LoadSceneMode::Single);
  GameAllAnalytics::SendReset();
  HollowmereSDK::SendReStart(name, GameData::CoinCount());
}

void LevelManager::Register() { engine::ComponentRegistry::Register<LevelManager>("LevelManager"); }

}  // namespace cw
