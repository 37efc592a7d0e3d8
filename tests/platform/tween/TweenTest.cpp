// Value tweens: timing, delays, loops (restart, yo-yo, incremental, endless), time scale,
// callbacks, kill by target or id, targets destroyed mid-tween, and the engine going away.
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/time/Time.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/DOVirtual.h"
#include "platform/tween/TransformTweens.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

// Frames of 1/8 s, exact in binary, so tween times land on frame boundaries.
constexpr float kFrame = 0.125f;

// Gives each test its own engine, which the test steps by hand. Tweens made through DOTween or
// DOVirtual run only inside Frames, so checks between two calls see a fixed moment.
class TweenTest : public ::testing::Test {
 protected:
  TweenTest() : world_(cw::test::TestEngineOptions{.packageDir = {}, .useDataDir = false}) {}
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_.engine().Frame(kFrame);
  }
  // A float tween of x from its value to end over duration, linear.
  Tween Linear(float& x, float end, float duration) {
    // Both lambdas hold a reference to x, which has to stay alive until the tween ends or is
    // killed. With a linear ease the expected values are plain fractions of the way.
    return DOTween::To([&x] { return x; }, [&x](const float& v) { x = v; }, end, duration).SetEase(Ease::Linear);
  }

  cw::test::TestEngine world_;
};

TEST_F(TweenTest, ReachesTheEndValueExactlyAndCompletesOnce) {
  float x = 0;
  int completions = 0, kills = 0;
  // Both counters matter: a tween that completes by itself is also killed, so OnKill runs once
  // without any call to Kill.
  Tween t = Linear(x, 10, 1).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
  Frames(4);
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(completions, 0);
  Frames(4);
  EXPECT_EQ(x, 10.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(t.IsActive());
  // Half a second past the end, to show that completion is not reported again.
  Frames(4);
  EXPECT_EQ(completions, 1);
  // A dead handle is harmless.
  t.SetEase(Ease::OutBack).Kill(true);
  t.Restart();
  EXPECT_EQ(x, 10.0f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  float x = 0;
  DOTween::To([&x] { return x; }, [&x](const float& v) { x = v; }, 1.0f, 1);
  // Halfway, OutQuad gives 1 - 0.5^2 = 0.75.
  Frames(4);
  EXPECT_FLOAT_EQ(x, 0.75f);
}

TEST_F(TweenTest, TheStartValueIsReadWhenTheDelayEnds) {
  float x = 0;
  Linear(x, 20, 1).SetDelay(0.5f);
  Frames(2);
  EXPECT_EQ(x, 0.0f);  // untouched during the delay
  x = 10;              // someone else moves it meanwhile
  // Two frames finish the 0.5 s delay and four make half of the tween, from 10 to 20, so x is 15.
  // A start value read at creation would give 10.
  Frames(2 + 4);       // delay over, then half the tween
  EXPECT_FLOAT_EQ(x, 15);
}

TEST_F(TweenTest, LoopTypes) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    std::vector<float> expected;  // value after each 1/4 s (a loop is 1 s, 0 -> 8)
  };
  // The finite cases take one sample more than their two loops last, which shows that the value
  // holds after the end. Incremental starts its second loop from 8 and so ends at 16.
  const Case cases[] = {
      // A restart loop shows its end value only at the very end; the next loop begins at the start.
      {"restart", 2, LoopType::Restart, {2, 4, 6, 0, 2, 4, 6, 8, 8}},
      {"yoyo", 2, LoopType::Yoyo, {2, 4, 6, 8, 6, 4, 2, 0, 0}},
      {"incremental", 2, LoopType::Incremental, {2, 4, 6, 8, 10, 12, 14, 16, 16}},
      {"endless yoyo", -1, LoopType::Yoyo, {2, 4, 6, 8, 6, 4, 2, 0, 2, 4, 6, 8, 6}},
  };
  for (const Case& c : cases) {
    float x = 0;
    int steps = 0, completions = 0;
    Tween t = Linear(x, 8, 1)
                  .SetLoops(c.loops, c.type)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { ++completions; });
    std::vector<float> got;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      Frames(2);
      got.push_back(x);
    }
    // Exact comparison of floats works here because the frame length and all expected values are
    // exact in binary.
    EXPECT_EQ(got, c.expected) << c.name;
    if (c.loops > 0) {
      EXPECT_EQ(steps, c.loops) << c.name;
      EXPECT_EQ(completions, 1) << c.name;
      EXPECT_FALSE(t.IsActive()) << c.name;
    } else {
      // 13 samples of 0.25 s make 3.25 s, so three loops have ended and the fourth is running.
      EXPECT_EQ(steps, 3) << c.name;
      EXPECT_EQ(completions, 0) << c.name;
      EXPECT_TRUE(t.IsActive()) << c.name;
      // An endless tween would go on writing to this round's x after it has gone out of scope.
      t.Kill();
    }
  }
}

