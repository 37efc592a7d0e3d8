// LevelManager: which level scene is loaded, loading and reloading it, and the stored progress
// of the level flow. Level scenes follow the start-up scene in the build list and wrap after the
// last one. So far it loads the saved level at start, moves on and replays; the player, the
// panels and the analytics reports of a level join as they are built.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/events/BaseEvent.h"
#include "platform/object/InstanceSlot.h"
#include "platform/scene/SceneManager.h"

namespace cw {

class LevelManager : public BaseEvent {
 public:
  // Null once this manager has been destroyed.
  static engine::InstanceSlot<LevelManager> Ins;
  static constexpr const char* LEVEL_COMPLETE = "level_complete";

  void OnInit();
  void StartLevel();
  void OpenWinPanel(int mul);
  void OpenLosePanel();
  void GoNextLevel(std::function<void()> endAction);
  void OnReset();
  bool IsComplete() const { return isComplete; }

  void LoadScene(int sceneIndex, std::function<void()> endAction, engine::LoadSceneMode mode);
  void LoadScene(const std::string& sceneName, std::function<void()> endAction, engine::LoadSceneMode mode);

  void OnDestroy() override;

  int CurSceneIndex = 0;
  int CurLevelScore = 0;

  // Registers "LevelManager" for scene files (it has no data fields).
  static void Register();

 private:
  void InitPlayer();
  template <class Key>
  void ForgetIfRefused(std::map<Key, std::function<void()>>& calls, const Key& key,
                       const std::shared_ptr<engine::SceneLoadOperation>& op);
  void OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
  void OnSceneUnloaded(engine::Scene* scene);

  bool isComplete = false;
  std::map<int, std::function<void()>> loadCallsByIndex_;
  std::map<std::string, std::function<void()>> loadCallsByName_;
  std::map<int, std::function<void()>> unloadCalls_;  // by scene handle; the game registers none
  int loadedToken_ = 0;
  int unloadedToken_ = 0;
};

}  // namespace cw
