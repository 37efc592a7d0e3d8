// Animator state machines: transitions driven by int, bool, float and trigger parameters, any-state
// transitions with and without transitions to self, exit times, cross-fades, Play, and parameters
// of the wrong type or name.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/animation/AnimationFixture.h"

namespace engine::animtest {
namespace {

// Drives an Animator through small controllers written as JSON and checks which state it is in
// after each step. Tests set parameters or call Play, then call Update with a chosen time, since
// it is Update that takes transitions and moves the clips on. Time is therefore exact to the step,
// and the order and size of the updates are part of each test. An update that takes a transition
// leaves the new state at its time 0. This controller is shared by the tests that need parameters
// of all four types.
const char* const kLogic = R"({
  "name": "Logic",
  "parameters": [ {"name": "walk", "type": "int", "default": 0}, {"name": "lose", "type": "trigger"},
                  {"name": "run", "type": "bool", "default": false}, {"name": "f", "type": "float", "default": 0.5} ],
  "defaultState": "idle",
  "states": [ {"name": "idle", "clip": "Clips/Idle"}, {"name": "walk1", "clip": "Clips/Walk1"},
              {"name": "walk2", "clip": "Clips/Walk2"}, {"name": "run", "clip": "Clips/Run"},
              {"name": "fast", "clip": "Clips/Run", "speed": 2}, {"name": "失败", "clip": "Clips/Lose"} ],
  "anyStateTransitions": [ {"to": "失败", "conditions": [{"parameter": "lose", "mode": "if"}]} ],
  "transitions": [
    {"from": "idle", "to": "walk1", "conditions": [{"parameter": "walk", "mode": "equals", "threshold": 1}]},
    {"from": "idle", "to": "walk2", "conditions": [{"parameter": "walk", "mode": "equals", "threshold": 2}]},
    {"from": "walk1", "to": "idle", "conditions": [{"parameter": "walk", "mode": "equals", "threshold": 0}]},
    {"from": "walk2", "to": "idle", "conditions": [{"parameter": "walk", "mode": "notEquals", "threshold": 2}]},
    {"from": "idle", "to": "run", "conditions": [{"parameter": "run", "mode": "if"}]},
    {"from": "run", "to": "idle", "conditions": [{"parameter": "run", "mode": "ifNot"}]},
    {"from": "idle", "to": "fast", "conditions": [{"parameter": "f", "mode": "greater", "threshold": 1}]},
    {"from": "fast", "to": "idle", "conditions": [{"parameter": "f", "mode": "less", "threshold": 1}]},
    {"from": "失败", "to": "idle", "hasExitTime": true, "exitTime": 1}
  ]
})";

// Asks the state info about each known name in turn, as IsName only confirms a name. A state
// missing from this list comes back as "?", so a new controller's state names must be added here.
// During a cross-fade it gives the source state, which stays current until the fade ends.
std::string StateName(const Animator& a) {
  const AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
  for (const char* name : {"idle", "walk1", "walk2", "run", "fast", "失败", "kiss", "hug", "loopA", "B", "A"})
    if (info.IsName(name)) return name;
  return "?";
}

// SetUp adds the common clips but does not start the engine, so that each test can still add its
// own files. A test must call Start() before MakeModel, which loads the controller.
class AnimatorTransitionTest : public AnimationWorld {
 protected:
  void SetUp() override {
    // The four poses are identical, so only state and clip names can tell them apart, not the
    // bones.
    for (const char* clip : {"Idle", "Walk1", "Walk2", "Run"}) AddClip(clip, PoseClip(clip, "[0, 0, 0]"));
    // Half a second long and not looping: the exit-time steps of the parameter table test are
    // worked out from this length.
    AddClip("Lose", MoveClip("Lose", 0.5f, false, "[0, 1, 0]"));
  }
};

