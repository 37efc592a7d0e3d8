// Interface tween shortcuts: fades and fills reach their end over their time, stop with their
// target, and end quietly when the component is destroyed.
#include "platform/ui/UiTweens.h"

#include <gtest/gtest.h>

#include "platform/tween/DOTween.h"
#include "platform/ui/CanvasGroup.h"
#include "support/TestEngine.h"
#include "platform/ui/UiTestScene.h"

namespace engine {
namespace {

using uitest::MakeCanvas;
using uitest::MakeImage;

// Builds one canvas with a filled image for each test; the raw pointers own nothing, and the tests
// advance tweens only by stepping frames through Run.
class UiTweensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas_ = MakeCanvas();
    image_ = MakeImage("Fill", canvas_->transform(), 0, 0, 100, 20);
    image_->type = Image::Type::Filled;
    image_->fillMethod = Image::FillMethod::Horizontal;
  }
  // Steps frames of 1/50 s for seconds.
  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses no
    // step: 0.1 s gives 5.5, cut to 5 frames.
    for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i) te_.engine().Frame(0.02f);
  }
  cw::test::TestEngine te_{{.packageDir = {}, .useDataDir = false}};
  Canvas* canvas_ = nullptr;
  Image* image_ = nullptr;
};

TEST_F(UiTweensTest, FadeAndFillReachTheirEndValues) {
  image_->fillAmount = 0;
  auto* group = canvas_->gameObject().AddComponent<CanvasGroup>();
  bool done = false;
  DOFillAmount(*image_, 0.6f, 0.2f).OnComplete([&] { done = true; });
  // Delay and fade end at 1.0 s; the checks fall at 0.3 s, inside the delay, and at 1.1 s, past
  // the end.
  DOFade(*image_, 0, 0.5f).SetDelay(0.5f);
  DOFade(*group, 0.25f, 0.4f);
  Run(0.1f);
  EXPECT_GT(image_->fillAmount, 0.1f);
  EXPECT_LT(image_->fillAmount, 0.6f);
  Run(0.2f);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(image_->fillAmount, 0.6f);
  EXPECT_FLOAT_EQ(image_->color.a, 1);  // still in its delay
  Run(0.8f);
  EXPECT_FLOAT_EQ(image_->color.a, 0);
  EXPECT_FLOAT_EQ(group->alpha, 0.25f);
}

TEST_F(UiTweensTest, FillNeverLeavesZeroToOneEvenWithOvershoot) {
  image_->fillAmount = 0.5f;
  // OutBack runs past its end value before settling, so the limit is checked on every frame; 12
  // frames are 0.24 s, longer than the tween.
  DOFillAmount(*image_, 1.0f, 0.2f).SetEase(Ease::OutBack);
  for (int i = 0; i < 12; ++i) {
    te_.engine().Frame(0.02f);
    EXPECT_LE(image_->fillAmount, 1.0f);
  }
  EXPECT_FLOAT_EQ(image_->fillAmount, 1.0f);
}

TEST_F(UiTweensTest, KillByTargetStopsWhereItIs) {
  DOFade(*image_, 0, 1);
  Run(0.5f);
  const float at = image_->color.a;
  // The component's own address is the tween's target, and the result counts the tweens stopped.
  EXPECT_EQ(DOTween::Kill(image_), 1);
  Run(0.5f);
  EXPECT_FLOAT_EQ(image_->color.a, at);
}

TEST_F(UiTweensTest, DestroyedTargetEndsQuietly) {
  bool called = false;
  DOFade(*image_, 0, 0.3f).OnComplete([&] { called = true; });
  Run(0.1f);
  // image_ must not be read after this; the next run passes the fade's 0.3 s end.
  GameObject::Destroy(&image_->gameObject());
  Run(0.5f);
  EXPECT_FALSE(called);
  EXPECT_EQ(DOTween::TotalPlayingTweens(), 0);
}

}  // namespace
}  // namespace engine
