// Sequences: where appended, joined and inserted parts play, callbacks on the timeline, parts that
// read their start value when reached, loops that rewind the parts, yo-yo, and kills.
#include "platform/tween/Sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/LogCapture.h"
#include "platform/object/GameObject.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/DOVirtual.h"
#include "platform/tween/TransformTweens.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

// Drives sequences through an engine stepped by hand and compares the animated values and callback
// logs with a timeline worked out on paper. Each step is 1/8 s, exact in binary, so most part
// boundaries fall on a frame and can be checked there. Parts write into locals of the test through
// references, and the sequence moves only when Frames runs the engine. A sequence has to be fully
// built before the first Frames call, since parts are refused once it plays.
constexpr float kFrame = 0.125f;

// GoogleTest builds a new fixture for each test, so every test starts with its own engine.
class SequenceTest : public ::testing::Test {
 protected:
  SequenceTest() : world_(cw::test::TestEngineOptions{.packageDir = {}, .useDataDir = false}) {}
  // Advances n eighths of a second: Frames(8) is one second.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_.engine().Frame(kFrame);
  }
  // Keeps a reference to x, so the float must outlive the tween. The start value comes from the
  // getter and is not passed in here.
  Tween Linear(float& x, float end, float duration) {
    return DOTween::To([&x] { return x; }, [&x](const float& v) { x = v; }, end, duration).SetEase(Ease::Linear);
  }

  cw::test::TestEngine world_;
};

TEST_F(SequenceTest, ACallbackAppendedLastFiresWhateverTheLengthsAddUpTo) {
  // Lengths whose sum a float cannot hold exactly, as random flight times give.
  int fired = 0, made = 0;
  // Sized up front, because growing the vector would move the floats the tweens refer to. The loop
  // makes about 43 sequences, well within 64.
  std::vector<float> xs(64, 0.0f);  // each sequence's value, alive while they play
  for (float last = 0.3f; last < 0.6f; last += 0.0071f, ++made) {
    float& x = xs.at(made);
    Sequence s = DOTween::Sequence();
    s.Append(Linear(x, 1, 0.2f)).AppendInterval(0.6f).Append(Linear(x, 2, last)).AppendCallback([&] { ++fired; });
  }
  // 2.5 s, past the longest sequence of about 1.4 s, so a callback that has not fired by now was
  // lost at the end of its timeline.
  Frames(20);
  EXPECT_EQ(fired, made);
}

TEST_F(SequenceTest, AppendJoinInsertAndCallbacksPlayInTimelineOrder) {
  float a = 0, b = 0, c = 0;
  std::vector<std::string> log;
  Sequence s = DOTween::Sequence();
  s.Append(Linear(a, 1, 0.5f).OnComplete([&] { log.push_back("a done"); }))  // 0 .. 0.5
      .Join(Linear(b, 1, 0.25f))                                              // 0 .. 0.25
      .AppendInterval(0.25f)                                                  // 0.5 .. 0.75
      .AppendCallback([&] { log.push_back("callback"); })                     // at 0.75
      .Append(Linear(c, 1, 0.5f))                                             // 0.75 .. 1.25
      .InsertCallback(0.25f, [&] { log.push_back("quarter"); })
      .OnComplete([&] { log.push_back("sequence done"); });
  // 0.5 + 0.25 + 0.5; the joined part and the inserted callback add no length.
  EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
  // At 0.25 s a is halfway, b has just ended, and the callback inserted at exactly this time has
  // fired.
  Frames(2);
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(c, 0.0f);
  EXPECT_EQ(log, std::vector<std::string>{"quarter"});
  // The callback at 0.75 fires in the frame that reaches it, while c, which starts at the same
  // moment, still shows its start value.
  Frames(4);  // 0.75
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(c, 0.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"quarter", "a done", "callback"}));
  Frames(2);  // 1.0
  EXPECT_FLOAT_EQ(c, 0.5f);
  // 1.5 s, past the end at 1.25, so the sequence has completed and its handle is dead.
  Frames(4);
  EXPECT_EQ(c, 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"quarter", "a done", "callback", "sequence done"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, APartReadsItsStartValueWhenTheSequenceReachesIt) {
  // A press: down to 0.9, then back to 1 from wherever the first step left it.
  GameObject* button = GameObject::Create("Button");
  Transform& tr = button->transform();
  Sequence s = DOTween::Sequence();
  s.Append(DOScale(tr, 0.9f, 0.25f).SetEase(Ease::Linear)).Append(DOScale(tr, 1.0f, 0.25f).SetEase(Ease::Linear));
  Frames(1);
  EXPECT_FLOAT_EQ(tr.localScale().x, 0.95f);
  // Had the second step read its start when it was built, it would run from 1 to 1 and show 1
  // here, not 0.95.
  Frames(2);  // 0.375: the second step, halfway from 0.9
  EXPECT_FLOAT_EQ(tr.localScale().x, 0.95f);
  Frames(1);
  EXPECT_EQ(tr.localScale().x, 1.0f);
}