// The rows run on one animator without a reset, so each starts in the state and with the
// parameters the row before left. Reordering or removing a row changes what the later ones mean.
TEST_F(AnimatorTransitionTest, TheParameterTableDrivesTheStates) {
  AddController("Logic", kLogic);
  Start();
  Animator* a = MakeModel("Logic");
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* state;
  };
  // No transition here has a duration, so a row's single update is enough to arrive. "walk 2" uses
  // the hashed name to show that it reaches the same parameter as the string. "run" and "fast"
  // play the same clip, which is why states are compared and not clips.
  const Step steps[] = {
      {"the default state", [] {}, "idle"},
      {"walk 1", [&] { a->SetInteger("walk", 1); }, "walk1"},
      {"walk 2 has no way from walk1", [&] { a->SetInteger("walk", 2); }, "walk1"},
      {"walk 0 goes back", [&] { a->SetInteger("walk", 0); }, "idle"},
      {"walk 2", [&] { a->SetInteger(Animator::StringToHash("walk"), 2); }, "walk2"},
      {"walk 3: not equal to 2", [&] { a->SetInteger("walk", 3); }, "idle"},
      {"walk 3 leads nowhere from idle", [] {}, "idle"},
      {"run on", [&] { a->SetInteger("walk", 0); a->SetBool("run", true); }, "run"},
      {"run off", [&] { a->SetBool("run", false); }, "idle"},
      {"f above 1", [&] { a->SetFloat("f", 2.0f); }, "fast"},
      {"f below 1", [&] { a->SetFloat("f", 0.5f); }, "idle"},
      {"lose from any state", [&] { a->SetTrigger("lose"); }, "失败"},
      {"the lose clip plays on", [] {}, "失败"},
  };
  for (const Step& s : steps) {
    s.act();
    a->Update(0.1f);
    EXPECT_EQ(StateName(*a), s.state) << s.what;
  }
  EXPECT_FALSE(a->GetBool("lose")) << "the transition consumed its trigger";
  // "失败" is 0.5 s long and leaves at its end (exit time 1); the trigger does not bring it back.
  a->Update(0.3f);
  // The state was entered at time 0, and the last row added 0.1 s, so this is 0.4 s into a 0.5 s
  // clip.
  EXPECT_EQ(StateName(*a), "失败");
  // 0.55 s passes the clip's end. Exit time is a fraction of the clip, so 1 means its full 0.5 s.
  a->Update(0.15f);
  EXPECT_EQ(StateName(*a), "idle");
  // Were the trigger still set, the any-state transition would lead back to the lose state during
  // these updates.
  for (int i = 0; i < 5; ++i) a->Update(0.1f);
  EXPECT_EQ(StateName(*a), "idle");
  EXPECT_EQ(StateOf(*a), "Idle");
}

// Walk1 and walk2 lead to each other on the same trigger, so a trigger that was not cleared on use
// would make them alternate on every update.
TEST_F(AnimatorTransitionTest, ATriggerSetWhereNoTransitionUsesItWaitsAndFiresOnce) {
  AddController("Chain", R"({
    "parameters": [{"name": "go", "type": "trigger"}],
    "states": [{"name": "idle", "clip": "Clips/Idle"}, {"name": "walk1", "clip": "Clips/Walk1"}, {"name": "walk2", "clip": "Clips/Walk2"}],
    "transitions": [
      {"from": "walk1", "to": "walk2", "conditions": [{"parameter": "go", "mode": "if"}]},
      {"from": "walk2", "to": "walk1", "conditions": [{"parameter": "go", "mode": "if"}]},
      {"from": "idle", "to": "walk1", "hasExitTime": true, "exitTime": 0.5}
    ]})");
  Start();
  Animator* a = MakeModel("Chain");
  a->SetTrigger("go");
  a->Update(0.2f);
  EXPECT_EQ(StateName(*a), "idle");
  EXPECT_TRUE(a->GetBool("go")) << "no transition of idle uses it: still set";
  // 0.6 s crosses the exit time of 0.5 on the 1 s idle clip. Although "go" is already set, the
  // step ends in walk1: an update does not go on through a second transition.
  a->Update(0.4f);  // exit time: walk1
  EXPECT_EQ(StateName(*a), "walk1");
  a->Update(0.1f);  // the waiting trigger takes walk1 -> walk2, once
  EXPECT_EQ(StateName(*a), "walk2");
  // With "go" used up, walk2 has no transition it can take.
  for (int i = 0; i < 3; ++i) a->Update(0.1f);
  EXPECT_EQ(StateName(*a), "walk2");
  a->ResetTrigger("go");
  EXPECT_FALSE(a->GetBool("go"));
}