TEST_F(TweenTest, ScaledTimeStopsAtTimeScaleZeroAndRealTimeDoesNot) {
  float scaled = 0, real = 0;
  bool delayedReal = false, delayedScaled = false;
  Linear(scaled, 1, 1);
  // True makes the tween follow real time and ignore the time scale.
  Linear(real, 1, 1).SetUpdate(true);
  // Without the last argument a delayed call runs on real time; the false on the next one ties it
  // to the time scale.
  DOVirtual::DelayedCall(0.5f, [&] { delayedReal = true; });
  DOVirtual::DelayedCall(0.5f, [&] { delayedScaled = true; }, false);
  Time::set_timeScale(0);
  Frames(4);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_FLOAT_EQ(real, 0.5f);
  EXPECT_TRUE(delayedReal);
  EXPECT_FALSE(delayedScaled);
  Time::set_timeScale(2);
  // Two frames at double speed are 0.5 s of scaled time, enough for half the tween and for the
  // whole scaled delay.
  Frames(2);
  EXPECT_FLOAT_EQ(scaled, 0.5f);
  EXPECT_TRUE(delayedScaled);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  int aDone = 0, bDone = 0;
  DOMove(a->transform(), {8, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++aDone; });
  DOScale(a->transform(), 2, 1).SetEase(Ease::Linear);
  DOMove(b->transform(), {8, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++bDone; });
  // After 0.25 s the move stands at 2 of 8 and the scale at 1.25 on its way from 1 to 2; both must
  // stay there once killed.
  Frames(2);
  EXPECT_TRUE(DOTween::IsTweening(&a->transform()));
  // The transform, not the game object, is the target of these shortcuts. The count covers the
  // move and the scale.
  EXPECT_EQ(DOTween::Kill(&a->transform()), 2);
  EXPECT_FALSE(DOTween::IsTweening(&a->transform()));
  Frames(8);
  EXPECT_FLOAT_EQ(a->transform().position().x, 2);  // left where it was
  EXPECT_FLOAT_EQ(a->transform().localScale().x, 1.25f);
  EXPECT_EQ(aDone, 0);
  EXPECT_EQ(b->transform().position().x, 8.0f);
  EXPECT_EQ(bDone, 1);
  // Nothing is left to kill, which is reported as 0 and is no error.
  EXPECT_EQ(DOTween::Kill(&a->transform()), 0);

  // With complete, it jumps to the end and reports completion.
  DOMove(a->transform(), {0, 5, 0}, 1).OnComplete([&] { ++aDone; });
  Frames(1);
  EXPECT_EQ(DOTween::Kill(&a->transform(), true), 1);
  EXPECT_EQ(a->transform().position(), Vector3(0, 5, 0));
  EXPECT_EQ(aDone, 1);
}

