// SceneManager: the build list, asynchronous single-mode loads that complete on the next frame,
// the old scene going before the new one wakes, objects that survive loads, notifications, and
// scene files with errors refused whole while the current scene stays.
#include "platform/scene/SceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/ObjectRef.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "support/HookEvents.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Probes of every scene write to this one list, so a test can compare the order of hooks across an
// old scene and a new one.
std::vector<std::string>& Events() { return cw::test::HookEvents(); }

// Logs its hooks under a tag that scene files set. An entry such as "L1.Awake" therefore also
// shows that fields are filled in before Awake runs.
class SceneProbe : public Component {
 public:
  std::string tag;
  // No hook uses this or the target below; they give scene files a number and an object reference
  // to get wrong.
  float speed = 0;
  ObjectRef<GameObject> target;
  void Awake() override { Events().push_back(tag + ".Awake"); }
  void Start() override { Events().push_back(tag + ".Start"); }
  void OnDestroy() override { Events().push_back(tag + ".OnDestroy"); }
};

// Builds a scene of two objects, Root with a probe and Child under it, which is where the object
// counts of 2 in the tests come from. Name and tag go into the JSON unescaped, so they must not
// contain quotes or backslashes.
std::string ProbeScene(const std::string& name, const std::string& tag) {
  return R"({"name": ")" + name + R"(", "objects": [
    {"name": "Root", "components": [{"type": "SceneProbe", "fields": {"tag": ")" + tag + R"("}}],
     "children": [{"name": "Child"}]}]})";
}

// SetUp only writes the package; each test calls StartEngine itself, so it can add scenes or
// templates before the engine reads them. After that, Load drives one scene change through one
// frame.
class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Events().clear();
    // The order of these calls sets the build indices: Start is 0, Level1 is 1 and Level2 is 2.
    // Tests pass those numbers directly, so a new scene belongs after these three.
    pkg_.AddScene("Start", ProbeScene("Start", "S"));
    pkg_.AddScene("Level1", ProbeScene("Level1", "L1"));
    pkg_.AddScene("Level2", ProbeScene("Level2", "L2"));
  }
  // The test's types are registered once its engine exists, as a program's are.
  void StartEngine() {
    te_ = std::make_unique<cw::test::TestEngine>(cw::test::TestEngineOptions{.packageDir = pkg_.path(), .useDataDir = false});
    // The names given here are the ones scene files use under "type" and "fields", and they also
    // appear in the expected error texts.
    ComponentRegistry::Register<SceneProbe>("SceneProbe")
        .Field("tag", &SceneProbe::tag)
        .Field("speed", &SceneProbe::speed)
        .Field("target", &SceneProbe::target);
  }
  SceneManager& scenes() { return te_->engine().sceneManager(); }
  std::vector<std::string> Take() { return std::exchange(Events(), {}); }
  // Loads a scene and runs the frame that completes it.
  Scene* Load(const std::string& name) {
    // The load is only queued here and completes in the Step that follows. That same frame also
    // runs Start on the new objects, so both Awake and Start are logged when this returns.
    auto op = scenes().LoadSceneAsync(name);
    te_->Step();
    return op ? op->scene() : nullptr;
  }

  // Declared before the engine, so it is destroyed after it and the files are still there while
  // the engine shuts down.
  cw::test::TestPackage pkg_;
  std::unique_ptr<cw::test::TestEngine> te_;
};

TEST_F(SceneManagerTest, TheBuildListComesFromThePackage) {
  StartEngine();
  ASSERT_EQ(scenes().sceneCountInBuildSettings(), 3);
  EXPECT_EQ(scenes().buildList()[0].name, "Start");
  EXPECT_EQ(scenes().buildList()[2].file, pkg_.path() / "Scenes" / "Level2.json");
  EXPECT_EQ(scenes().BuildIndexOf("Level1"), 1);
  // An unknown name gives -1, which the loading calls then refuse as an index.
  EXPECT_EQ(scenes().BuildIndexOf("Nope"), -1);
}