// Both target states play the same 1 s loop, so normalized time equals seconds since entry and
// shows whether a state was restarted.
TEST_F(AnimatorTransitionTest, AnyStateTransitionsToSelfOnlyWhenAllowed) {
  AddClip("Loop", MoveClip("Loop", 1, true, "[1, 0, 0]"));
  AddController("Self", R"({
    "parameters": [{"name": "kiss", "type": "trigger"}, {"name": "hug", "type": "trigger"}],
    "states": [{"name": "idle", "clip": "Clips/Idle"}, {"name": "kiss", "clip": "Clips/Loop"}, {"name": "hug", "clip": "Clips/Loop"}],
    "anyStateTransitions": [
      {"to": "kiss", "conditions": [{"parameter": "kiss", "mode": "if"}], "canTransitionToSelf": true},
      {"to": "hug", "conditions": [{"parameter": "hug", "mode": "if"}], "canTransitionToSelf": false}
    ]})");
  Start();
  Animator* a = MakeModel("Self");
  a->SetTrigger("kiss");
  // This update only enters the state, at time 0; the 0.25 s of the next one is all that counts.
  a->Update(0.1f);
  a->Update(0.25f);
  EXPECT_EQ(StateName(*a), "kiss");
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-4f);
  a->SetTrigger("kiss");
  // The self-transition is taken and the state begins again at 0; without it the time would read
  // 0.35.
  a->Update(0.1f);
  EXPECT_EQ(StateName(*a), "kiss");
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-4f) << "restarted";
  EXPECT_FALSE(a->GetBool("kiss"));

  a->SetTrigger("hug");
  a->Update(0.1f);
  a->Update(0.25f);
  EXPECT_EQ(StateName(*a), "hug");
  a->SetTrigger("hug");
  // The transition to itself is barred, so the state simply plays on from 0.25 to 0.35.
  a->Update(0.1f);
  EXPECT_EQ(StateName(*a), "hug");
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.35f, 1e-4f) << "not restarted";
  EXPECT_TRUE(a->GetBool("hug")) << "a transition not taken leaves its trigger set";
}

// The exit time and the condition must be met in the same update. On a loop the exit point recurs
// at 0.5, 1.5, 2.5 and so on, and having passed one earlier does not count.
TEST_F(AnimatorTransitionTest, ExitTimeOnALoopWaitsForTheNextCrossing) {
  AddClip("Loop", MoveClip("Loop", 1, true, "[1, 0, 0]"));
  AddController("Exit", R"({
    "parameters": [{"name": "go", "type": "bool"}],
    "states": [{"name": "loopA", "clip": "Clips/Loop"}, {"name": "B", "clip": "Clips/Idle"}],
    "transitions": [{"from": "loopA", "to": "B", "hasExitTime": true, "exitTime": 0.5,
                     "conditions": [{"parameter": "go", "mode": "if"}]}]})");
  Start();
  Animator* a = MakeModel("Exit");
  a->Update(0.6f);  // 0.5 crossed with go unset
  a->SetBool("go", true);
  a->Update(0.6f);  // 1.2
  // From 0.6 to 1.2 no exit point is crossed. A plain test for being past 0.5 would already have
  // left for B here.
  EXPECT_EQ(StateName(*a), "loopA");
  a->Update(0.2f);  // 1.4
  EXPECT_EQ(StateName(*a), "loopA");
  a->Update(0.2f);  // 1.6 crosses 1.5
  EXPECT_EQ(StateName(*a), "B");
}