TEST_F(TweenTest, KillById) {
  float x = 0, y = 0;
  Linear(x, 1, 1).SetId("fade");
  Linear(y, 1, 1).SetId("other");
  Frames(2);
  EXPECT_EQ(DOTween::Kill("fade"), 1);
  // The killed tween stays at its value from 0.25 s while the other goes on to 0.5 s.
  Frames(2);
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_FLOAT_EQ(y, 0.5f);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedEndsQuietly) {
  GameObject* go = GameObject::Create("Heart");
  bool called = false;
  // One flag serves both callbacks: losing the target must report neither completion nor kill.
  Tween move = DOMove(go->transform(), {0, 0, 10}, 1).OnComplete([&] { called = true; }).OnKill([&] { called = true; });
  // This tween does not touch the object itself and is tied to it only by SetTarget, so that link
  // alone has to end it. Its OnUpdate checks that the object still exists whenever it runs.
  Tween onComponent = DOTween::To([] { return 0.0f; }, [&](const float&) {}, 1.0f, 0.5f)
                          .SetTarget(&go->transform())
                          .OnUpdate([&] { EXPECT_NE(Object::FindById(go->GetInstanceID()), nullptr); })
                          .OnComplete([&] { called = true; });
  Frames(2);
  GameObject::Destroy(go);
  Frames(12);  // past both ends; the setter would write into freed memory if it ran
  EXPECT_FALSE(called);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(onComponent.IsActive());
  EXPECT_EQ(DOTween::TotalPlayingTweens(), 0);
  // Completing or restarting it afterwards does nothing either.
  move.Complete();
  move.Restart();
  EXPECT_FALSE(called);
}

TEST_F(TweenTest, ActiveTweensCountPausedOnesAndASequenceOnce) {
  // Counts are taken relative to this, so the test does not depend on there being none to begin
  // with.
  const int before = DOTween::TotalActiveTweens();
  float x = 0, y = 0, z = 0;
  Tween paused = Linear(x, 1, 1);
  paused.Pause();
  Tween killed = Linear(y, 1, 1);
  Sequence seq = DOTween::Sequence();
  // Once appended, a tween belongs to the sequence and no longer counts by itself.
  seq.Append(Linear(z, 1, 0.5f));
  seq.Append(Linear(z, 2, 0.5f));
  killed.Kill();
  Frames(1);
  EXPECT_EQ(DOTween::TotalActiveTweens(), before + 2);  // the paused one and the sequence
  EXPECT_EQ(DOTween::TotalPlayingTweens(), before + 1);
  // 1.25 s in all against a sequence of 1 s, so only the paused tween is left.
  Frames(9);  // past the sequence's end
  EXPECT_EQ(DOTween::TotalActiveTweens(), before + 1);
}

TEST_F(TweenTest, ADelayedCallOnATargetThatWentIsSkipped) {
  GameObject* go = GameObject::Create("Npc");
  bool called = false;
  DOVirtual::DelayedCall(0.5f, [&] { called = true; }).SetTarget(go);
  // Goes before the first frame, so the call never sees its target alive during an update.
  GameObject::Destroy(go);
  Frames(8);
  EXPECT_FALSE(called);
}

TEST_F(TweenTest, CompletionCallbacksChainSteps) {
  GameObject* go = GameObject::Create("Walker");
  Transform& tr = go->transform();
  std::vector<std::string> steps;
  // The second tween is created inside the completion callback of the first, while the engine is
  // updating tweens, so the update must cope with tweens being added as it runs.
  DOMoveZ(tr, 4, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
    steps.push_back("walked");
    DOLocalRotate(tr, {0, 90, 0}, 0.25f).OnComplete([&] {
      steps.push_back("turned");
      // A callback may kill the very tween that calls it, or others.
      DOTween::KillAll();
    });
  });
  Frames(4);
  EXPECT_EQ(steps, std::vector<std::string>{"walked"});
  EXPECT_EQ(tr.position().z, 4.0f);
  Frames(2);
  EXPECT_EQ(steps, (std::vector<std::string>{"walked", "turned"}));
  // KillAll ran in the callback, after the final value was set, so the full turn is kept.
  EXPECT_NEAR(tr.localEulerAngles().y, 90, 1e-3f);
}

