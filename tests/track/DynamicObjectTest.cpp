// DynamicObject: a prop sliding between its bounds with pauses, the warning of a range never set,
// the ping-pong spin, the size pulse that waits for the spin to pause, and the endless swing.
#include "track/DynamicObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/log/LogCapture.h"
#include "platform/object/GameObject.h"
#include "platform/time/Time.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Vector3;

// One physics step per frame, so every frame is one sliding step.
constexpr float kStep = 0.02f;

class DynamicObjectTest : public ::testing::Test {
 protected:
  // Its set-up runs before the next frame, so the test sets the level data in between.
  DynamicObject& Make() {
    go_ = GameObject::Create("Prop");
    return *go_->AddComponent<DynamicObject>();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) te_.engine().Frame(kStep);
  }
  engine::Transform& tr() { return go_->transform(); }

  test::TestEngine te_{{.packageDir = {}, .useDataDir = false}};
  GameObject* go_ = nullptr;
};

TEST_F(DynamicObjectTest, ANewPropSlidesAlongXBetweenItsBoundsAndPausesAtEachEnd) {
  DynamicObject& prop = Make();
  prop.enableMovement = true;  // what the level switches on; everything else as it comes
  std::vector<float> xs;
  for (int i = 0; i < 1200; ++i) {  // 24 s: there and back more than once
    Frame();
    xs.push_back(tr().localPosition().x);
  }
  const float perStep = 3 * kStep;
  float lowest = 0, highest = 0;
  int still = 0;
  std::vector<int> pauses;  // steps each pause lasted
  for (size_t i = 1; i < xs.size(); ++i) {
    const float moved = std::fabs(xs[i] - xs[i - 1]);
    lowest = std::min(lowest, xs[i]);
    highest = std::max(highest, xs[i]);
    if (moved < 1e-6f) {
      ++still;
      continue;
    }
    EXPECT_NEAR(moved, perStep, 1e-4f) << "step " << i;  // 3 units per second, nothing else
    if (still > 0) pauses.push_back(still);
    still = 0;
  }
  // Turned back within one step past each bound.
  EXPECT_GT(highest, 9.75f);
  EXPECT_LE(highest, 9.75f + perStep + 1e-4f);
  EXPECT_LT(lowest, -9.75f);
  EXPECT_GE(lowest, -9.75f - perStep - 1e-4f);
  ASSERT_GE(pauses.size(), 3u);
  for (int steps : pauses) EXPECT_NEAR(steps * kStep, 0.25f, kStep + 1e-4f);
  EXPECT_EQ(te_.log().Count(LogLevel::Warning), 0);
}

TEST_F(DynamicObjectTest, SlidingOnYWithBothBoundsZeroTurnsAtZeroAndWarnsOnEverySlidingStep) {
  DynamicObject& prop = Make();
  prop.enableMovement = true;
  prop.movementAxis = MovementAxis::y;
  int slid = 0, upAndDown = 0;
  int lastDirection = prop.moveDirection;
  for (int i = 0; i < 200; ++i) {
    const float before = tr().localPosition().y;
    Frame();
    const float y = tr().localPosition().y;
    if (std::fabs(y - before) > 1e-6f) ++slid;
    EXPECT_LE(std::fabs(y), 3 * kStep + 1e-4f);  // it never gets away from 0
    if (prop.moveDirection != lastDirection) ++upAndDown;
    lastDirection = prop.moveDirection;
  }
  EXPECT_GE(upAndDown, 4);
  EXPECT_GT(slid, 0);
  int warnings = 0;
  for (const auto& line : te_.log().Lines())
    if (line.level == LogLevel::Warning && line.text == "Set min and max y bounds first") ++warnings;
  EXPECT_EQ(warnings, slid);
  EXPECT_EQ(te_.log().Count(LogLevel::Warning), warnings);
}

TEST_F(DynamicObjectTest, EachAxisNamesItsOwnBoundsWhenTheyAreNotSet) {
  struct Case {
    MovementAxis axis;
    const char* text;
  };
  for (const Case& c : {Case{MovementAxis::x, "Set min and max X bounds first"},
                        Case{MovementAxis::y, "Set min and max y bounds first"},
                        Case{MovementAxis::z, "Set min and max Z bounds first"}}) {
    SCOPED_TRACE(c.text);
    te_.log().Clear();
    DynamicObject& prop = Make();
    prop.enableMovement = true;
    prop.movementAxis = c.axis;
    prop.min_X_bounds = prop.max_X_bounds = 0;
    Frame();
    EXPECT_TRUE(te_.log().Has(LogLevel::Warning, c.text));
    EXPECT_EQ(te_.log().Count(LogLevel::Warning), 1);
    GameObject::Destroy(go_);
    Frame();
  }
}