TEST_F(SceneManagerTest, AMissingOrMalformedBuildListIsReported) {
  StartEngine();
  // An existing directory with no build list in it, as opposed to the malformed lists below.
  cw::test::TempDir empty;
  EXPECT_FALSE(scenes().LoadBuildList(empty.path()));
  EXPECT_TRUE(te_->log().HasFragment(LogLevel::Error, "Scene build list missing: "));
  EXPECT_EQ(scenes().sceneCountInBuildSettings(), 3);  // the old list stays

  // In turn: a string where the array belongs, a root that is not an object, an empty name, text
  // cut off in the middle, and a number as a name. Each must fail without disturbing the three
  // scenes already listed.
  for (const char* bad : {"{\"scenes\": \"Start\"}", "[1, 2]", "{\"scenes\": [\"\"]}", "{\"scenes\": [", "{\"scenes\": [3]}"}) {
    pkg_.AddFile("Scenes/BuildList.json", bad);
    EXPECT_FALSE(scenes().LoadBuildList(pkg_.path() / "Scenes")) << bad;
  }
  EXPECT_TRUE(te_->log().HasFragment(LogLevel::Error, "BuildList.json: /scenes: expected an array of scene names"));
  EXPECT_TRUE(te_->log().HasFragment(LogLevel::Error, "BuildList.json: /scenes/0: expected a scene name"));
  EXPECT_EQ(scenes().sceneCountInBuildSettings(), 3);
}

TEST_F(SceneManagerTest, AnAsyncLoadCompletesOnTheNextFrameNotTheSameOne) {
  StartEngine();
  // Declared outside the component, which gets a pointer to it, because a local struct cannot use
  // the test's variables by itself.
  std::shared_ptr<SceneLoadOperation> op;
  struct Requester : Component {
    std::shared_ptr<SceneLoadOperation>* op;
    // Starts as true so that the test fails if LateUpdate did not run in frame 2, and not only if
    // the load was done too early.
    bool doneAtEndOfFrame = true;
    void Update() override {
      if (Time::frameCount() == 2) *op = Engine::Current().sceneManager().LoadSceneAsync(1);
    }
    void LateUpdate() override {
      if (Time::frameCount() == 2) doneAtEndOfFrame = (*op)->isDone();
    }
  };
  GameObject* keeper = GameObject::Create("Requester");
  // The load is in single mode and would otherwise take the requester away with the scene it was
  // created in.
  GameObject::DontDestroyOnLoad(keeper);
  auto* r = keeper->AddComponent<Requester>();
  r->op = &op;
  te_->Step(2);
  ASSERT_TRUE(op);
  EXPECT_FALSE(r->doneAtEndOfFrame);
  EXPECT_FALSE(op->isDone());
  EXPECT_TRUE(Events().empty());
  // The scene the engine has before any load; it stays active through the whole frame of the
  // request.
  EXPECT_EQ(te_->engine().activeScene()->name(), "Untitled");

  // Frame 3 completes the load and also runs the new scene's first Start, so both hooks are in the
  // list after one step.
  te_->Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->error(), "");
  ASSERT_NE(op->scene(), nullptr);
  EXPECT_EQ(op->scene(), te_->engine().activeScene());
  EXPECT_EQ(op->scene()->name(), "Level1");
  EXPECT_EQ(op->scene()->buildIndex(), 1);
  EXPECT_TRUE(op->scene()->isLoaded());
  EXPECT_THAT(Take(), ElementsAre("L1.Awake", "L1.Start"));
  EXPECT_EQ(GameObject::Find("Root/Child")->scene(), op->scene());
}

