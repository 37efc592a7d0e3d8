// EventHandler: finding clips (with the game's exact error and warning lines), one entry per
// animator and clip, one inserted event per clip and frame, frames outside the clip, events of
// other functions, parameters rewritten, and clearing. Playback is in CallbackListenerTest.
#include "player/animation/EventHandler.h"

#include <gtest/gtest.h>

#include "platform/log/LogCapture.h"
#include "player/animation/CallbackListener.h"
#include "player/animation/EventExtension.h"
#include "player/animation/AnimationEventFixture.h"

namespace cw {
namespace {

using engine::LogLevel;
using engine::SendMessageOptions;

class EventHandlerTest : public test::AnimationEventFixture {};

// A callback made without a target equals only its own copies, so two Noop calls with the same
// name never count as a duplicate registration.
AnimationCallback Noop(const char* name) { return AnimationCallback(name, [] {}); }

TEST_F(EventHandlerTest, MissingAnimatorControllerOrClipIsLoggedAndRegistersNothing) {
  engine::Animator* hero = MakeAnimator("Hero");
  // With an empty controller name the fixture leaves the controller unset, though the object is
  // still called Hero for the message.
  engine::Animator* bare = MakeAnimator("Hero", "");

  auto none = EventExtension::SetTarget(nullptr, "飞吻");
  EXPECT_TRUE(log().Has(LogLevel::Error, "AnimatorEventSystem[紧急]：指定Animator不得为空！"));
  auto noController = EventExtension::SetTarget(bare, "飞吻", 3);
  EXPECT_TRUE(log().Has(LogLevel::Error, "AnimatorEventSystem[紧急]：指定【Hero】Animator未挂载Controller！"));
  auto noClip = EventExtension::SetTarget(hero, "跑");
  EXPECT_TRUE(log().Has(LogLevel::Error, "AnimatorEventSystem[紧急]：指定【Hero】Animator不存在名为【跑】的动画片段！"));

  // Targets with and without a frame give different configuration types, so they are cast to the
  // common base to share one loop.
  for (BaseEventConfig* config : {static_cast<BaseEventConfig*>(none.get()), static_cast<BaseEventConfig*>(noController.get()),
                                  static_cast<BaseEventConfig*>(noClip.get())}) {
    // A failed lookup still yields a configuration object, only an empty one. Callers can call it
    // without a null check, and the failure shows as a null result from the call.
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->eventInfo(), nullptr);
    EXPECT_EQ(config->animator(), nullptr);
    EXPECT_EQ(config->SetTrigger("lose"), nullptr);
    EXPECT_EQ(config->SetParms("s", 1, 2, nullptr), nullptr);
  }
  EXPECT_EQ(none->OnStart(Noop("a")), nullptr);
  EXPECT_EQ(noClip->OnStart(Noop("a")), nullptr);
  EXPECT_EQ(noClip->OnCompleted(Noop("a")), nullptr);
  EXPECT_EQ(noController->OnProcess(Noop("a")), nullptr);
  EXPECT_TRUE(EventHandler::Instance().eventContainer.empty());
  // The listener is added only once a clip has been found, so the failed search for 跑 leaves the
  // hero's object unchanged.
  EXPECT_EQ(hero->GetComponent<CallbackListener>(), nullptr);
  // One error for each failed SetTarget; the calls on the empty configurations add none.
  EXPECT_EQ(log().Count(LogLevel::Error), 3);
}

// The Reuse controller has two states, a and b, that play the same clip, so its clip list holds 飞吻
// twice and the message counts 2.
TEST_F(EventHandlerTest, AClipListedTwiceIsWarnedAboutAndTheFirstIsUsed) {
  engine::Animator* hero = MakeAnimator("Hero", "Controllers/Reuse");
  auto config = EventExtension::SetTarget(hero, "飞吻");
  const std::string warning = "AnimatorEventSystem[一般]：指定【Hero】Animator存在【2】个名为【飞吻】的动画片段！\n 建议：若非复用导致的重名，请务必修正！否则，事件将绑定在找的第一个Clip上。";
  EXPECT_TRUE(log().Has(LogLevel::Warning, warning));
  ASSERT_NE(config->eventInfo(), nullptr);
  EXPECT_EQ(config->eventInfo()->animationClip, hero->runtimeAnimatorController()->animationClips()[0]);
}

TEST_F(EventHandlerTest, OneEntryPerAnimatorAndClipAndOneListenerPerObject) {
  engine::Animator* hero = MakeAnimator("Hero");
  engine::Animator* rival = MakeAnimator("Rival");
  auto a = EventExtension::SetTarget(hero, "飞吻");
  auto b = EventExtension::SetTarget(hero, "飞吻", 18);
  auto c = EventExtension::SetTarget(hero, "走");
  auto d = EventExtension::SetTarget(rival, "飞吻");

  // The frame belongs to the configuration and not to the entry, so targets with and without a
  // frame share one entry for the same animator and clip.
  EXPECT_EQ(a->eventInfo(), b->eventInfo());
  EXPECT_NE(a->eventInfo(), c->eventInfo());
  EXPECT_NE(a->eventInfo(), d->eventInfo());
  EXPECT_EQ(a->eventInfo()->animationClip, d->eventInfo()->animationClip);  // a shared asset
  // Four targets make three entries, in order of first use: hero's 飞吻 at 0, hero's 走 at 1 and the
  // rival's 飞吻 at 2.
  ASSERT_EQ(EventHandler::Instance().eventContainer.size(), 3u);
  EXPECT_EQ(EventHandler::Instance().eventContainer[0], a->eventInfo());
  EXPECT_EQ(EventHandler::Instance().eventContainer[2], d->eventInfo());
  EXPECT_EQ(hero->gameObject().GetComponents<CallbackListener>().size(), 1u);
  EXPECT_EQ(rival->gameObject().GetComponents<CallbackListener>().size(), 1u);
  // A configuration made without a frame holds -1 until OnStart or OnCompleted gives it one.
  EXPECT_EQ(a->keyFrame(), -1);
  EXPECT_EQ(b->keyFrame(), 18);
  EXPECT_EQ(a->animator(), hero);
}

TEST_F(EventHandlerTest, EntriesOfDestroyedAnimatorsGoWhenTheNextEntryIsMade) {
  // Each level registers its characters anew: a long run must not keep every earlier level's.
  engine::Animator* survivor = MakeAnimator("Survivor");
  auto kept = EventExtension::SetTarget(survivor, "飞吻", 18);
  kept->OnProcess(Noop("kept"));
  // Each round adds two entries, and the first SetTarget of the next round drops the two whose
  // animator is gone.
  for (int level = 0; level < 3; ++level) {
    engine::Animator* extra = MakeAnimator("Extra");
    EventExtension::SetTarget(extra, "飞吻", 18)->OnProcess(Noop("extra"));
    EventExtension::SetTarget(extra, "走")->OnStart(Noop("walk"));
    engine::GameObject::Destroy(&extra->gameObject());
    // The step completes the destruction; the dead entries stay in the list until another entry is
    // made.
    world_->Step();
  }
  engine::Animator* next = MakeAnimator("Next");
  auto fresh = EventExtension::SetTarget(next, "走");

  // After the last round the list holds the survivor's entry and two dead ones. Making Next's
  // entry removes those two, leaving 2 instead of the 8 that would pile up without the clean-up.
  ASSERT_EQ(EventHandler::Instance().eventContainer.size(), 2u);
  EXPECT_EQ(EventHandler::Instance().eventContainer[0], kept->eventInfo());
  EXPECT_EQ(EventHandler::Instance().eventContainer[1], fresh->eventInfo());
  // The survivor's callback still answers at its frame on the shared clip.
  EXPECT_EQ(EventHandler::Instance().GetAction(survivor, ClipOf(survivor, "飞吻").get(), 18).size(), 1);
  // The extras had registered at the same frame of this shared clip, so removing their entries
  // must not take away the event that the survivor still needs.
  EXPECT_EQ(EventTimes(*ClipOf(survivor, "飞吻"), "AnimatorEventCallBack"), (std::vector<float>{0.6f}));
}

TEST_F(EventHandlerTest, RegistrationInsertsOneEventPerFrame) {
  engine::Animator* hero = MakeAnimator("Hero");
  auto start = EventExtension::SetTarget(hero, "飞吻");
  // The registration calls return the configuration itself, which is what makes chaining possible.
  ASSERT_EQ(start->OnStart(Noop("a")), start.get());
  EXPECT_EQ(start->keyFrame(), 0);
  ASSERT_EQ(start->OnCompleted(Noop("b")), start.get());
  // Completion is the clip's last frame: 1 s at 30 fps gives 30.
  EXPECT_EQ(start->keyFrame(), 30);
  auto kiss = EventExtension::SetTarget(hero, "飞吻", 18);
  ASSERT_EQ(kiss->OnProcess(Noop("c")), kiss.get());
  ASSERT_EQ(kiss->OnProcess(Noop("d")), kiss.get());
  ASSERT_EQ(kiss->OnProcess(AnimationCallback()), kiss.get());  // missing: nothing registered

  const EventInfo& info = *kiss->eventInfo();
  EXPECT_EQ(info.totalFrames, 30);
  // Still 2 after three OnProcess calls, because the empty callback was passed over while the
  // chain carried on.
  EXPECT_EQ(info.frameCallBackPairs.at(18).size(), 2);
  EXPECT_EQ(info.frameCallBackPairs.size(), 3u);
  // Times are frame / 30, so frames 0, 18 and 30 become 0, 0.6 and 1 s. The two callbacks at frame
  // 18 share one event, and the listener calls both from it.
  EXPECT_EQ(EventTimes(*info.animationClip, "AnimatorEventCallBack"), (std::vector<float>{0.0f, 0.6f, 1.0f}));
  // The clip is a shared asset, so an animator without a listener may play it too; the option
  // keeps that from being an error.
  for (const auto& e : info.animationClip->events()) EXPECT_EQ(e.messageOptions, SendMessageOptions::DontRequireReceiver);
  ASSERT_EQ(info.frameEventPairs.size(), 3u);
  EXPECT_FLOAT_EQ(info.frameEventPairs.at(18).time, 0.6f);
  EXPECT_EQ(log().Count(LogLevel::Warning) + log().Count(LogLevel::Error), 0);
}

TEST_F(EventHandlerTest, TheSameCallbackTwiceIsWarnedOnceAndKeptOnce) {
  engine::Animator* hero = MakeAnimator("Hero");
  // Kept in a variable so that both registrations pass an equal callback; two Noop values would
  // not be equal.
  const auto kiss = AnimationCallback::Bind(hero, "OnKiss", [] {});
  auto config = EventExtension::SetTarget(hero, "飞吻", 18);
  config->OnProcess(kiss);
  config->OnProcess(kiss);

  const std::string warning = "AnimatorEventSystem[一般]：指定AnimationClip【飞吻】已经订阅了该事件【OnKiss】！\n 建议：请勿频繁订阅！";
  EXPECT_TRUE(log().Has(LogLevel::Warning, warning));
  EXPECT_EQ(log().Count(LogLevel::Warning), 1);
  EXPECT_EQ(config->eventInfo()->frameCallBackPairs.at(18).size(), 1);
  // The refused second registration must not insert another event either, or the callback would be
  // called twice at that frame.
  EXPECT_EQ(EventTimes(*ClipOf(hero, "飞吻"), "AnimatorEventCallBack").size(), 1u);
}

TEST_F(EventHandlerTest, AFrameOutsideTheClipIsRefusedButStaysRegistered) {
  engine::Animator* hero = MakeAnimator("Hero");
  // The valid range is 0 to totalFrames inclusive. Frame 30 is the clip's end, where completion
  // fires, while 31 would lie past it at about 1.03 s.
  auto last = EventExtension::SetTarget(hero, "飞吻", 30);
  auto beyond = EventExtension::SetTarget(hero, "飞吻", 31);
  auto before = EventExtension::SetTarget(hero, "飞吻", -1);
  EXPECT_NE(last->OnProcess(Noop("a")), nullptr);
  EXPECT_NE(beyond->OnProcess(Noop("b")), nullptr);
  EXPECT_NE(before->OnProcess(Noop("c")), nullptr);

  EXPECT_TRUE(log().Has(LogLevel::Error, "AnimatorEventSystem[紧急]：【Hero】所在的动画机【飞吻】片段帧数设置错误【31】！"));
  EXPECT_TRUE(log().Has(LogLevel::Error, "AnimatorEventSystem[紧急]：【Hero】所在的动画机【飞吻】片段帧数设置错误【-1】！"));
  // Only 31 and -1 are refused, one error each; all three calls still return their configuration.
  EXPECT_EQ(log().Count(LogLevel::Error), 2);
  const EventInfo& info = *last->eventInfo();
  EXPECT_EQ(EventTimes(*info.animationClip, "AnimatorEventCallBack"), (std::vector<float>{1.0f}));
  // The callback is stored before the frame is checked, so it stays in the entry, but with no
  // event on the clip playback never reaches it.
  EXPECT_TRUE(info.frameCallBackPairs.contains(31));
  EXPECT_FALSE(info.frameEventPairs.contains(31));
}

TEST_F(EventHandlerTest, AnEventOfAnotherFunctionAtThatTimeIsReplaced) {
  engine::Animator* hero = MakeAnimator("Hero");
  // Frame 18 is 18 / 30 = 0.6 s, exactly where the clip has its own OnStep event.
  EventExtension::SetTarget(hero, "旧", 18)->OnProcess(Noop("a"));

  EXPECT_TRUE(log().Has(LogLevel::Warning, "AnimatorEventSystem[一般]：【Hero】所在的动画机【旧】片段【18】帧已存在回调方法【OnStep】，将自动覆盖！"));
  const auto clip = ClipOf(hero, "旧");
  EXPECT_EQ(EventTimes(*clip, "OnStep"), std::vector<float>{});
  EXPECT_EQ(EventTimes(*clip, "AnimatorEventCallBack"), (std::vector<float>{0.6f}));
  EXPECT_EQ(EventTimes(*clip, "OnFootfall"), (std::vector<float>{0.2f}));  // at another time: kept
}

TEST_F(EventHandlerTest, AnimatorsSharingAClipShareItsEvent) {
  engine::Animator* hero = MakeAnimator("Hero");
  engine::Animator* rival = MakeAnimator("Rival");
  EventExtension::SetTarget(hero, "飞吻", 18)->OnProcess(Noop("a"));
  auto theirs = EventExtension::SetTarget(rival, "飞吻", 18);
  // The hero's registration has already put the registry's event at 0.6 s. The rival's finds it
  // there, adds no second one and does not warn, since the function is the registry's own.
  theirs->OnProcess(Noop("b"));

  EXPECT_EQ(EventTimes(*ClipOf(hero, "飞吻"), "AnimatorEventCallBack"), (std::vector<float>{0.6f}));
  EXPECT_EQ(ClipOf(hero, "飞吻")->events().size(), 1u);
  // The rival's entry records the shared event as well, so either entry can supply it when the
  // clip's events are rewritten.
  EXPECT_TRUE(theirs->eventInfo()->frameEventPairs.contains(18));
  EXPECT_EQ(log().Count(LogLevel::Warning), 0);
}

TEST_F(EventHandlerTest, SetParmsRewritesTheClipsEvents) {
  engine::Animator* hero = MakeAnimator("Hero");
  engine::Animator* rival = MakeAnimator("Rival");
  // Frame 6 is 0.2 s, so this takes the place of OnFootfall. OnStep at 0.6 s is left alone until
  // SetParms below.
  EventExtension::SetTarget(rival, "旧", 6)->OnProcess(Noop("theirs"));
  auto config = EventExtension::SetTarget(hero, "旧", 9);
  config->OnProcess(Noop("a"));
  EventExtension::SetTarget(hero, "旧")->OnStart(Noop("b"));

  engine::GameObject* prop = engine::GameObject::Create("Prop");
  // The clip's whole event list is rebuilt from what the entries recorded, not just the event at
  // frame 9.
  EXPECT_EQ(config->SetParms("left", 7, 2.5f, prop), hero);

  const auto clip = ClipOf(hero, "旧");
  // The foreign events go; every event the registry recorded for the clip comes back.
  EXPECT_EQ(EventTimes(*clip, "OnStep").size() + EventTimes(*clip, "OnFootfall").size(), 0u);
  // Frames 0, 6 and 9 give 0, 0.2 and 0.3 s. The one at 0.2 s comes from the rival's entry, so a
  // rebuild must gather the entries of all animators on the clip.
  EXPECT_EQ(EventTimes(*clip, "AnimatorEventCallBack"), (std::vector<float>{0.0f, 0.2f, 0.3f}));
  for (const auto& e : clip->events()) {
    // Compared with the recorded time and not a literal, so the exact float comparison holds. Only
    // frame 9 takes the new parameters; the others keep their defaults.
    const bool mine = e.time == config->eventInfo()->frameEventPairs.at(9).time;
    EXPECT_EQ(e.stringParameter, mine ? "left" : "");
    EXPECT_EQ(e.intParameter, mine ? 7 : 0);
    EXPECT_EQ(e.floatParameter, mine ? 2.5f : 0);
    EXPECT_EQ(e.objectReferenceParameter.Get(), mine ? prop : nullptr);
  }
  EXPECT_EQ(config->SetBool("x", true), hero);
  EXPECT_TRUE(hero->GetBool("x"));
}

TEST_F(EventHandlerTest, PassThroughsSetTheAnimatorsParameters) {
  engine::Animator* hero = MakeAnimator("Hero");
  auto config = EventExtension::SetTarget(hero, "走");
  // Every setter has an overload by name and one by hash, and both must reach the same parameter.
  const int x = engine::Animator::StringToHash("x");
  const int f = engine::Animator::StringToHash("f");
  EXPECT_EQ(config->SetBool("x", true), hero);
  EXPECT_TRUE(hero->GetBool("x"));
  EXPECT_EQ(config->SetBool(x, false), hero);
  EXPECT_FALSE(hero->GetBool("x"));
  EXPECT_EQ(config->SetFloat("f", 2.0f), hero);
  EXPECT_FLOAT_EQ(hero->GetFloat("f"), 2.0f);
  EXPECT_EQ(config->SetFloat(f, 3.0f), hero);
  EXPECT_FLOAT_EQ(hero->GetFloat("f"), 3.0f);
  // With a damping time of 0.1 s and a step of 0.05 s the value moves only part of the way from 3
  // to 10, so the checks give bounds and no exact number.
  EXPECT_EQ(config->SetFloat("f", 10.0f, 0.1f, 0.05f), hero);
  const float damped = hero->GetFloat("f");
  EXPECT_GT(damped, 3.0f);
  EXPECT_LT(damped, 10.0f);
  EXPECT_EQ(config->SetFloat(f, 10.0f, 0.1f, 0.05f), hero);
  // The second damped call goes on from where the first one stopped, so the value must rise again.
  EXPECT_GT(hero->GetFloat("f"), damped);
  // The trigger takes the any-state transition to "none".
  EXPECT_EQ(config->SetTrigger("lose"), hero);
  // A trigger is acted on in Update. The transition has a duration of 0, so one short update is
  // enough to make none the current state.
  hero->Update(0.01f);
  EXPECT_TRUE(hero->GetCurrentAnimatorStateInfo(0).IsName("none"));
  // Leaves none again; otherwise the last state check would pass even if the trigger set by hash
  // did nothing.
  hero->Play("idle");
  EXPECT_EQ(config->SetTrigger(engine::Animator::StringToHash("lose")), hero);
  hero->Update(0.01f);
  EXPECT_TRUE(hero->GetCurrentAnimatorStateInfo(0).IsName("none"));
  EXPECT_EQ(log().Count(LogLevel::Warning), 0);
}

TEST_F(EventHandlerTest, ClearEmptiesEveryClipAndTheList) {
  engine::Animator* hero = MakeAnimator("Hero");
  auto config = EventExtension::SetTarget(hero, "旧", 9);
  config->OnProcess(Noop("a"));
  // Fetched before clearing, because Clear also takes the clip out of the entry.
  const auto clip = ClipOf(hero, "旧");

  EventHandler::Instance().Clear();
  EXPECT_TRUE(EventHandler::Instance().eventContainer.empty());
  // The clip's own OnFootfall and OnStep go too, not only the events that the registry inserted.
  EXPECT_TRUE(clip->events().empty());
  // The configuration still holds its entry after the list is emptied, so the entry's clip is set
  // to null to mark it as cleared.
  EXPECT_EQ(config->eventInfo()->animationClip, nullptr);
  // A configuration kept from before does no harm.
  config->OnProcess(Noop("b"));
  // With no clip in the entry there is nothing to rebuild, so the clip's event list stays empty.
  config->SetParms("s", 1, 1, nullptr);
  EXPECT_TRUE(clip->events().empty());
  // The late OnProcess above does not put the entry back in the list, so a lookup for its
  // animator, clip and frame finds nothing.
  EXPECT_TRUE(EventHandler::Instance().GetAction(hero, clip.get(), 9).empty());
}

}  // namespace
}  // namespace cw