TEST_F(SequenceTest, EndlessRestartLoopsRewindThePartsAndRepeatTheCallbacks) {
  // The shape of a button's attention effect: wait, sweep, pulse, rest; one repetition 1 s.
  GameObject* button = GameObject::Create("Button");
  Transform& tr = button->transform();
  float sweep = 0;
  int sweepsStarted = 0;
  Sequence s = DOTween::Sequence();
  s.AppendInterval(0.125f)
      .AppendCallback([&] { ++sweepsStarted; })
      .Append(DOVirtual::Float(0, 1.08f, 0.25f, [&](float v) { sweep = v; }).SetEase(Ease::Linear))
      .Append(DOScale(tr, 1.25f, 0.25f).SetEase(Ease::Linear))
      .Append(DOScale(tr, 1.0f, 0.25f).SetEase(Ease::Linear))
      .AppendInterval(0.125f)
      .SetLoops(-1);
  // False asks for the length of one repetition, which stays finite although the loops are
  // endless.
  EXPECT_FLOAT_EQ(s.Duration(false), 1.0f);
  // The sweep runs from 0.125 to 0.375 s, so at 0.25 s it is halfway.
  Frames(2);  // 0.25: sweeping
  EXPECT_FLOAT_EQ(sweep, 1.08f * 0.5f);
  EXPECT_EQ(sweepsStarted, 1);
  Frames(3);  // 0.625: pulsed up
  EXPECT_FLOAT_EQ(tr.localScale().x, 1.25f);
  // 0.125 s into the second repetition the callback fires again. The sweep and the scale are back
  // at their start values, though each ended the first repetition somewhere else or was changed on
  // the way.
  Frames(4);  // 1.125: the second repetition starts from the start values
  EXPECT_EQ(sweepsStarted, 2);
  EXPECT_EQ(sweep, 0.0f);
  EXPECT_EQ(tr.localScale().x, 1.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(sweep, 1.08f * 0.5f);
  Frames(8 * 3);  // 4.375
  // Fired at 0.125, 1.125, 2.125, 3.125 and 4.125 s.
  EXPECT_EQ(sweepsStarted, 5);
  EXPECT_TRUE(s.IsActive());
  s.Kill();
  // Long enough to pass 5.125 s, where a live sequence would fire once more.
  Frames(8);
  EXPECT_EQ(sweepsStarted, 5);
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
  float a = 0, b = 0;
  Sequence s = DOTween::Sequence();
  s.Append(Linear(a, 1, 0.5f)).Append(Linear(b, 1, 0.5f)).SetLoops(2, LoopType::Yoyo);
  Frames(8);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
  // 0.25 s into the way back is position 0.75 on the timeline, the middle of b, while a still
  // holds its end value.
  Frames(2);  // 1.25: b on its way back
  EXPECT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(b, 0.5f);
  Frames(4);  // 1.75: a on its way back
  EXPECT_EQ(b, 0.0f);
  EXPECT_FLOAT_EQ(a, 0.5f);
  // Two passes of 1 s are over; a yo-yo with an even number of loops ends at the start values.
  Frames(2);
  EXPECT_EQ(a, 0.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, APartWhoseTargetGoesIsSkippedAndTheRestPlaysOn) {
  GameObject* npc = GameObject::Create("Npc");
  bool npcDone = false, sequenceDone = false;
  float x = 0;
  Sequence s = DOTween::Sequence();
  s.Append(DOMove(npc->transform(), {0, 0, 4}, 0.5f).OnComplete([&] { npcDone = true; }))
      .Join(Linear(x, 1, 1))
      .OnComplete([&] { sequenceDone = true; });
  Frames(1);
  // Destroyed at 0.125 s, in the middle of its move. The joined part needs 1 s, so the sequence
  // has to outlive the loss of one target.
  GameObject::Destroy(npc);
  Frames(8);
  EXPECT_FALSE(npcDone);
  EXPECT_EQ(x, 1.0f);
  EXPECT_TRUE(sequenceDone);
}

TEST_F(SequenceTest, KillByTargetOfASequenceAndCompletingItRunsEveryPart) {
  GameObject* logo = GameObject::Create("Logo");
  float alpha = 1;
  bool faded = false;
  Sequence s = DOTween::Sequence();
  s.AppendInterval(2)
      .Append(DOScale(logo->transform(), 3, 1))
      .Join(Linear(alpha, 0, 1))
      .OnComplete([&] { faded = true; })
      .SetTarget(logo);
  Frames(1);
  // Only 0.125 s have passed and both tweens would start at 2 s, yet completing takes them to
  // their ends. The count is 1 because the sequence is killed as a whole, not part by part.
  EXPECT_EQ(DOTween::Kill(logo, true), 1);
  EXPECT_TRUE(faded);
  EXPECT_EQ(alpha, 0.0f);
  EXPECT_EQ(logo->transform().localScale().x, 3.0f);
}

TEST_F(SequenceTest, PartsAreRefusedOnceItPlaysOrWhenTheyAlreadyPlay) {
  LogCapture log;
  float x = 0, y = 0;
  Tween loose = Linear(y, 1, 1);
  Frames(1);
  Sequence s = DOTween::Sequence();
  // Refused, so it keeps running on its own and y still reaches 1 below.
  s.Append(loose);  // already playing on its own
  EXPECT_TRUE(log.HasFragment(LogLevel::Warning, "cannot be added"));
  s.Append(Linear(x, 1, 1));
  Frames(1);
  Tween late = Linear(x, 5, 1);
  s.Append(late);  // the sequence has started
  EXPECT_TRUE(log.HasFragment(LogLevel::Warning, "before the sequence starts"));
  // Only the one accepted part counts.
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  // A refused tween is still alive and would drive x towards 5, against the sequence's own part.
  late.Kill();
  Frames(8);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 1.0f);
}

}  // namespace
}  // namespace engine