TEST_F(SceneManagerTest, SingleModeUnloadsTheOldSceneBeforeTheNewOneWakes) {
  StartEngine();
  std::vector<std::string> notices;
  scenes().AddSceneLoaded([&](Scene* s, LoadSceneMode mode) {
    notices.push_back("loaded " + s->name() + (mode == LoadSceneMode::Single ? " single" : " additive"));
    // Records how many hooks had run at the moment of the notice. The 2 expected below are
    // L1.OnDestroy and L2.Awake, which places the notice after Awake and before Start.
    notices.push_back("events so far " + std::to_string(Events().size()));
  });
  scenes().AddSceneUnloaded([&](Scene* s) { notices.push_back("unloaded " + s->name()); });
  Scene* first = Load("Level1");
  // A reference reads as null once its object is destroyed, so it can be checked after the load; a
  // plain pointer would dangle.
  ObjectRef<GameObject> oldRoot(first->GetRootGameObjects().at(0));
  Take();
  // Drops the notices of the first load, which replaced the untitled scene.
  notices.clear();

  Scene* second = Load("Level2");
  EXPECT_THAT(Take(), ElementsAre("L1.OnDestroy", "L2.Awake", "L2.Start"));
  EXPECT_THAT(notices, ElementsAre("unloaded Level1", "loaded Level2 single", "events so far 2"));
  EXPECT_EQ(oldRoot.Get(), nullptr);
  EXPECT_EQ(scenes().sceneCount(), 1);
  EXPECT_EQ(scenes().GetSceneAt(0), second);
  EXPECT_EQ(scenes().GetSceneByName("Level1"), nullptr);
  EXPECT_EQ(te_->engine().objectCount(), 2);  // Root and Child of Level2
}

TEST_F(SceneManagerTest, ObjectsMarkedToSurviveOutliveSceneLoads) {
  StartEngine();
  Load("Level1");
  GameObject* keeper = GameObject::Create("Keeper");
  // The object is active and the tag is set only after the component has been added. The Take
  // below discards whatever was logged up to then, so only K.Start is expected later.
  keeper->AddComponent<SceneProbe>()->tag = "K";
  // Only the parent is marked to survive; the child goes to the persistent scene with it.
  GameObject::Create("KeeperChild", &keeper->transform());
  GameObject::DontDestroyOnLoad(keeper);
  ObjectRef<GameObject> ref(keeper);
  Take();

  Load("Level2");
  Load("Start");
  EXPECT_EQ(ref.Get(), keeper);
  EXPECT_EQ(GameObject::Find("Keeper/KeeperChild")->scene(), &scenes().persistentScene());
  // No frame ran between creating the keeper and loading Level2, so its Start was still pending.
  // It runs in the frame that completes the load, after L2.Awake and ahead of L2.Start. No
  // K.OnDestroy appears in either load.
  EXPECT_THAT(Take(), ElementsAre("L1.OnDestroy", "L2.Awake", "K.Start", "L2.Start", "L2.OnDestroy", "S.Awake", "S.Start"));
}

TEST_F(SceneManagerTest, AdditiveLoadsKeepTheLoadedScenes) {
  StartEngine();
  Scene* first = Load("Level1");
  std::string mode;
  scenes().AddSceneLoaded([&](Scene*, LoadSceneMode m) { mode = m == LoadSceneMode::Additive ? "additive" : "single"; });
  auto op = scenes().LoadSceneAsync("Level2", LoadSceneMode::Additive);
  te_->Step();
  EXPECT_EQ(mode, "additive");
  EXPECT_EQ(scenes().sceneCount(), 2);
  // An additive load leaves the active scene alone; it changes only through SetActiveScene.
  EXPECT_EQ(te_->engine().activeScene(), first);
  EXPECT_TRUE(scenes().SetActiveScene(op->scene()));
  // New objects go into whichever scene is active, so this one lands in Level2.
  EXPECT_EQ(GameObject::Create("New")->scene(), op->scene());
  // The scene that holds surviving objects cannot be made the active one.
  EXPECT_FALSE(scenes().SetActiveScene(&scenes().persistentScene()));
}

TEST_F(SceneManagerTest, RemovedHandlersAreNotCalled) {
  StartEngine();
  int loaded = 0, unloaded = 0;
  // The id returned here is what the matching Remove call takes. Both handlers see the first load
  // and neither sees the second, so each count stays at 1.
  const int a = scenes().AddSceneLoaded([&](Scene*, LoadSceneMode) { ++loaded; });
  const int b = scenes().AddSceneUnloaded([&](Scene*) { ++unloaded; });
  Load("Level1");
  scenes().RemoveSceneLoaded(a);
  scenes().RemoveSceneUnloaded(b);
  Load("Level2");
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(unloaded, 1);  // Untitled
}

