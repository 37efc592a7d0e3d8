// The game's process-wide state: the managers' instances read none once their objects are gone,
// and what one engine run leaves behind is gone when the next one starts.
#include "app/GameStateResets.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ads/GameAdsManager.h"
#include "core/assets/AssetManager.h"
#include "core/assets/Pools.h"
#include "core/audio/AudioManager.h"
#include "core/events/BaseEvent.h"
#include "core/events/EventManager.h"
#include "core/events/GameEvent.h"
#include "core/level/LevelManager.h"
#include "core/scheduling/TimeManager.h"
#include "core/startup/IEnumeratorTool.h"
#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "player/animation/EventHandler.h"
#include "support/TestEngine.h"
#include "ui/UIManager.h"

namespace cw {
namespace {

using engine::Component;
using engine::GameObject;

// One manager: how to add it, how it names itself its instance when it wakes (its Awake, or the
// OnInit start-up calls), how to put it in its slot without waking it (none where the slot is
// private), and how to read the instance.
struct ManagerRow {
  const char* name;
  std::function<Component*(GameObject*)> add;
  std::function<void(Component*)> wake;
  std::function<void(Component*)> put;
  std::function<Component*()> read;
};

template <class T>
std::function<Component*(GameObject*)> Add() {
  return [](GameObject* go) -> Component* { return go->AddComponent<T>(); };
}

const ManagerRow kManagers[] = {
    {"LevelManager", Add<LevelManager>(), [](Component* c) { static_cast<LevelManager*>(c)->OnInit(); },
     [](Component* c) { LevelManager::Ins = static_cast<LevelManager*>(c); }, [] { return static_cast<Component*>(LevelManager::Ins); }},
    {"UIManager", Add<UIManager>(), [](Component* c) { static_cast<UIManager*>(c)->OnInit(); },
     [](Component* c) { UIManager::Instance = static_cast<UIManager*>(c); }, [] { return static_cast<Component*>(UIManager::Instance); }},
    {"AudioManager", Add<AudioManager>(), nullptr, [](Component* c) { AudioManager::Instance = static_cast<AudioManager*>(c); },
     [] { return static_cast<Component*>(AudioManager::Instance); }},
    {"GameAdsManager", Add<GameAdsManager>(), nullptr,
     [](Component* c) { GameAdsManager::Instance = static_cast<GameAdsManager*>(c); },
     [] { return static_cast<Component*>(GameAdsManager::Instance); }},
    {"AssetManager", Add<AssetManager>(), nullptr, [](Component* c) { AssetManager::instance = static_cast<AssetManager*>(c); },
     [] { return static_cast<Component*>(AssetManager::instance); }},
    // Without a pool template a missing Pools is logged and none is made.
    {"Pools", Add<Pools>(), nullptr, nullptr, [] { return static_cast<Component*>(Pools::Instance()); }},
};

TEST(GameStateResetsTest, EveryManagerInstanceIsNoneOnceItsObjectIsDestroyed) {
  test::TestEngine engine{{.packageDir = {}, .useDataDir = false}};
  for (const ManagerRow& row : kManagers) {
    SCOPED_TRACE(row.name);
    // Woken: the manager names itself, and is destroyed at once.
    GameObject* go = GameObject::Create(row.name);
    Component* manager = row.add(go);
    if (row.wake) row.wake(manager);
    ASSERT_EQ(row.read(), manager);
    engine.engine().DestroyImmediate(go);
    EXPECT_EQ(row.read(), nullptr);

    // Never woken: it goes without its OnDestroy, so nothing but the slot itself can notice.
    if (!row.put) continue;
    GameObject* sleeper = GameObject::Create(row.name);
    sleeper->SetActive(false);
    manager = row.add(sleeper);
    row.put(manager);
    ASSERT_EQ(row.read(), manager);
    engine.engine().DestroyImmediate(sleeper);
    EXPECT_EQ(row.read(), nullptr);
  }
}

// A component that listens, for the registry's part of the run.
class Listener : public BaseEvent {
 public:
  using BaseEvent::AddEventListener;
};

engine::Routine Forever() {
  for (;;) co_await engine::NextFrame{};
}

TEST(GameStateResetsTest, TheNextEngineRunStartsLikeTheFirst) {
  // What a first run leaves behind: listeners, routine and task ids, hooks, an animation entry.
  const auto run = [] {
    test::TestEngine engine{{.packageDir = {}, .useDataDir = false}};
    GameObject::Create("GameMain")->AddComponent<IEnumeratorTool>();
    GameObject::Create("Audio")->AddComponent<AudioManager>();
    GameObject::Create("Listener")->AddComponent<Listener>()->AddEventListener("reset_probe", [](const std::any&) {});
    TimeManager scheduler;
    struct Ids {
      int routine, timeTask, frameTask;
    } ids{IEnumeratorTool::StartCoroutine(Forever()), TimeManager::RunAfterTime(60, nullptr),
          TimeManager::RunEveryFrame(60, nullptr)};
    EventHandler::Instance().eventContainer.push_back(std::make_shared<EventInfo>());
    engine.Step();
    return ids;
  };
  const auto first = run();
  EXPECT_EQ(first.routine, 1);
  EXPECT_EQ(first.timeTask, 1001);
  EXPECT_EQ(first.frameTask, 10001);
  // The engine's end put the registry, the callbacks and the counters back.
  EXPECT_EQ(AudioManager::Instance, nullptr);
  EXPECT_TRUE(EventManager::ListennerDictionary().empty());
  EXPECT_FALSE(EventManager::TriggerEvent(GameEvent("reset_probe", {})));
  EXPECT_TRUE(EventHandler::Instance().eventContainer.empty());
  EXPECT_EQ(TimeManager::instance, nullptr);

  const auto second = run();
  EXPECT_EQ(second.routine, first.routine);
  EXPECT_EQ(second.timeTask, first.timeTask);
  EXPECT_EQ(second.frameTask, first.frameTask);
}

}  // namespace
}  // namespace cw
