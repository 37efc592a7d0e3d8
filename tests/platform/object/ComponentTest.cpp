// The engine's hook order for components: creation, activation, the first frame, the per-frame
// passes, disabling and deferred destruction, including hooks that change the world mid-pass.
#include "platform/object/Component.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/ObjectRef.h"
#include "platform/serialize/ComponentRegistry.h"
#include "support/HookEvents.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks the exact order in which the engine calls component hooks. The components here append
// strings to the one list this returns; a test changes the world, steps the engine and compares
// what Take() hands back. Take() also empties the list, so each check covers only what came since
// the last one, and a bare Take() discards the events of the set-up. The list is static state that
// outlives a test, which is why SetUp clears it. Recorder's optional actions let a test create,
// destroy or toggle objects from inside a hook, while a pass is still running.
std::vector<std::string>& Events() { return cw::test::HookEvents(); }

// Records every hook as "<object>.<Hook>" and runs an optional action from any of them.
class Recorder : public Component {
 public:
  // On an active object Awake and OnEnable run inside AddComponent, before a test can set an
  // action. To act from those two, add the component while its object is inactive and activate it
  // afterwards.
  std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;
  bool recordFixed = false;  // physics steps fall between frames; most tests leave them out

  void Awake() override { Hook("Awake", onAwake); }
  void OnEnable() override { Hook("OnEnable", onEnable); }
  void Start() override { Hook("Start", onStart); }
  void FixedUpdate() override {
    if (recordFixed) Hook("FixedUpdate", nullptr);
  }
  void Update() override { Hook("Update", onUpdate); }
  void LateUpdate() override { Hook("LateUpdate", nullptr); }
  void OnDisable() override { Hook("OnDisable", onDisable); }
  void OnDestroy() override { Hook("OnDestroy", onDestroy); }
  void OnApplicationPause(bool paused) override { Events().push_back(gameObject().name() + ".Pause" + (paused ? "1" : "0")); }

 private:
  // Records before it acts, so events caused by the action come after the hook that caused them.
  // An empty action is skipped.
  void Hook(const char* name, const std::function<void(Recorder&)>& action) {
    Events().push_back(gameObject().name() + "." + name);
    if (action) action(*this);
  }
};

// Overrides only LateUpdate.
class LateOnly : public Component {
 public:
  void LateUpdate() override { Events().push_back("LateOnly.LateUpdate"); }
};

// Update comes from a base class between it and Component.
class UpdatingBase : public Component {
 public:
  void Update() override { Events().push_back(gameObject().name() + ".BaseUpdate"); }
};
class InheritsUpdate : public UpdatingBase {};

class ComponentTest : public ::testing::Test {
 protected:
  void SetUp() override { Events().clear(); }
  // Events since the last call.
  std::vector<std::string> Take() { return std::exchange(Events(), {}); }

  // GoogleTest builds a new fixture for each test, so each one gets its own engine with its own
  // objects and clock.
  cw::test::TestEngine te_{{.packageDir = {}, .useDataDir = false}};
};

TEST_F(ComponentTest, AwakeAndOnEnableAtAddStartOnTheNextFrameBeforeUpdate) {
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Recorder>()->recordFixed = true;
  EXPECT_THAT(Take(), ElementsAre("A.Awake", "A.OnEnable"));

  te_.Step();  // 1/60 s: no fixed step is due yet
  EXPECT_THAT(Take(), ElementsAre("A.Start", "A.Update", "A.LateUpdate"));
  te_.Step();  // 2/60 s: the first 0.02 s step
  // Two frames add up to 0.0333 s, which holds one step of 0.02 s and leaves 0.0133 s over. So
  // FixedUpdate runs once, ahead of Update.
  EXPECT_THAT(Take(), ElementsAre("A.FixedUpdate", "A.Update", "A.LateUpdate"));
}

TEST_F(ComponentTest, ComponentOnAnInactiveObjectWaitsForActivation) {
  GameObject* parent = GameObject::Create("P");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("C", &parent->transform());
  child->AddComponent<Recorder>();
  te_.Step(3);
  EXPECT_THAT(Take(), IsEmpty());

  // Waking happens inside SetActive itself, with no step needed. Only Start is left for the next
  // frame.
  parent->SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("C.Awake", "C.OnEnable"));
  te_.Step();
  EXPECT_THAT(Take(), ElementsAre("C.Start", "C.Update", "C.LateUpdate"));
}