// Each pose has a single key per bone and so does not change with time; any movement of the bones
// comes from the blend weights alone.
TEST_F(AnimatorTransitionTest, ACrossFadeBlendsTheTwoPosesAndReportsTheSourceUntilItEnds) {
  AddClip("PoseA", R"({"name": "PoseA", "length": 1, "loop": true, "bones": [
    {"path": "Hips", "position": {"times": [0], "values": [[0, 0, 0]]}},
    {"path": "Hips/Arm", "rotation": {"times": [0], "euler": [[0, 0, 0]]}}]})");
  AddClip("PoseB", R"({"name": "PoseB", "length": 1, "loop": true, "bones": [
    {"path": "Hips", "position": {"times": [0], "values": [[0, 0, 2]]}},
    {"path": "Hips/Arm", "rotation": {"times": [0], "euler": [[90, 0, 0]]}}]})");
  AddController("Fade", R"({
    "parameters": [{"name": "go", "type": "trigger"}],
    "states": [{"name": "A", "clip": "Clips/PoseA"}, {"name": "B", "clip": "Clips/PoseB"}],
    "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "go", "mode": "if"}], "duration": 0.5}]})");
  Start();
  Animator* a = MakeModel("Fade");
  a->Update(0.1f);
  a->SetTrigger("go");
  // The step that starts the fade adds nothing to its progress, so the next 0.25 s is exactly half
  // of the 0.5 duration.
  a->Update(0.1f);  // the fade starts
  EXPECT_TRUE(a->IsInTransition(0));
  a->Update(0.25f);  // halfway
  // Halfway between z = 0 and z = 2, and below, halfway between 0 and 90 degrees for the arm.
  EXPECT_NEAR(hips_->transform().localPosition().z, 1.0f, 1e-4f);
  const Quaternion q = arm_->transform().localRotation();
  // The angle of a single rotation follows from its w alone. The absolute value treats q and -q
  // alike, and the cap keeps rounding from pushing acos out of its range.
  EXPECT_NEAR(glm::degrees(2 * std::acos(std::min(1.0f, std::abs(q.w)))), 45.0f, 0.05f);
  ASSERT_EQ(a->GetCurrentAnimatorClipInfo(0).size(), 1u);
  EXPECT_EQ(StateOf(*a), "PoseA") << "the source stays the current clip during the fade";
  EXPECT_NEAR(a->GetCurrentAnimatorClipInfo(0)[0].weight, 0.5f, 1e-4f);
  ASSERT_EQ(a->GetNextAnimatorClipInfo(0).size(), 1u);
  EXPECT_EQ(a->GetNextAnimatorClipInfo(0)[0].clip->name(), "PoseB");
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("B"));
  // The fade's total of 0.55 s exceeds 0.5, so the target becomes the current state and there is
  // no next one any more.
  a->Update(0.3f);
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_EQ(StateOf(*a), "PoseB");
  EXPECT_NEAR(hips_->transform().localPosition().z, 2.0f, 1e-4f);
  EXPECT_TRUE(a->GetNextAnimatorClipInfo(0).empty());
}

