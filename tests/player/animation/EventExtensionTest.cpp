// EventExtension::GetFrame: the 1-based frame of the clip playing, wrapping with each loop, and
// 0 (not a crash) with nothing to count.
#include "player/animation/EventExtension.h"

#include <gtest/gtest.h>

#include "player/animation/AnimationEventFixture.h"

namespace cw {
namespace {

class EventExtensionTest : public test::AnimationEventFixture {};

TEST_F(EventExtensionTest, GetFrameCountsFromOneAndWraps) {
  engine::Animator* hero = MakeAnimator("Hero");
  struct Case {
    const char* state;
    float seconds;
    int frame;
  };
  for (const Case& c : {Case{"kiss", 0.001f, 1}, Case{"kiss", 18.5f / 30, 19}, Case{"kiss", 19.0f / 30, 20},
                        Case{"kiss", 0.99f, 30}, Case{"idle", 1.5f, 16}, Case{"idle", 2.02f, 1}}) {
    hero->Play(c.state, 0, 0);
    Advance(hero, c.seconds);
    EXPECT_EQ(EventExtension::GetFrame(hero), c.frame) << c.state << " after " << c.seconds << " s";
  }
}

TEST_F(EventExtensionTest, GetFrameIsZeroWithNothingToCount) {
  EXPECT_EQ(EventExtension::GetFrame(nullptr), 0);
  engine::Animator* hero = MakeAnimator("Hero");
  EXPECT_EQ(EventExtension::GetFrame(hero), 0);  // nothing played yet
  hero->Play("blink", 0, 0);                     // shorter than one frame
  Advance(hero, 0.5f);
  EXPECT_EQ(EventExtension::GetFrame(hero), 0);
  hero->Play("none", 0, 0);  // a state without a clip
  hero->Update(0.1f);
  EXPECT_EQ(EventExtension::GetFrame(hero), 0);
  EXPECT_EQ(EventExtension::GetFrame(MakeAnimator("Bare", "")), 0);
}

}  // namespace
}  // namespace cw
