// Engine: the order of one frame and the facilities that hook into it.
#include "platform/app/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/object/GameObject.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Scene.h"
#include "support/HookEvents.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Records what runs during a frame as strings in one shared list and compares that list with the
// expected order. Stages adds its component callbacks, EveryFrame adds a routine's turns and phase
// hooks add the engine's stages, so a single ElementsAre covers all of them. The list outlives
// each engine, and destroying an engine adds OnDestroy entries to it, so a test must clear it
// before it records. The remaining tests cover changes to the hook list during a phase, and engine
// setup and teardown.
std::vector<std::string>& Events() { return cw::test::HookEvents(); }

class Stages : public Component {
 public:
  void Start() override { Events().push_back("Start"); }
  void FixedUpdate() override { Events().push_back("FixedUpdate"); }
  void Update() override { Events().push_back("Update"); }
  void LateUpdate() override {
    Events().push_back("LateUpdate");
    // Destroys this component only; its GameObject stays. The destruction is deferred, so
    // OnDestroy is logged after the frame's render.
    if (destroyInLateUpdate) GameObject::Destroy(this);
  }
  void OnDestroy() override { Events().push_back("OnDestroy"); }
  bool destroyInLateUpdate = false;
};

// Logs before it waits, so each resume adds exactly one entry. It never ends by itself.
Routine EveryFrame() {
  for (;;) {
    Events().push_back("routine");
    co_await NextFrame{};
  }
}

cw::test::TestEngineOptions Bare() { return {.packageDir = {}, .useDataDir = false}; }

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { Events().clear(); }
  cw::test::TestEngine te_{Bare()};
};

TEST_F(EngineTest, OneFrameRunsItsStagesInOrder) {
  Engine& e = te_.engine();
  // Indexed by the numeric value of FramePhase, so the names must stay in the enum's order. Being
  // static, the array needs no capture and is still there when the hooks run.
  static const char* kNames[] = {"physics", "tweens", "animation", "render"};
  for (FramePhase phase : {FramePhase::Physics, FramePhase::Tweens, FramePhase::Animation, FramePhase::Render})
    e.AddPhaseHook(phase, [phase] { Events().push_back(kNames[static_cast<int>(phase)]); });
  GameObject* go = GameObject::Create("A");
  auto* stages = go->AddComponent<Stages>();
  stages->StartCoroutine(EveryFrame());
  // Drops whatever the setup logged, such as a first pass of the routine made by StartCoroutine
  // itself, so that the list holds one frame only.
  Events().clear();

  te_.Step();  // no physics step is due in the first 1/60 s
  EXPECT_THAT(Events(), ElementsAre("Start", "Update", "routine", "tweens", "animation", "LateUpdate", "render"));
  Events().clear();
  stages->destroyInLateUpdate = true;
  // Two frames make 2/60 s, about 0.033 s, which passes the 0.02 s physics step once. FixedUpdate
  // and physics therefore appear once, ahead of Update, and Start does not come again.
  te_.Step();
  EXPECT_THAT(Events(), ElementsAre("FixedUpdate", "physics", "Update", "routine", "tweens", "animation", "LateUpdate",
                                    "render", "OnDestroy"));
}

TEST_F(EngineTest, RemovedPhaseHooksStopRunning) {
  int calls = 0;
  const int token = te_.engine().AddPhaseHook(FramePhase::Tweens, [&calls] { ++calls; });
  te_.Step(2);
  te_.engine().RemovePhaseHook(token);
  te_.Step(2);
  EXPECT_EQ(calls, 2);
}

TEST_F(EngineTest, PhaseHookCountLeavesOutRemovedOnesEvenWhileAPhaseRuns) {
  Engine& e = te_.engine();
  const int before = e.phaseHookCount();
  int seen = -1;
  int self = 0;
  // Captures self by reference because the token is known only after AddPhaseHook returns. The
  // hook first runs in Step, when self is already set.
  self = e.AddPhaseHook(FramePhase::Render, [&] {
    e.RemovePhaseHook(self);  // marked now, erased once the phase is over
    seen = e.phaseHookCount();
  });
  e.AddPhaseHook(FramePhase::Render, [] {});
  EXPECT_EQ(e.phaseHookCount(), before + 2);
  te_.Step();
  EXPECT_EQ(seen, before + 1);
  EXPECT_EQ(e.phaseHookCount(), before + 1);
}

