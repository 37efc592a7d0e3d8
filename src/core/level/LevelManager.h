// LevelManager: which level scene is loaded, loading and reloading it, starting play, and turning
// the player's win or loss into the result panels, the stored progress and the analytics reports.
// Level scenes follow the start-up scene in the build list and wrap after the last one; the
// loading panel covers each load. The start panel's tap starts play (StartLevel). Whoever needs
// the end of a level as data (the program's result line) listens with AddLevelEnded.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/events/BaseEvent.h"
#include "core/level/LevelOutcome.h"
#include "platform/object/InstanceSlot.h"
#include "platform/object/ObjectRef.h"
#include "platform/scene/SceneManager.h"

namespace cw {

class PlayerController;

class LevelManager : public BaseEvent {
 public:
  // Null once this manager has been destroyed.
  static engine::InstanceSlot<LevelManager> Ins;
  static constexpr const char* LEVEL_COMPLETE = "level_complete";
  // Set: OnInit loads this build index instead of the saved one (the command line's --level,
  // checked against the build list by the program). Cleared between engine runs.
  static std::optional<int> StartSceneIndex;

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
  engine::ObjectRef<PlayerController> Player;  // the loaded level's player
  int CurLevelScore = 0;

  // Called once per level, after OpenWinPanel or OpenLosePanel has done its steps. Returns a
  // token for RemoveLevelEnded.
  using LevelEndedHandler = std::function<void(const LevelOutcome&)>;
  int AddLevelEnded(LevelEndedHandler handler);
  void RemoveLevelEnded(int token);

  // Registers "LevelManager" for scene files (it has no data fields).
  static void Register();

 private:
  void InitPlayer();
  template <class Key>
  void ForgetIfRefused(std::map<Key, std::function<void()>>& calls, const Key& key,
                       const std::shared_ptr<engine::SceneLoadOperation>& op);
  void OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
  void OnSceneUnloaded(engine::Scene* scene);
  void NotifyLevelEnded(bool won, int mul);

  bool isComplete = false;
  bool armedStart_ = false;  // the level's data armed her first press; StartLevel takes it
  std::map<int, std::function<void()>> loadCallsByIndex_;
  std::map<std::string, std::function<void()>> loadCallsByName_;
  std::map<int, std::function<void()>> unloadCalls_;  // by scene handle; the game registers none
  std::map<int, LevelEndedHandler> levelEnded_;
  int nextLevelEndedToken_ = 1;
  int loadedToken_ = 0;
  int unloadedToken_ = 0;
};

}  // namespace cw
