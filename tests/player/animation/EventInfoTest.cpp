// EventInfo: frames and times of a clip map onto each other exactly, whatever float rounding does
// to f / frame rate, and totalFrames is the clip's whole frames.
#include "player/animation/EventInfo.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/animation/AnimationClip.h"

namespace cw {
namespace {

TEST(EventInfoTest, EveryFrameTimeMapsBackToItsFrame) {
  // 19 / 30 s at 30 fps is 18.99999 frames in plain arithmetic: a callback at frame 19 (the duel
  // loop's) would be looked up at frame 18 and never called.
  for (float fps : {24.0f, 25.0f, 30.0f, 60.0f}) {
    for (int frame = 0; frame <= 600; ++frame) {
      ASSERT_EQ(EventInfo::FrameAt(EventInfo::FrameTime(frame, fps), fps), frame) << frame << " at " << fps << " fps";
    }
  }
}

TEST(EventInfoTest, FrameAtIsTheWholeFramesOfATime) {
  struct Case {
    float seconds, fps;
    int frame;
  };
  for (const Case& c : {Case{0, 30, 0}, Case{0.0166f, 30, 0}, Case{0.99f, 30, 29}, Case{1.0f, 30, 30},
                        Case{0.7f, 30, 21}, Case{0.65f, 30, 19}, Case{2.5f, 24, 60}, Case{0.5f, 0, 0}}) {
    EXPECT_EQ(EventInfo::FrameAt(c.seconds, c.fps), c.frame) << c.seconds << " s at " << c.fps << " fps";
  }
  EXPECT_FLOAT_EQ(EventInfo::FrameTime(18, 30), 0.6f);
  EXPECT_EQ(EventInfo::FrameTime(5, 0), 0.0f);
}

TEST(EventInfoTest, TotalFramesIsTheClipsWholeFrames) {
  struct Case {
    float fps, length;
    int total;
  };
  for (const Case& c : {Case{30, 1, 30}, Case{30, 0.7f, 21}, Case{30, 0.02f, 0}, Case{24, 1.25f, 30}, Case{60, 0.51f, 30}}) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->set_frameRate(c.fps);
    clip->set_length(c.length);
    EXPECT_EQ(EventInfo(nullptr, clip).totalFrames, c.total) << c.fps << " fps x " << c.length << " s";
  }
}

TEST(EventInfoTest, ClearEmptiesTheClipAndLetsGo) {
  auto clip = std::make_shared<engine::AnimationClip>();
  engine::AnimationEvent own;
  own.time = 0.5f;
  own.functionName = "OnStep";
  clip->AddEvent(own);
  EventInfo info(nullptr, clip);
  info.frameEventPairs[15] = own;
  info.frameCallBackPairs[15].Add(AnimationCallback("f", [] {}));

  info.Clear();
  EXPECT_TRUE(clip->events().empty());
  EXPECT_TRUE(info.frameEventPairs.empty());
  EXPECT_TRUE(info.frameCallBackPairs.empty());
  EXPECT_EQ(info.animationClip, nullptr);
  EXPECT_EQ(info.animator.Get(), nullptr);
}

}  // namespace
}  // namespace cw
