// Clip events: fired once per crossing of their time, at a state's start and a clip's end, on every
// loop, in order when one step crosses several; the no-receiver error and its opt-out; events added
// to a clip taken up at Rebind; receivers that change or destroy the animator mid-dispatch.
#include <gtest/gtest.h>

#include "platform/animation/AnimationFixture.h"

namespace engine::animtest {
namespace {

const char* const kEvents = R"([
  {"time": 0, "functionName": "OnStart", "requireReceiver": false},
  {"time": 0.5, "functionName": "OnMid", "stringParameter": "mid", "intParameter": 7, "floatParameter": 1.5},
  {"time": 1, "functionName": "OnEnd"}])";

class AnimationEventTest : public AnimationWorld {
 protected:
  void SetUp() override {
    AddClip("Ev", MoveClip("Ev", 1, true, "[1, 0, 0]", 0, kEvents));
    AddClip("Once", MoveClip("Once", 1, false, "[1, 0, 0]", 0, kEvents));
    AddClip("Other", PoseClip("Other", "[0, 0, 0]", R"([{"time": 0, "functionName": "OnOther"}])"));
    AddController("Ev", R"({
      "parameters": [{"name": "go", "type": "trigger"}],
      "states": [{"name": "ev", "clip": "Clips/Ev"}, {"name": "once", "clip": "Clips/Once"}, {"name": "other", "clip": "Clips/Other"}],
      "transitions": [{"from": "ev", "to": "other", "conditions": [{"parameter": "go", "mode": "if"}], "duration": 0.5}]})");
    Start();
    animator_ = MakeModel("Ev");
    recorder_->accepts = {"OnStart", "OnMid", "OnEnd", "OnOther", "Late"};
  }
  using Names = std::vector<std::string>;
  Animator* animator_ = nullptr;
};

TEST_F(AnimationEventTest, EachCrossingFiresOnceIncludingStartEndAndEveryLoop) {
  for (int i = 0; i < 20; ++i) animator_->Update(0.125f);  // 2.5 s, times exact in binary
  EXPECT_EQ(recorder_->Names(), (Names{"OnStart", "OnMid", "OnEnd", "OnStart", "OnMid", "OnEnd", "OnStart", "OnMid"}));
  const auto& mid = recorder_->seen[1];
  EXPECT_EQ(mid.clip, "Ev");
  EXPECT_FLOAT_EQ(mid.weight, 1.0f);
  EXPECT_FLOAT_EQ(mid.time, 0.5f);
  EXPECT_FLOAT_EQ(mid.normalizedTime, 0.5f);
  EXPECT_FLOAT_EQ(recorder_->seen[4].normalizedTime, 1.5f) << "the second loop's state time";
  for (const auto& line : log().Lines()) ADD_FAILURE() << line.text;
}

TEST_F(AnimationEventTest, OneBigStepFiresEveryEventCrossedOnceInOrder) {
  animator_->Update(0.125f);
  animator_->Update(2.25f);  // 0.125 -> 2.375
  EXPECT_EQ(recorder_->Names(), (Names{"OnStart", "OnMid", "OnEnd", "OnStart", "OnMid", "OnEnd", "OnStart"}));
  animator_->Update(0.0f);
  EXPECT_EQ(recorder_->seen.size(), 7u) << "a step that crosses nothing fires nothing";
}

TEST_F(AnimationEventTest, ANonLoopingClipFiresItsEndOnceAndStaysThere) {
  animator_->Play("once");
  for (int i = 0; i < 40; ++i) animator_->Update(0.125f);
  EXPECT_EQ(recorder_->Names(), (Names{"OnStart", "OnMid", "OnEnd"}));
  EXPECT_FLOAT_EQ(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
  EXPECT_NEAR(hips_->transform().localPosition().x, 1.0f, 1e-5f);
  animator_->Play("once", 0, 0.0f);  // a restart is a new start
  animator_->Update(0.125f);
  EXPECT_EQ(recorder_->Names().back(), "OnStart");
}

TEST_F(AnimationEventTest, AnEventNobodyTakesIsAnErrorUnlessItOptsOut) {
  recorder_->accepts = {};
  for (int i = 0; i < 10; ++i) animator_->Update(0.125f);  // OnStart (opted out), OnMid, OnEnd
  EXPECT_TRUE(log().Has(LogLevel::Error, "AnimationEvent 'OnMid' on animator 'Model' has no receiver"));
  EXPECT_TRUE(log().Has(LogLevel::Error, "AnimationEvent 'OnEnd' on animator 'Model' has no receiver"));
  EXPECT_FALSE(log().HasFragment(LogLevel::Error, "OnStart"));
  EXPECT_EQ(log().Count(LogLevel::Error), 2);
  // A disabled component is not a receiver.
  recorder_->accepts = {"OnMid", "OnEnd"};
  recorder_->set_enabled(false);
  log().Clear();
  for (int i = 0; i < 4; ++i) animator_->Update(0.125f);  // 1.25 -> 1.75: OnMid
  EXPECT_EQ(log().Count(LogLevel::Error), 1);
  EXPECT_TRUE(recorder_->seen.empty());
}

TEST_F(AnimationEventTest, EventsAddedToAClipTakeEffectAtRebind) {
  animator_->Update(0.125f);
  auto clip = animator_->runtimeAnimatorController()->animationClips()[0];
  AnimationEvent late;
  late.time = 0.25f;
  late.functionName = "Late";
  clip->AddEvent(late);
  ASSERT_EQ(clip->events().size(), 4u);
  EXPECT_EQ(clip->events()[1].functionName, "Late") << "kept in time order";
  animator_->Update(0.25f);  // crosses 0.25: not bound yet
  EXPECT_EQ(recorder_->Names(), (Names{"OnStart"}));
  animator_->Rebind();
  animator_->Update(1.0f);  // 0.375 -> 1.375: OnMid, OnEnd, OnStart, Late
  EXPECT_EQ(recorder_->Names(), (Names{"OnStart", "OnMid", "OnEnd", "OnStart", "Late"}));
}

TEST_F(AnimationEventTest, DuringACrossFadeBothStatesFireWithTheirWeights) {
  animator_->Update(0.25f);
  animator_->SetTrigger("go");
  animator_->Update(0.125f);  // fade from ev to other begins at ev 0.375
  animator_->Update(0.25f);   // ev crosses 0.5; other starts (its time 0)
  ASSERT_EQ(recorder_->Names(), (Names{"OnStart", "OnMid", "OnOther"}));
  EXPECT_EQ(recorder_->seen[1].clip, "Ev");
  EXPECT_EQ(recorder_->seen[2].clip, "Other");
  EXPECT_FLOAT_EQ(recorder_->seen[1].weight, 1.0f);  // the weights as the step began
  EXPECT_FLOAT_EQ(recorder_->seen[2].weight, 0.0f);
  animator_->Update(0.125f);
  animator_->Update(0.125f);  // the fade ends with ev at 0.875
  EXPECT_FALSE(animator_->IsInTransition(0));
  animator_->Update(0.25f);  // ev no longer plays: its end is not reached
  EXPECT_EQ(recorder_->Names().size(), 3u);
  EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo(0).IsName("other"));
}