TEST_F(ComponentTest, DeactivationDisablesAndReactivationEnablesWithoutAwakeOrStartAgain) {
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Recorder>();
  te_.Step();
  Take();

  go->SetActive(false);
  EXPECT_THAT(Take(), ElementsAre("A.OnDisable"));
  te_.Step(3);
  EXPECT_THAT(Take(), IsEmpty());
  go->SetActive(true);
  te_.Step();
  // OnEnable comes from the SetActive call and the rest from the step. Start is missing because it
  // already ran in the first frame.
  EXPECT_THAT(Take(), ElementsAre("A.OnEnable", "A.Update", "A.LateUpdate"));
}

TEST_F(ComponentTest, ParentDeactivationReachesActiveChildrenOnly) {
  GameObject* parent = GameObject::Create("P");
  GameObject* on = GameObject::Create("On", &parent->transform());
  GameObject* off = GameObject::Create("Off", &parent->transform());
  on->AddComponent<Recorder>();
  off->AddComponent<Recorder>();
  off->SetActive(false);
  Take();

  parent->SetActive(false);
  // Off was disabled when its own flag was cleared, so its parent's change brings it no second
  // OnDisable. Reactivating the parent leaves that flag alone, so Off gets no OnEnable either.
  EXPECT_THAT(Take(), ElementsAre("On.OnDisable"));
  parent->SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("On.OnEnable"));
  EXPECT_FALSE(off->activeInHierarchy());
}

TEST_F(ComponentTest, StartWaitsUntilTheComponentIsFirstEnabled) {
  GameObject* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  r->set_enabled(false);
  te_.Step(2);
  // The component was enabled for a moment inside AddComponent, but Start belongs to the next
  // frame and by then it was disabled. Two whole frames pass without Start or Update.
  EXPECT_THAT(Take(), ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable"));

  r->set_enabled(true);
  EXPECT_THAT(Take(), ElementsAre("A.OnEnable"));
  te_.Step();
  EXPECT_THAT(Take(), ElementsAre("A.Start", "A.Update", "A.LateUpdate"));
  r->set_enabled(false);
  te_.Step();
  EXPECT_THAT(Take(), ElementsAre("A.OnDisable"));
}

TEST_F(ComponentTest, PerFrameHooksGoOnlyToTypesThatOverrideThem) {
  GameObject* go = GameObject::Create("A");
  go->AddComponent<LateOnly>();
  go->AddComponent<InheritsUpdate>();
  te_.Step();
  // LateOnly was added first but comes last: the Update pass goes over all components before the
  // LateUpdate pass begins.
  EXPECT_THAT(Take(), ElementsAre("A.BaseUpdate", "LateOnly.LateUpdate"));
}

TEST_F(ComponentTest, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* go = GameObject::Create("A");
  auto* victim = go->AddComponent<Recorder>();
  // A weak handle, because victim itself dangles once the frame has ended. The check after the
  // step goes through this.
  ObjectRef<Recorder> ref(victim);
  te_.Step();
  Take();

  // Destroyed from a later hook of the same frame: still there for the rest of the frame.
  GameObject* killer = GameObject::Create("K");
  bool seenDuringFrame = false;
  struct Killer : Component {
    std::function<void()> late;
    void LateUpdate() override {
      if (late) late();
    }
  };
  auto* k = killer->AddComponent<Killer>();
  te_.Step();  // Killer starts
  Take();
  k->late = [&] {
    GameObject::Destroy(victim);
    // Between request and removal the component is in a halfway state: handles still reach it and
    // it reports that it is going, but GetComponent on its object no longer returns it.
    seenDuringFrame = ref.Get() == victim && go->GetComponent<Recorder>() == nullptr && victim->IsDestroying();
    Events().push_back("destroy requested");
  };
  te_.Step();
  EXPECT_TRUE(seenDuringFrame);
  // OnDisable and OnDestroy come after the LateUpdate that asked for the destruction, not inside
  // it.
  EXPECT_THAT(Take(), ElementsAre("A.Update", "A.LateUpdate", "destroy requested", "A.OnDisable", "A.OnDestroy"));
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
}

TEST_F(ComponentTest, ComponentDestroyedInTheFrameItWasCreatedNeverStartsOrUpdates) {
  GameObject* go = GameObject::Create("A");
  auto* spawner = go->AddComponent<Recorder>();
  te_.Step();
  Take();
  spawner->onUpdate = [](Recorder& self) {
    GameObject* b = GameObject::Create("B");
    GameObject::Destroy(b->AddComponent<Recorder>());
    self.onUpdate = nullptr;
  };
  te_.Step(3);
  // B was awake, so it gets OnDisable and OnDestroy at the end of that frame, but it is gone
  // before the next frame could start it. The last two frames hold only A's hooks.
  EXPECT_THAT(Take(), ElementsAre("A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate", "B.OnDisable", "B.OnDestroy",
                                  "A.Update", "A.LateUpdate", "A.Update", "A.LateUpdate"));
}

TEST_F(ComponentTest, ComponentAddedDuringUpdateStartsNextFrameAndSkipsTheCurrentPasses) {
  GameObject* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  te_.Step();
  Take();
  r->onUpdate = [](Recorder& self) {
    GameObject* b = GameObject::Create("B");
    b->AddComponent<Recorder>();
    self.onUpdate = nullptr;
  };
  te_.Step();
  // B wakes in the middle of A's Update, yet both the running Update pass and the LateUpdate pass
  // after it leave B out.
  EXPECT_THAT(Take(), ElementsAre("A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate"));
  te_.Step();
  // Start runs for new components before the Update pass, so B.Start precedes even A.Update
  // although A is older.
  EXPECT_THAT(Take(), ElementsAre("B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"));
}

TEST_F(ComponentTest, ComponentDestroyedEarlierInAPassIsSkippedLaterInIt) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  auto* ra = a->AddComponent<Recorder>();
  auto* rb = b->AddComponent<Recorder>();
  te_.Step();
  Take();
  ra->onUpdate = [rb](Recorder&) { GameObject::Destroy(rb); };
  te_.Step();
  // A was added first, so its Update runs before B's turn. The request takes B out of the rest of
  // the passes at once, while its OnDisable and OnDestroy still wait for the end of the frame.
  EXPECT_THAT(Take(), ElementsAre("A.Update", "A.LateUpdate", "B.OnDisable", "B.OnDestroy"));
}