TEST_F(EngineTest, PhaseHooksMayRemoveThemselvesOrAddOthersWhileTheyRun) {
  Engine& e = te_.engine();
  // Shared and captured by value, so each hook owns a share of the log. The first hook's push
  // after its own removal works only if the engine keeps the running callable alive.
  auto log = std::make_shared<std::vector<std::string>>();
  int once = 0;
  once = e.AddPhaseHook(FramePhase::Tweens, [&e, &once, log] {
    e.RemovePhaseHook(once);
    log->push_back("once");  // its own captures are still there after removing itself
  });
  e.AddPhaseHook(FramePhase::Tweens, [log] { log->push_back("every"); });
  bool added = false;
  e.AddPhaseHook(FramePhase::Tweens, [&e, &added, log] {
    if (!added) {
      for (int i = 0; i < 20; ++i) e.AddPhaseHook(FramePhase::Tweens, [] {});  // enough to move the list
      e.AddPhaseHook(FramePhase::Tweens, [log] { log->push_back("added"); });
      added = true;
    }
    log->push_back("adder");
  });
  // Hooks added during a phase wait for the next frame: the first gives once, every, adder, and
  // the second gives every, adder, added. The twenty fillers log nothing.
  te_.Step(2);
  EXPECT_THAT(*log, ElementsAre("once", "every", "adder", "every", "adder", "added"));
}

TEST(EngineSetupTest, TheEngineSetsUpTheApplicationFacts) {
  cw::test::TestPackage pkg;
  pkg.AddScene("Start", R"({"name": "Start", "objects": []})");
  cw::test::TestEngine te({.packageDir = pkg.path(), .useDataDir = true, .systemLanguage = "Japanese"});
  EXPECT_EQ(Application::dataPath(), pkg.path());
  EXPECT_EQ(Application::streamingAssetsPath(), pkg.path() / "StreamingAssets");
  EXPECT_EQ(Application::persistentDataPath(), te.dataDir());
  EXPECT_EQ(Application::systemLanguage(), "Japanese");
  EXPECT_TRUE(Application::isHeadless());
  EXPECT_EQ(Screen::width(), 540);
  EXPECT_EQ(Screen::height(), 960);
  EXPECT_EQ(te.engine().sceneManager().sceneCountInBuildSettings(), 1);
  EXPECT_TRUE(Engine::Exists());
  EXPECT_EQ(&Engine::Current(), &te.engine());
}

TEST(EngineSetupTest, DestroyingTheEngineDestroysEveryObjectWithItsHooks) {
  Events().clear();
  // An optional lets the test end the engine at a chosen point and then look at what is left.
  std::optional<cw::test::TestEngine> te;
  te.emplace(Bare());
  GameObject::Create("A")->AddComponent<Stages>();
  GameObject* kept = GameObject::Create("Kept");
  kept->AddComponent<Stages>();
  GameObject::DontDestroyOnLoad(kept);
  GameObject::Create("Child", &kept->transform());
  EXPECT_EQ(te->engine().objectCount(), 3);
  const int liveWithEngine = Object::LiveCount();
  te.reset();
  // Only A and Kept carry Stages, so two entries are expected. DontDestroyOnLoad protects Kept
  // from scene changes, not from the end of the engine.
  EXPECT_THAT(Events(), ElementsAre("OnDestroy", "OnDestroy"));
  EXPECT_LE(Object::LiveCount(), liveWithEngine - 3 - 4);  // three objects, four components
  EXPECT_FALSE(Engine::Exists());
}

}  // namespace
}  // namespace engine