TEST_F(AnimatorTransitionTest, PlayJumpsToAStateAndAPlayingStateGoesOn) {
  AddClip("Loop", MoveClip("Loop", 1, true, "[1, 0, 0]"));
  AddController("Play", R"({"states": [{"name": "idle", "clip": "Clips/Idle"}, {"name": "kiss", "clip": "Clips/Loop"}]})");
  Start();
  Animator* a = MakeModel("Play");
  // The default state is entered by the first update, so until then no clip is reported.
  EXPECT_TRUE(a->GetCurrentAnimatorClipInfo(0).empty()) << "before the first update";
  // Called before any update, Play takes the place of the default state "idle".
  a->Play("kiss");
  a->Update(0.25f);
  EXPECT_EQ(StateName(*a), "kiss");
  a->Play("kiss");  // already playing: goes on
  // 0.25 + 0.25 gives 0.5; a restart would read 0.25.
  a->Update(0.25f);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
  a->Play("kiss", 0, 0.0f);  // a given time restarts it
  // The played state gets the whole 0.1 s of this update, unlike a state entered by a transition,
  // which ends its first step at 0.
  a->Update(0.1f);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4f);
  // A state can also be addressed with its layer's name in front.
  a->Play("Base Layer.idle");
  a->Update(0.1f);
  EXPECT_EQ(StateName(*a), "idle");
  // An unknown name leaves the current state playing and is reported in the log.
  a->Play("nowhere");
  a->Update(0.1f);
  EXPECT_EQ(StateName(*a), "idle");
  EXPECT_TRUE(log().Has(LogLevel::Warning, "Animator 'Model': no state 'nowhere' to play"));
}

TEST_F(AnimatorTransitionTest, WrongTypesAndUnknownParametersWarnAndChangeNothing) {
  AddController("Logic", kLogic);
  Start();
  Animator* a = MakeModel("Logic");
  a->SetInteger("run", 1);
  a->SetBool("walk", true);
  a->SetTrigger("nope");
  // A hash cannot be turned back into a name, so this warning can only give the id.
  a->SetFloat(Animator::StringToHash("nope"), 1.0f);
  a->SetInteger("walk", 2);
  a->SetFloat("walk", 1.0f);
  // The value set correctly survives the wrong-typed SetFloat after it, and the refused SetBool
  // before it did no harm either.
  EXPECT_EQ(a->GetInteger("walk"), 2);
  EXPECT_FALSE(a->GetBool("run"));
  EXPECT_TRUE(log().Has(LogLevel::Warning, "Animator 'Model': parameter 'run' is a bool, not an int: cannot set it"));
  EXPECT_TRUE(log().Has(LogLevel::Warning, "Animator 'Model': parameter 'walk' is an int, not a float: cannot set it"));
  EXPECT_TRUE(log().Has(LogLevel::Warning, "Animator 'Model': no parameter 'nope' to set"));
  EXPECT_TRUE(log().HasFragment(LogLevel::Warning, "no parameter with id "));
  // One warning for each of the five refused calls; the valid SetInteger and the two reads add
  // none.
  EXPECT_EQ(log().Count(LogLevel::Warning), 5);
  // The refused calls must not have disturbed the state machine: walk = 2 still takes idle to
  // walk2.
  a->Update(0.1f);
  EXPECT_EQ(StateName(*a), "walk2");
}

TEST_F(AnimatorTransitionTest, SetFloatWithDampingApproachesTheTarget) {
  AddController("Logic", kLogic);
  Start();
  Animator* a = MakeModel("Logic");
  // The parameter's default is 0.5, so it is first set to 0 to give the approach a known start.
  a->SetFloat("f", 0.0f);
  float last = 0;
  for (int i = 0; i < 10; ++i) {
    // The last two arguments are the damping time and the time step. The value moves within the
    // call itself, so no Update is needed.
    a->SetFloat("f", 1.0f, 0.1f, 0.02f);
    EXPECT_GT(a->GetFloat("f"), last);
    last = a->GetFloat("f");
  }
  // Ten calls cover 0.2 s, twice the damping time: clearly on the way, but not there and not past
  // the target.
  EXPECT_LT(last, 1.0f);
  // Another 2 s, twenty damping times, bring it within 0.001. Growth is not checked per call here,
  // because close to 1 a step may be too small to change a float.
  for (int i = 0; i < 100; ++i) a->SetFloat("f", 1.0f, 0.1f, 0.02f);
  EXPECT_NEAR(a->GetFloat("f"), 1.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::animtest
