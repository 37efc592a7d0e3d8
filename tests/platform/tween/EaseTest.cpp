// Easing curves: exact ends for every curve, known midpoints, and the overshoot of the Back family.
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

// Samples EaseEvaluate as a pure function of curve and fraction, with no engine or tween behind
// it. Ends are compared exactly, because a tween has to land on its end value and not near it.
// Values inside the curve are compared with a tolerance, either against hand-worked numbers or
// against the matching curve of the same family.
TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  // Walks the enum by number, so Unset must stay the first value and InOutBounce the last for a
  // new curve to be covered.
  for (int e = static_cast<int>(Ease::Unset); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    const Ease ease = static_cast<Ease>(e);
    EXPECT_EQ(EaseEvaluate(ease, 0), 0.0f) << "ease " << e;
    EXPECT_EQ(EaseEvaluate(ease, 1), 1.0f) << "ease " << e;
    // Out of range fractions clamp to the ends.
    EXPECT_EQ(EaseEvaluate(ease, -0.5f), 0.0f) << "ease " << e;
    EXPECT_EQ(EaseEvaluate(ease, 1.5f), 1.0f) << "ease " << e;
  }
}

TEST(EaseTest, KnownValuesOfThePowerFamilies) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // Worked by hand: InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, InOutCubic there is 4 * 0.25^3 =
  // 0.0625, and OutSine at 1/3 is sin(30 degrees) = 0.5.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},   {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutSine, 1.0f / 3, 0.5f},  {Ease::InQuart, 0.5f, 0.0625f},  {Ease::OutQuint, 0.5f, 1 - 1.0f / 32},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(EaseEvaluate(c.ease, c.t), c.expected, 1e-5f) << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(EaseTest, OutCurvesMirrorTheirInCurves) {
  const std::pair<Ease, Ease> pairs[] = {{Ease::InQuad, Ease::OutQuad},   {Ease::InCubic, Ease::OutCubic},
                                         {Ease::InBack, Ease::OutBack},   {Ease::InBounce, Ease::OutBounce},
                                         {Ease::InExpo, Ease::OutExpo},   {Ease::InCirc, Ease::OutCirc},
                                         {Ease::InElastic, Ease::OutElastic}, {Ease::InSine, Ease::OutSine}};
  // Ten samples from 0.05 to about 0.95; the ends have their own exact test.
  for (auto [in, out] : pairs)
    for (float t = 0.05f; t < 1; t += 0.1f)
      EXPECT_NEAR(EaseEvaluate(out, t), 1 - EaseEvaluate(in, 1 - t), 1e-4f) << static_cast<int>(out) << " at " << t;
}

TEST(EaseTest, OutBackOvershootsAboutTenPercentAndSettles) {
  float peak = 0;
  float peakAt = 0;
  for (int i = 1; i < 1000; ++i) {
    const float t = i / 1000.0f;
    const float v = EaseEvaluate(Ease::OutBack, t);
    if (v > peak) {
      peak = v;
      peakAt = t;
    }
  }
  EXPECT_NEAR(peak, 1.1f, 0.01f);
  // The top must lie in the second half, with room left to settle before 1.
  EXPECT_GT(peakAt, 0.5f);
  EXPECT_LT(peakAt, 0.9f);
  // No overshoot asked: it never passes the end.
  for (int i = 1; i < 100; ++i) EXPECT_LE(EaseEvaluate(Ease::OutBack, i / 100.0f, 0), 1.0f);
  // A larger overshoot goes further.
  EXPECT_GT(EaseEvaluate(Ease::OutBack, 0.7f, 3), EaseEvaluate(Ease::OutBack, 0.7f));
  // InBack first pulls back below the start.
  EXPECT_LT(EaseEvaluate(Ease::InBack, 0.3f), 0.0f);
}

}  // namespace
}  // namespace engine