TEST_F(ComponentTest, DeactivatingTheObjectInsideOnEnableStopsTheActivationThere) {
  GameObject* parent = GameObject::Create("P");
  parent->SetActive(false);
  auto* r = parent->AddComponent<Recorder>();
  // Set while the object is inactive, so that the action is in place when SetActive(true) calls
  // OnEnable.
  r->onEnable = [](Recorder& self) { self.gameObject().SetActive(false); };
  GameObject* child = GameObject::Create("C", &parent->transform());
  child->AddComponent<Recorder>();

  parent->SetActive(true);
  // The child never became active in the hierarchy, so it must not wake.
  EXPECT_THAT(Take(), ElementsAre("P.Awake", "P.OnEnable", "P.OnDisable"));
  EXPECT_FALSE(child->activeInHierarchy());
  te_.Step();
  // P was switched off before its first frame, so its Start never comes due either.
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(ComponentTest, ToggleActiveFromAnotherComponentsUpdate) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  auto* ra = a->AddComponent<Recorder>();
  b->AddComponent<Recorder>();
  te_.Step();
  Take();
  ra->onUpdate = [b](Recorder& self) {
    b->SetActive(false);
    b->SetActive(true);
    self.onUpdate = nullptr;
  };
  te_.Step();
  // B loses and regains its place within A's Update and is still updated in the same pass. A
  // component that is only switched off and on does not wait a frame as a newly added one does,
  // and it does not start again.
  EXPECT_THAT(Take(), ElementsAre("A.Update", "B.OnDisable", "B.OnEnable", "B.Update",
                                  "A.LateUpdate", "B.LateUpdate"));
}

TEST_F(ComponentTest, DestroyingAnInactiveNeverWokenComponentCallsNoHooks) {
  GameObject* go = GameObject::Create("A");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  GameObject::Destroy(r);
  te_.Step();
  // OnDestroy is paired with Awake: a component that never woke is removed without a call.
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
}

TEST_F(ComponentTest, ApplicationPauseReachesEnabledComponentsOnly) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  a->AddComponent<Recorder>();
  b->AddComponent<Recorder>()->set_enabled(false);
  // Drops the hooks of the set-up. The pause calls below reach components directly, without a
  // step.
  Take();
  te_.engine().SendApplicationPause(true);
  te_.engine().SendApplicationPause(false);
  EXPECT_THAT(Take(), ElementsAre("A.Pause1", "A.Pause0"));
}

TEST_F(ComponentTest, TypeNameIsTheRegisteredNameOrTheCppName) {
  GameObject* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  EXPECT_EQ(r->TypeName(), "engine::(anonymous namespace)::Recorder");
  // Registering after the component was created still changes its answer, so the name is looked up
  // when asked for and not fixed at creation.
  ComponentRegistry::Register<Recorder>("Recorder");
  EXPECT_EQ(r->TypeName(), "Recorder");
}

}  // namespace
}  // namespace engine