TEST_F(SceneManagerTest, UnknownNamesAndBadIndicesAreRefusedAtOnce) {
  StartEngine();
  Load("Level1");
  // A refusal still returns an operation, already done and with its error set, so a caller can
  // read or await it like any other without a null check.
  auto refused = scenes().LoadSceneAsync("Nope");
  ASSERT_NE(refused, nullptr);
  EXPECT_TRUE(refused->isDone());
  EXPECT_EQ(refused->scene(), nullptr);
  EXPECT_FALSE(refused->error().empty());
  EXPECT_TRUE(te_->log().Has(LogLevel::Error, "Scene 'Nope' couldn't be loaded because it is not in the build list"));
  // With three scenes, 3 is the first index past the end, and -1 is what BuildIndexOf gives for an
  // unknown name.
  for (int bad : {3, -1}) {
    auto op = scenes().LoadSceneAsync(bad);
    ASSERT_NE(op, nullptr);
    EXPECT_TRUE(op->isDone() && !op->error().empty()) << bad;
  }
  EXPECT_TRUE(te_->log().Has(LogLevel::Error,
                             "Scene with build index 3 couldn't be loaded: the build list has 3 scenes"));
  EXPECT_EQ(scenes().LoadSceneNow(7), nullptr);
  // Runs a frame to show that none of the refused requests was queued: Level1 is still active.
  te_->Step();
  EXPECT_EQ(te_->engine().activeScene()->name(), "Level1");
}

TEST_F(SceneManagerTest, LoadSceneNowLoadsInTheCall) {
  StartEngine();
  Scene* s = scenes().LoadSceneNow(0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->name(), "Start");
  EXPECT_EQ(te_->engine().activeScene(), s);
  // No frame has run, so Start is still to come; only Awake belongs to the call itself.
  EXPECT_THAT(Take(), ElementsAre("S.Awake"));
}

TEST_F(SceneManagerTest, ARoutineCanAwaitALoad) {
  StartEngine();
  struct Loader : Component {
    std::string seen;
    // A member routine keeps using this component after its wait, so the component has to outlive
    // the load it asks for.
    Routine Go() {
      auto op = co_await Engine::Current().sceneManager().LoadSceneAsync("Level2");
      seen = op->scene()->name() + "@" + std::to_string(Time::frameCount());
    }
  };
  GameObject* keeper = GameObject::Create("Loader");
  // Without this the single-mode load would destroy the routine's owner, and the routine would be
  // stopped before it could read the scene.
  GameObject::DontDestroyOnLoad(keeper);
  auto* loader = keeper->AddComponent<Loader>();
  loader->StartCoroutine(loader->Go());
  te_->Step(2);
  // The load completes in frame 1 and the routine resumes in that same frame, not one later.
  EXPECT_EQ(loader->seen, "Level2@1");
}

// What old scenes' hooks do while they are being unloaded for a new one.
class Unloader : public Component {
 public:
  // Tests give it lambdas that refer to their own locals, so the component must be destroyed
  // before the test body ends; the Load call after each setup sees to that.
  std::function<void()> onDestroy;
  void OnDestroy() override {
    if (onDestroy) onDestroy();
  }
};

TEST_F(SceneManagerTest, ObjectsMadeWhileASceneUnloadsGoWithItUnlessMarkedToSurvive) {
  StartEngine();
  Load("Level1");
  GameObject* dying = GameObject::Create("Dying");
  ObjectRef<GameObject> ghost, kept;
  // Both objects are created while Level1 is being unloaded. Ghost stays in that scene and goes
  // with it, while Kept is moved to the persistent scene before the unloading ends.
  dying->AddComponent<Unloader>()->onDestroy = [&] {
    ghost = GameObject::Create("Ghost");
    kept = GameObject::Create("Kept");
    GameObject::DontDestroyOnLoad(kept.Get());
  };
  Load("Level2");
  EXPECT_EQ(ghost.Get(), nullptr);
  ASSERT_NE(kept.Get(), nullptr);
  EXPECT_EQ(kept->scene(), &scenes().persistentScene());
  te_->Step();
}

// Each one, as it goes, makes another like itself.
class Breeder : public Component {
 public:
  // If hooks ran for the new object as well, its own OnDestroy would make another one, and
  // unloading the scene would not come to an end.
  void OnDestroy() override { GameObject::Create("Breeder")->AddComponent<Breeder>(); }
};

