// SceneManager: the build list (scene 0 starts the game, levels follow) and scene loading.
// Loads are asynchronous: a request made during a frame completes at the start of the next one,
// after which the loaded notification runs. Single mode replaces every loaded scene except the
// one that survives scene loads. A scene file with an error is refused whole; what was loaded
// stays loaded.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/routine/AsyncOperation.h"

namespace engine {

class Scene;

enum class LoadSceneMode { Single, Additive };

class SceneLoadOperation : public AsyncOperation {
 public:
  Scene* scene() const { return scene_; }
  // Empty on success.
  const std::string& error() const { return error_; }

 private:
  friend class SceneManager;
  Scene* scene_ = nullptr;
  std::string error_;
};

struct BuildListEntry {
  std::string name;
  std::filesystem::path file;
};

class SceneManager {
 public:
  using LoadedHandler = std::function<void(Scene*, LoadSceneMode)>;
  using UnloadedHandler = std::function<void(Scene*)>;

  // Reads <package>/Scenes/BuildList.json: {"scenes": ["Start", "Level1", ...]}, files <name>.json.
  bool LoadBuildList(const std::filesystem::path& scenesFolder);
  // A name the build list may give a scene: its file is NAME.json in the scenes folder, so it is
  // 1 to 64 letters, digits and _ (never a path out of the folder), and not "BuildList".
  static bool IsSceneName(std::string_view name);
  void SetBuildList(std::vector<BuildListEntry> entries) { buildList_ = std::move(entries); }
  int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
  const std::vector<BuildListEntry>& buildList() const { return buildList_; }
  int BuildIndexOf(std::string_view name) const;

  // Never null: a load that is refused at once (unknown name, bad index) is done, with its error.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads at once, with no notification delay (used for the start-up scene). Null when refused;
  // when the scene's own hooks loaded another one at once, the scene that stands then.
  Scene* LoadSceneNow(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

  Scene* GetActiveScene() const { return active_; }
  bool SetActiveScene(Scene* scene);
  // Loaded scenes, not counting the one that survives scene loads.
  int sceneCount() const { return static_cast<int>(loaded_.size()); }
  Scene* GetSceneAt(int index) const;
  Scene* GetSceneByName(std::string_view name) const;
  Scene& persistentScene() { return *persistent_; }
  const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return loaded_; }

  int AddSceneLoaded(LoadedHandler handler);
  void RemoveSceneLoaded(int token);
  int AddSceneUnloaded(UnloadedHandler handler);
  void RemoveSceneUnloaded(int token);

  // Engine side.
  SceneManager();
  ~SceneManager();
  void CompletePendingLoads();  // start of each frame
  void UnloadAll();             // shutdown

 private:
  struct Pending {
    int buildIndex;
    LoadSceneMode mode;
    long long requestFrame;
    std::shared_ptr<SceneLoadOperation> op;
  };
  void Execute(Pending& pending);
  void Unload(Scene* scene);

  std::vector<BuildListEntry> buildList_;
  std::vector<std::unique_ptr<Scene>> loaded_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  std::vector<Pending> pending_;
  std::vector<std::pair<int, LoadedHandler>> loadedHandlers_;
  std::vector<std::pair<int, UnloadedHandler>> unloadedHandlers_;
  int nextToken_ = 1;
  int nextHandle_ = 1;
};

}  // namespace engine