TEST_F(DynamicObjectTest, APingPongSpinOnXTurnsBackAtBothLimits) {
  DynamicObject& prop = Make();
  prop.enableRotation = true;
  prop.pingPongRotation = true;
  prop.minAngle = -0.3f;  // limits on the rotation's x component, about ±35 degrees
  prop.maxAngle = 0.3f;
  std::vector<int> turns;  // direction at each reversal
  int direction = 1;
  float lowest = 0, highest = 0;
  const float perFrame = std::sin(glm::radians(200 * kStep) / 2);  // the most x moves in one frame
  for (int i = 0; i < 300; ++i) {  // 6 s
    Frame();
    const float x = tr().localRotation().x;
    lowest = std::min(lowest, x);
    highest = std::max(highest, x);
    if (prop.toggleRotation != direction) turns.push_back(prop.toggleRotation);
    direction = prop.toggleRotation;
  }
  ASSERT_GE(turns.size(), 6u);
  for (size_t i = 1; i < turns.size(); ++i) EXPECT_EQ(turns[i], -turns[i - 1]);  // one side, then the other
  EXPECT_EQ(turns.front(), -1);  // first back from the upper limit
  EXPECT_GT(highest, 0.3f);
  EXPECT_LT(highest, 0.3f + perFrame);
  EXPECT_LT(lowest, -0.3f);
  EXPECT_GT(lowest, -0.3f - perFrame);
}

TEST_F(DynamicObjectTest, APingPongSpinWithoutLimitsFollowsTheSlide) {
  DynamicObject& prop = Make();
  prop.enableRotation = true;
  prop.pingPongRotation = true;
  prop.moveDirection = -1;
  prop.toggleRotation = 1;  // replaced at start, then by the slide's direction every frame
  Frame(10);
  EXPECT_EQ(prop.toggleRotation, -1);
  EXPECT_LT(tr().localRotation().x, 0);
}

TEST_F(DynamicObjectTest, SpinningAndPulsingPulsesOnlyWhileTheSpinIsPaused) {
  DynamicObject& prop = Make();
  prop.enableMovement = true;
  prop.min_X_bounds = -0.1f;
  prop.max_X_bounds = 0.1f;
  prop.enableRotation = true;
  prop.rotationAxis = RotationAxis::y;
  prop.enableScaling = true;
  prop.sizeTo = 3;
  prop.scaleTime = 1;
  int spinningFrames = 0;
  bool paused = false;
  for (int i = 0; i < 40 && !paused; ++i) {
    const engine::Quaternion before = tr().rotation();
    Frame();
    paused = !prop.enableRotation;
    if (paused) break;
    ++spinningFrames;
    EXPECT_NE(tr().rotation(), before);
    EXPECT_FLOAT_EQ(tr().localScale().x, 1) << "frame " << i;  // no pulse while it spins
  }
  ASSERT_TRUE(paused);
  EXPECT_GT(spinningFrames, 0);
  const engine::Quaternion still = tr().rotation();
  Frame(5);  // within the 0.25 s pause
  EXPECT_FALSE(prop.enableRotation);
  EXPECT_EQ(tr().rotation(), still);
  EXPECT_GT(tr().localScale().x, 1);  // growing toward sizeTo
  EXPECT_FLOAT_EQ(tr().localScale().x, tr().localScale().y);
}

TEST_F(DynamicObjectTest, ASwingTurnsFromItsStartAngleToItsEndAndBackForEver) {
  DynamicObject& prop = Make();
  prop.curAniType = AniType::Rotate;
  prop.rotateAxis = MovementAxis::z;
  prop.enableMovement = true;  // a swing does nothing else
  Frame();                     // starts, then the swing's first frame
  const auto angle = [&] {
    const float z = tr().localEulerAngles().z;
    return z > 180 ? z - 360 : z;
  };
  const auto at = [&](double seconds) {
    while (engine::Time::time() + 1e-6 < seconds) Frame();
    return angle();
  };
  // Linear, 80 degrees a second; a frame is 1.6 degrees.
  EXPECT_NEAR(at(1.02), 0, 2.0f);
  EXPECT_NEAR(at(2.02), 80, 2.0f);
  EXPECT_NEAR(at(3.02), 0, 2.0f);
  EXPECT_NEAR(at(4.02), -80, 2.0f);
  EXPECT_NEAR(at(6.02), 80, 2.0f);
  EXPECT_FLOAT_EQ(tr().localPosition().x, 0);
}

}  // namespace
}  // namespace cw