TEST_F(SceneManagerTest, ObjectsMadeByUnloadingHooksDoNotWakeSoTheyCannotKeepBreeding) {
  StartEngine();
  Load("Level1");
  GameObject::Create("Breeder")->AddComponent<Breeder>();
  Load("Level2");
  EXPECT_EQ(te_->engine().activeScene()->name(), "Level2");
  EXPECT_EQ(GameObject::Find("Breeder"), nullptr);
  // Root and Child of Level2, so nothing made during the unload is left over.
  EXPECT_EQ(te_->engine().objectCount(), 2);
  EXPECT_EQ(te_->log().Count(LogLevel::Error), 0);
}

TEST_F(SceneManagerTest, ActivationFromAnUnloadingSceneReachesSurvivingObjects) {
  StartEngine();
  Load("Level1");
  GameObject* overlay = GameObject::Create("Overlay");
  // Deactivated before the probe is added, so its Awake is held back until activation. The tag is
  // set by then, and the entry reads "overlay.Awake".
  overlay->SetActive(false);
  overlay->AddComponent<SceneProbe>()->tag = "overlay";
  GameObject::DontDestroyOnLoad(overlay);
  GameObject::Create("Dying")->AddComponent<Unloader>()->onDestroy = [overlay] { overlay->SetActive(true); };
  Take();
  Load("Level2");
  EXPECT_TRUE(overlay->activeInHierarchy());
  // The overlay wakes inside the SetActive call, in the middle of the unload and so before
  // L2.Awake. Its Start waits for the frame's normal pass like that of the new scene.
  EXPECT_THAT(Take(), ElementsAre("L1.OnDestroy", "overlay.Awake", "L2.Awake", "overlay.Start", "L2.Start"));
}

TEST_F(SceneManagerTest, InstantiatingWhileScenesAreSwappedIsSafe) {
  pkg_.AddTemplate("Prefab/Puff", R"({"object": {"name": "Puff"}})");
  StartEngine();
  Load("Level1");
  auto op = scenes().LoadSceneAsync("Level2", LoadSceneMode::Additive);
  te_->Step();
  // An object of the second scene makes an effect as it goes, after the active scene went first.
  GameObject* dying = GameObject::Create("Dying");
  // Parenting moves the object into the second scene, so its hook runs while that scene is
  // unloaded and not with the active one.
  dying->transform().SetParent(&op->scene()->GetRootGameObjects()[0]->transform());
  ObjectRef<GameObject> puff;
  dying->AddComponent<Unloader>()->onDestroy = [&] {
    auto prefab = Resources::Load<Prefab>("Prefab/Puff");
    puff = GameObject::Instantiate(*prefab);
  };
  Load("Start");
  ASSERT_NE(puff.Get(), nullptr);
  // The new object must end up in a scene that is still loaded, even though both earlier scenes
  // are on their way out when it is made.
  EXPECT_TRUE(puff->scene()->isLoaded());
  te_->Step();
}

TEST_F(SceneManagerTest, LoadSceneNowDuringAFrameIsSafe) {
  StartEngine();
  Load("Level1");
  struct Switcher : Component {
    void Update() override {
      if (done) return;
      // Set before the load because the call destroys this component; writing to a member
      // afterwards would touch freed memory.
      done = true;
      Engine::Current().sceneManager().LoadSceneNow(2);  // this component is gone after the call
    }
    bool done = false;
  };
  struct Counter : Component {
    void Update() override { ++updates; }
    int updates = 0;
  };
  GameObject::Create("Switcher")->AddComponent<Switcher>();
  // Created after the switcher, so its turn in the frame comes later. By then its object is gone,
  // and the running frame has to pass over it.
  GameObject::Create("Counter")->AddComponent<Counter>();
  te_->Step();  // both start
  te_->Step();  // the switcher swaps the scene before the counter's turn
  EXPECT_EQ(te_->engine().activeScene()->name(), "Level2");
  EXPECT_EQ(GameObject::Find("Counter"), nullptr);
  te_->Step();
}

