// CallbackListener: playback crossing an inserted event calls the callbacks registered for that
// animator, clip and frame, in order, once each; animators sharing a clip each hear only their
// own; start and completion fire at the clip's ends; destroyed characters are skipped safely.
#include "player/animation/CallbackListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/LogCapture.h"
#include "player/animation/AnimationEventFixture.h"
#include "player/animation/EventExtension.h"

namespace cw {
namespace {

using engine::LogLevel;

class CallbackListenerTest : public test::AnimationEventFixture {
 protected:
  // A callback that notes its name (and the frame time it was called for) in calls.
  AnimationCallback Note(engine::Object* target, const std::string& name) {
    return AnimationCallback::Bind(target, name, [this, name](const engine::AnimationEvent& e) {
      calls.push_back(name);
      times.push_back(e.time);
    });
  }
  std::vector<std::string> calls;
  std::vector<float> times;
};

TEST_F(CallbackListenerTest, TwoCallbacksAtOneFrameAreCalledInRegistrationOrder) {
  engine::Animator* hero = MakeAnimator("Hero");
  EventExtension::SetTarget(hero, "飞吻", 18)->OnProcess(Note(hero, "first"))->OnProcess(Note(hero, "second"));
  hero->Play("kiss", 0, 0);

  Advance(hero, 0.59f);
  EXPECT_TRUE(calls.empty());
  Advance(hero, 0.03f);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(times, (std::vector<float>{0.6f, 0.6f}));
  Advance(hero, 0.5f);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(CallbackListenerTest, TheSameCallbackRegisteredTwiceIsCalledOnce) {
  engine::Animator* hero = MakeAnimator("Hero");
  auto config = EventExtension::SetTarget(hero, "飞吻", 18);
  config->OnProcess(Note(hero, "kiss"));
  config->OnProcess(Note(hero, "kiss"));
  EXPECT_EQ(log().Count(LogLevel::Warning), 1);
  hero->Play("kiss", 0, 0);
  Advance(hero, 1.0f);
  EXPECT_EQ(calls, std::vector<std::string>{"kiss"});
}

TEST_F(CallbackListenerTest, AnimatorsSharingAClipEachCallOnlyTheirOwn) {
  engine::Animator* hero = MakeAnimator("Hero");
  engine::Animator* rival = MakeAnimator("Rival");
  // The rival is already playing (its clip events bound) when the hero's registration adds the
  // event to the shared clip.
  rival->Play("kiss", 0, 0);
  Advance(rival, 0.1f);
  EventExtension::SetTarget(hero, "飞吻", 18)->OnProcess(Note(hero, "hero"));
  EventExtension::SetTarget(rival, "飞吻", 18)->OnProcess(Note(rival, "rival"));
  EXPECT_EQ(ClipOf(hero, "飞吻")->events().size(), 1u);

  hero->Play("kiss", 0, 0);
  Advance(hero, 1.0f);
  EXPECT_EQ(calls, std::vector<std::string>{"hero"});
  Advance(rival, 0.9f);
  EXPECT_EQ(calls, (std::vector<std::string>{"hero", "rival"}));
}

TEST_F(CallbackListenerTest, StartAndCompletionFireAtTheClipsEnds) {
  engine::Animator* hero = MakeAnimator("Hero");
  EventExtension::SetTarget(hero, "飞吻")->OnStart(Note(hero, "start"))->OnCompleted(Note(hero, "done"));
  hero->Play("kiss", 0, 0);
  hero->Update(0.01f);
  EXPECT_EQ(calls, std::vector<std::string>{"start"});
  Advance(hero, 0.97f);
  EXPECT_EQ(calls.size(), 1u);
  Advance(hero, 0.05f);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "done"}));
  EXPECT_EQ(times.back(), 1.0f);
  Advance(hero, 1.0f);  // a clip that does not loop stays at its end
  EXPECT_EQ(calls.size(), 2u);

  // A looping clip starts and completes every cycle.
  calls.clear();
  EventExtension::SetTarget(hero, "走")->OnStart(Note(hero, "start"))->OnCompleted(Note(hero, "done"));
  hero->Play("idle", 0, 0);
  Advance(hero, 2.5f);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "done", "start", "done", "start"}));
}