TEST_F(TweenTest, PauseRestartAndCompleteOfAnEndlessTween) {
  float x = 0;
  int completions = 0;
  Tween t = Linear(x, 4, 1).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
  Frames(2);
  t.Pause();
  // Half a second passes without any movement, and Play then goes on from 1 and not from where the
  // time would have led.
  Frames(4);
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  Frames(2);
  EXPECT_FLOAT_EQ(x, 2);
  // Writes the start value at once, before any frame runs.
  t.Restart();
  EXPECT_EQ(x, 0.0f);
  Frames(2);
  EXPECT_FLOAT_EQ(x, 1);
  t.Complete();  // the end of the loop it is in
  EXPECT_EQ(x, 4.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KeptTweensCanBeRestartedAfterTheyComplete) {
  float x = 0;
  int completions = 0;
  // Without auto-kill a finished tween stays active, so its handle can still restart it.
  Tween t = Linear(x, 2, 0.5f).SetAutoKill(false).OnComplete([&] { ++completions; });
  Frames(6);
  EXPECT_EQ(x, 2.0f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  t.Restart();
  EXPECT_EQ(x, 0.0f);
  Frames(4);
  EXPECT_EQ(x, 2.0f);
  // The restarted run reports its own completion.
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, RelativeAndTypedValues) {
  Vector4 colour{1, 1, 1, 1};
  // Made relative below, so this is an offset: alpha goes from 1 to 1 - 1 = 0, and after 3/8 s it
  // is 0.625.
  DOTween::To([&] { return colour; }, [&](const Vector4& c) { colour = c; }, Vector4(0, 0, 0, -1), 1)
      .SetRelative()
      .SetEase(Ease::Linear);
  int counter = 0;
  DOTween::To([&] { return counter; }, [&](const int& v) { counter = v; }, 100, 1).SetEase(Ease::Linear);
  double money = 0;
  DOTween::To([&] { return money; }, [&](const double& v) { money = v; }, 1e12, 1).SetEase(Ease::Linear);
  Frames(3);
  EXPECT_FLOAT_EQ(colour.a, 0.625f);
  EXPECT_EQ(counter, 38);  // 37.5 rounds to the nearest whole number
  // 0.375e12 needs 30 significant bits and a float holds 24, so this fails if the value passes
  // through float on the way.
  EXPECT_DOUBLE_EQ(money, 0.375e12);
  Frames(5);
  EXPECT_EQ(colour, Vector4(1, 1, 1, 0));
  EXPECT_EQ(counter, 100);
}

TEST_F(TweenTest, DOVirtualFloatHandsOutEachFramesValue) {
  std::vector<float> seen;
  DOVirtual::Float(0, 1.08f, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
  Frames(6);
  // Four frames cover the 0.5 s: there is one call for each of them, none at creation and none in
  // the two frames after the end.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_FLOAT_EQ(seen[1], 0.54f);
  EXPECT_FLOAT_EQ(seen.back(), 1.08f);
  // Needs no tween: 2 + (4 - 2) * 0.5^2 = 2.5.
  EXPECT_FLOAT_EQ(DOVirtual::EasedValue(2, 4, 0.5f, Ease::InQuad), 2.5f);
}

TEST(TweenEngineTest, TweensEndWithTheirEngineAndTheNextEngineRunsItsOwn) {
  float x = 0;
  // Declared outside the block so that the handle outlives the engine its tween runs in.
  Tween old;
  {
    cw::test::TestEngine first(cw::test::TestEngineOptions{.packageDir = {}, .useDataDir = false});
    GameObject* go = GameObject::Create("Gone");
    // Lasts 10 s, so after one frame only the end of the engine can have stopped it.
    old = DOMove(go->transform(), {1, 1, 1}, 10);
    first.engine().Frame(kFrame);
  }
  EXPECT_FALSE(old.IsActive());
  cw::test::TestEngine second(cw::test::TestEngineOptions{.packageDir = {}, .useDataDir = false});
  DOTween::To([&] { return x; }, [&](const float& v) { x = v; }, 1.0f, 0.25f);
  second.engine().Frame(kFrame);
  second.engine().Frame(kFrame);
  EXPECT_EQ(x, 1.0f);
}

}  // namespace
}  // namespace engine