// Loads another scene at once from its Awake, as a start-up scene might.
class Jumper : public Component {
 public:
  // Index 2 is Level2, from the order in which SetUp adds the scenes. The call runs while the
  // scene holding this component is itself still being woken.
  void Awake() override { Engine::Current().sceneManager().LoadSceneNow(2); }
};

TEST_F(SceneManagerTest, AnAwakeThatLoadsAnotherSceneAtOnceLeavesTheRestOfItsSceneUnwoken) {
  // The probes sit behind the jumper in waking order, one on the same object and one on the next
  // object, so both places where waking can be cut short are covered.
  pkg_.AddScene("Jump", R"({"name": "Jump", "objects": [
      {"name": "J", "components": [{"type": "Jumper"}, {"type": "SceneProbe", "fields": {"tag": "after"}}]},
      {"name": "K", "components": [{"type": "SceneProbe", "fields": {"tag": "later"}}]}]})");
  StartEngine();
  ComponentRegistry::Register<Jumper>("Jumper");
  std::vector<std::string> loaded;
  scenes().AddSceneLoaded([&](Scene* scene, LoadSceneMode) { loaded.push_back(scene->name()); });
  // The scene is found by name, as it comes in addition to the three fixed ones. The call returns
  // what is active when it ends, here Level2 loaded from within Awake, and not the Jump scene that
  // was asked for.
  Scene* s = scenes().LoadSceneNow(scenes().BuildIndexOf("Jump"));
  EXPECT_EQ(s, te_->engine().activeScene());
  EXPECT_EQ(te_->engine().activeScene()->name(), "Level2");
  EXPECT_THAT(Take(), ElementsAre("L2.Awake"));  // "after" and "later" went before they woke
  EXPECT_THAT(loaded, ElementsAre("Level2"));     // no notice for a scene already gone
  te_->Step();
}

