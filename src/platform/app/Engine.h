// Engine: the running world. It owns every GameObject, the scenes, the routines and the clock,
// and runs one frame at a time:
//   input -> scene and request completions -> Start of new components -> physics steps
//   (FixedUpdate, physics hooks) -> Update -> routines -> tweens -> animation -> LateUpdate
//   -> render -> deferred destroys.
// Exactly one Engine exists at a time; Engine::Current() reaches it. Every Engine of a process
// begins alike: it puts the process-wide state back first (StateResets) and again as it goes.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/app/StateResets.h"
#include "platform/routine/RoutineRunner.h"
#include "platform/scene/SceneManager.h"

namespace engine {

class Component;
class GameObject;
class Object;
class Scene;

// A Java system property that takes the value of a setting.
struct JavaSettingProperty {
  std::string setting;
  std::string property;
};

struct EngineDesc {
  std::filesystem::path packageDir;  // Resources/, Scenes/, StreamingAssets/
  std::filesystem::path dataDir;     // the player's data; empty keeps preferences in memory
  // The settings file; empty: <dataDir>/charmwalk.settings.json when it exists, else none.
  std::filesystem::path settingsFile;
  bool headless = true;
  bool mute = false;  // the silent audio device even with a window
  bool simulatedClock = true;  // real time advances by exactly the frame time, so runs repeat
  std::string systemLanguage = "English";
  int screenWidth = 540;
  int screenHeight = 960;
  // The program's own process-wide state, put back with the engine's as it starts and ends.
  std::vector<StateReset> stateResets;
  // Java system properties read from the settings. A property whose setting is not set is
  // passed empty (the Java side's "use the default"), so that what an earlier engine of this
  // process set does not linger in the JVM.
  std::vector<JavaSettingProperty> javaSettingProperties;
};

// Engine facilities that run in the frame after the game's own hooks of the same stage.
enum class FramePhase { Physics, Tweens, Animation, Render };

class Engine {
 public:
  explicit Engine(EngineDesc desc = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool Exists();

  // One frame of frameTime seconds (wall time; game time is scaled and capped from it).
  void Frame(float frameTime);
  // The headless frame time: one frame at the target frame rate (60 when none is set).
  static float DefaultFrameTime();
  void RunFrames(int count);

  SceneManager& sceneManager() { return scenes_; }
  RoutineRunner& routines() { return routines_; }
  Scene* activeScene() { return scenes_.GetActiveScene(); }
  const EngineDesc& desc() const { return desc_; }

  int AddPhaseHook(FramePhase phase, std::function<void()> hook);
  void RemovePhaseHook(int token);

  // Tells every live component that the application paused or resumed, or is quitting.
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  int objectCount() const { return static_cast<int>(objects_.size()); }
  // Phase hooks added and not removed.
  int phaseHookCount() const;

  // Object side; the game does not call these.
  GameObject* NewObject(std::string name, Scene* scene);
  void QueueDestroy(Object* object);
  void DestroyImmediate(GameObject* object);
  void OnComponentAttached(Component* component);
  void OnActiveChanged(GameObject& root, bool nowActive);
  void OnEnabledChanged(Component& component);
  // While a file is being built, Awake and OnEnable wait until the whole tree exists.
  void BeginLoad() { ++loadDepth_; }
  void EndLoad(const std::vector<GameObject*>& built, bool success);

 private:
  void Activate(Component* component);
  void Deactivate(Component* component);
  void ConfigureJava();
  void RunStarts();
  void RunHooks(std::vector<Component*>& list, void (Component::*hook)());
  void RunPhase(FramePhase phase);
  void FlushDestroys();
  void DestroyTree(GameObject* root);
  void DestroyComponentNow(Component* component);
  void EraseFromLists();
  void FreeObject(GameObject* object);

  EngineDesc desc_;
  SceneManager scenes_;
  RoutineRunner routines_;
  std::unordered_map<int, std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> updateList_, lateUpdateList_, fixedUpdateList_;
  std::vector<Component*> scratch_;
  std::vector<int> pendingStarts_, startScratch_;
  std::vector<int> destroyQueue_;
  std::vector<Component*> loadingComponents_;
  struct PhaseHook {
    int token;
    FramePhase phase;
    std::function<void()> hook;
    bool removed = false;
  };
  // Held by pointer so that a hook running while others are added does not move; removed ones
  // are erased once no phase is running, as a hook may remove itself.
  std::vector<std::unique_ptr<PhaseHook>> phaseHooks_;
  int runningPhases_ = 0;
  int nextHookToken_ = 1;
  int loadDepth_ = 0;
  bool listsDirty_ = false;
  double fixedAccumulator_ = 0;
  std::chrono::steady_clock::time_point startTime_;
};

}  // namespace engine