TEST_F(AnimationEventTest, TheFiredRecordCarriesTheEventsParameters) {
  std::vector<AnimationEvent> got;
  recorder_->action = [&](const AnimationEvent& e) { got.push_back(e); };
  for (int i = 0; i < 5; ++i) animator_->Update(0.125f);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].stringParameter, "mid");
  EXPECT_EQ(got[1].intParameter, 7);
  EXPECT_FLOAT_EQ(got[1].floatParameter, 1.5f);
  EXPECT_EQ(got[1].messageOptions, SendMessageOptions::RequireReceiver);
  EXPECT_EQ(got[0].messageOptions, SendMessageOptions::DontRequireReceiver);
  EXPECT_TRUE(got[1].animatorStateInfo.IsName("ev"));
  EXPECT_FLOAT_EQ(got[1].animatorStateInfo.length, 1.0f);
}

TEST_F(AnimationEventTest, AReceiverMayChangeRebindOrDestroyTheAnimatorMidDispatch) {
  int calls = 0;
  auto clip = animator_->runtimeAnimatorController()->animationClips()[0];
  recorder_->action = [&](const AnimationEvent& e) {
    ++calls;
    if (e.functionName != "OnMid") return;
    animator_->SetTrigger("go");
    AnimationEvent late;
    late.time = 0.75f;
    late.functionName = "Late";
    late.messageOptions = SendMessageOptions::DontRequireReceiver;
    clip->AddEvent(late);
    animator_->Rebind();  // the rest of this step uses the new list
  };
  animator_->Update(0.125f);
  animator_->Update(0.875f);  // OnMid, then Late (added mid-step), then the cycle's end and the next start
  EXPECT_EQ(recorder_->Names(), (Names{"OnStart", "OnMid", "Late", "OnEnd", "OnStart"}));

  // Play from a receiver: the rest of the old state's events are dropped.
  recorder_->seen.clear();
  recorder_->action = [&](const AnimationEvent& e) {
    if (e.functionName == "OnStart") animator_->Play("once", 0, 0.9f);
  };
  animator_->Play("ev", 0, 0.0f);
  animator_->Update(0.75f);  // ev: OnStart -> Play(once at 0.9): OnMid not fired
  EXPECT_EQ(recorder_->Names(), (Names{"OnStart"}));
  animator_->Update(0.2f);  // once starts at 0.9 and reaches its end
  EXPECT_EQ(recorder_->Names(), (Names{"OnStart", "OnEnd"}));

  // Destroying the object from a receiver: the animator stops with it at the frame's end.
  recorder_->seen.clear();
  recorder_->action = [&](const AnimationEvent&) { GameObject::Destroy(model_); };
  animator_->Play("ev", 0, 0.0f);
  te_->Step(1);
  te_->Step(3);
  EXPECT_EQ(Animator::ActiveCount(), 0);
  EXPECT_GE(calls, 4);
}

TEST_F(AnimationEventTest, TheEnginesAnimationPhaseAdvancesEnabledAnimators) {
  EXPECT_EQ(Animator::ActiveCount(), 1);
  animator_->speed = 2;
  te_->Step(15);  // 15 frames of 1/60 s at double speed: 0.5 s
  EXPECT_NEAR(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
  EXPECT_EQ(recorder_->Names(), (Names{"OnStart", "OnMid"}));
  animator_->set_enabled(false);
  te_->Step(30);
  EXPECT_EQ(Animator::ActiveCount(), 0);
  EXPECT_NEAR(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace engine::animtest