// A good scene is loaded, then a broken one is asked for: it is refused with the file, the JSON
// path and what was expected, and the good one stays as it was.
struct BrokenScene {
  // Also used as the name of the test case, so it must be unique and made of letters and digits
  // only.
  const char* what;
  std::string json;
  std::string error;  // after "<file>: "
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenScene. It prints the short name in place of the whole structure.
void PrintTo(const BrokenScene& c, std::ostream* os) { *os << c.what; }

class SceneManagerRefusalTest : public SceneManagerTest, public ::testing::WithParamInterface<BrokenScene> {};

TEST_P(SceneManagerRefusalTest, ABrokenSceneIsRefusedWholeAndTheCurrentOneStays) {
  const BrokenScene& c = GetParam();
  // Added before the engine starts, so the scene is in the build list. The request is accepted and
  // the error turns up only when the load is carried out.
  pkg_.AddScene("Broken", c.json);
  StartEngine();
  Scene* good = Load("Level1");
  GameObject* goodRoot = GameObject::Find("Root");
  // Lets the good scene run one more frame, so that the counts and events taken next are those of
  // a settled scene.
  te_->Step();
  Take();
  const int objects = te_->engine().objectCount();
  // A second count, kept by Object and not by the engine, which would reveal objects built for the
  // broken scene and left behind.
  const int live = Object::LiveCount();
  int loadedNotices = 0;
  scenes().AddSceneLoaded([&](Scene*, LoadSceneMode) { ++loadedNotices; });

  auto op = scenes().LoadSceneAsync("Broken");
  te_->Step();
  const std::string file = (pkg_.path() / "Scenes" / "Broken.json").string();
  ASSERT_TRUE(op->isDone());
  EXPECT_EQ(op->scene(), nullptr);
  // Compared in full: the file, the JSON path of the offending value and what was expected there.
  EXPECT_EQ(op->error(), file + ": " + c.error);
  EXPECT_TRUE(te_->log().Has(LogLevel::Error, "Scene 'Broken' couldn't be loaded: " + file + ": " + c.error));
  EXPECT_EQ(loadedNotices, 0);
  // Nothing of the broken scene ran or stayed; the good one is untouched.
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(te_->engine().objectCount(), objects);
  EXPECT_EQ(Object::LiveCount(), live);
  EXPECT_EQ(te_->engine().activeScene(), good);
  EXPECT_EQ(scenes().sceneCount(), 1);
  EXPECT_EQ(GameObject::Find("Root"), goodRoot);
  EXPECT_EQ(good->rootCount(), 1);
}

// Paths count from 0, so /objects/1/components/0/type is the type of the first component of the
// second object. Several cases put valid objects or fields ahead of the mistake, which shows that
// the good part is not kept either. The lambda at the end names each case after its what member.
INSTANTIATE_TEST_SUITE_P(
    Errors, SceneManagerRefusalTest,
    ::testing::Values(
        BrokenScene{"UnknownComponentType",
                    R"({"name": "Broken", "objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Nope"}]}]})",
                    "/objects/1/components/0/type: expected a registered component type, got \"Nope\""},
        BrokenScene{"BadFieldType",
                    R"({"name": "Broken", "objects": [{"name": "A", "children": [{"name": "B", "components": [
                         {"type": "SceneProbe", "fields": {"tag": "X", "speed": "fast"}}]}]}]})",
                    "/objects/0/children/0/components/0/fields/speed: expected a number, got \"fast\""},
        BrokenScene{"UnknownFieldName",
                    R"({"name": "Broken", "objects": [{"name": "A", "components": [
                         {"type": "SceneProbe", "fields": {"sped": 1}}]}]})",
                    "/objects/0/components/0/fields/sped: expected a field of SceneProbe (no field named \"sped\")"},
        BrokenScene{"UnknownObjectKey", R"({"name": "Broken", "objects": [{"name": "A", "colour": "red"}]})",
                    "/objects/0/colour: expected one of the keys of an object (name, active, layer, position, rotation, "
                    "scale, components, children)"},
        BrokenScene{"DanglingReference",
                    R"({"name": "Broken", "objects": [{"name": "A", "components": [
                         {"type": "SceneProbe", "fields": {"target": {"ref": "A/Missing"}}}]}]})",
                    "/objects/0/components/0/fields/target: expected a reference to an object of this file (no object "
                    "at \"A/Missing\")"},
        BrokenScene{"BadPosition", R"({"name": "Broken", "objects": [{"name": "A", "position": [1, 2]}]})",
                    "/objects/0/position: expected an array of 3 numbers, got [1,2]"},
        BrokenScene{"NoObjects", R"({"name": "Broken"})", "/objects: expected an array of object entries"},
        BrokenScene{"UnknownLayer", R"({"name": "Broken", "objects": [{"name": "A", "layer": "Nowhere"}]})",
                    "/objects/0/layer: expected a layer name or a layer number 0..31, got \"Nowhere\""}),
    [](const ::testing::TestParamInfo<BrokenScene>& info) { return std::string(info.param.what); });

TEST_F(SceneManagerTest, ASceneFileThatIsNotJsonIsRefusedWithTheFileAndThePlace) {
  // Cut off after the opening bracket of the array. It is added before the engine starts, so the
  // name is in the build list and the failure comes from parsing.
  pkg_.AddScene("Broken", "{\"name\": \"Broken\", \"objects\": [");
  StartEngine();
  Scene* good = Load("Level1");
  auto op = scenes().LoadSceneAsync("Broken");
  te_->Step();
  EXPECT_THAT(op->error(), HasSubstr((pkg_.path() / "Scenes" / "Broken.json").string() + ": not valid JSON: "));
  // The text is 31 characters long, so the parser reports the place just past its end, column 32.
  EXPECT_THAT(op->error(), HasSubstr("line 1, column 32"));
  EXPECT_EQ(te_->engine().activeScene(), good);
}

TEST_F(SceneManagerTest, AMissingSceneFileIsRefused) {
  StartEngine();
  Scene* good = Load("Level1");
  // Removed only after the build list was read, so Level2 is still a known name. The request is
  // accepted and fails when the file is opened.
  std::filesystem::remove(pkg_.path() / "Scenes" / "Level2.json");
  auto op = scenes().LoadSceneAsync("Level2");
  te_->Step();
  EXPECT_THAT(op->error(), HasSubstr("Level2.json: cannot be read"));
  EXPECT_EQ(te_->engine().activeScene(), good);
}

}  // namespace
}  // namespace engine