TEST_F(CallbackListenerTest, FramesWhoseTimesRoundDownAreStillReached) {
  // 19 / 30 s and the end of a 0.7 s clip (frame 21) are a hair under their frames in float.
  engine::Animator* hero = MakeAnimator("Hero");
  EventExtension::SetTarget(hero, "飞吻", 19)->OnProcess(Note(hero, "throw"));
  auto shortClip = EventExtension::SetTarget(hero, "短");
  EXPECT_EQ(shortClip->eventInfo()->totalFrames, 21);
  shortClip->OnCompleted(Note(hero, "done"));

  hero->Play("kiss", 0, 0);
  Advance(hero, 1.0f);
  hero->Play("short", 0, 0);
  Advance(hero, 0.8f);
  EXPECT_EQ(calls, (std::vector<std::string>{"throw", "done"}));
}

TEST_F(CallbackListenerTest, RegisteringWhilePlayingTakesEffectAtOnce) {
  engine::Animator* hero = MakeAnimator("Hero");
  hero->Play("kiss", 0, 0);
  Advance(hero, 0.3f);
  EventExtension::SetTarget(hero, "飞吻", 18)->OnProcess(Note(hero, "kiss"));
  Advance(hero, 0.4f);
  EXPECT_EQ(calls, std::vector<std::string>{"kiss"});
}

TEST_F(CallbackListenerTest, DestroyedCharactersAreSkipped) {
  engine::Animator* hero = MakeAnimator("Hero");
  engine::GameObject* follower = engine::GameObject::Create("Follower");
  auto config = EventExtension::SetTarget(hero, "飞吻", 18);
  config->OnProcess(Note(follower, "follower"))->OnProcess(Note(hero, "hero"));
  engine::GameObject::Destroy(follower);
  world_->Step();

  hero->Play("kiss", 0, 0);
  Advance(hero, 1.0f);
  EXPECT_EQ(calls, std::vector<std::string>{"hero"});

  // The hero goes with its level; a new hero registers afresh, and the old entry goes then.
  engine::GameObject::Destroy(&hero->gameObject());
  world_->Step();
  EXPECT_EQ(config->animator(), nullptr);
  EXPECT_EQ(config->SetTrigger("lose"), nullptr);
  engine::Animator* next = MakeAnimator("Hero");
  auto again = EventExtension::SetTarget(next, "飞吻", 18);
  again->OnProcess(Note(next, "next"));
  ASSERT_EQ(EventHandler::Instance().eventContainer.size(), 1u);
  EXPECT_EQ(EventHandler::Instance().eventContainer[0], again->eventInfo());
  next->Play("kiss", 0, 0);
  Advance(next, 1.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"hero", "next"}));
}

TEST_F(CallbackListenerTest, TakesOnlyTheRegistrysEvents) {
  engine::Animator* hero = MakeAnimator("Hero");
  EventExtension::SetTarget(hero, "飞吻", 18)->OnProcess(Note(hero, "kiss"));
  auto* listener = hero->GetComponent<CallbackListener>();
  ASSERT_NE(listener, nullptr);
  EXPECT_EQ(listener->animator.Get(), hero);
  EXPECT_EQ(listener->eventHandler, &EventHandler::Instance());

  engine::AnimationEvent other;
  other.functionName = "OnStep";
  other.time = 0.6f;
  other.animatorClipInfo.clip = ClipOf(hero, "飞吻");
  EXPECT_FALSE(listener->OnAnimationEvent(other));
  engine::AnimationEvent ours = other;
  ours.functionName = "AnimatorEventCallBack";
  EXPECT_TRUE(listener->OnAnimationEvent(ours));
  EXPECT_EQ(calls, std::vector<std::string>{"kiss"});
  ours.animatorClipInfo.clip = nullptr;  // a record without its clip reaches nobody
  EXPECT_TRUE(listener->OnAnimationEvent(ours));
  EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
}  // namespace cw
