// The frame clock as the engine advances it: fixed 0.02 s physics steps with a capped catch-up,
// game time under a time scale, unscaled and (simulated) real time.
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

// Counts the physics steps and remembers what the clock said in them and in Update.
class Stepper : public Component {
 public:
  int fixedSteps = 0;
  std::vector<float> fixedDeltas;
  std::vector<double> fixedTimes;
  std::vector<float> updateDeltas;
  bool inFixedDuringFixed = true, inFixedDuringUpdate = false;
  void FixedUpdate() override {
    ++fixedSteps;
    fixedDeltas.push_back(Time::deltaTime());
    fixedTimes.push_back(Time::time());
    inFixedDuringFixed = inFixedDuringFixed && Time::inFixedTimeStep();
  }
  void Update() override {
    updateDeltas.push_back(Time::deltaTime());
    inFixedDuringUpdate = inFixedDuringUpdate || Time::inFixedTimeStep();
  }
};

class TimeTest : public ::testing::Test {
 protected:
  cw::test::TestEngine te_{{.packageDir = {}, .useDataDir = false}};
  Stepper& NewStepper() { return *GameObject::Create("Clock")->AddComponent<Stepper>(); }
};

TEST_F(TimeTest, FixedStepsFollowGameTimeAtFiftyASecond) {
  Stepper& s = NewStepper();
  te_.Step(60);  // one second at 60 frames a second
  EXPECT_EQ(s.fixedSteps, 50);
  EXPECT_NEAR(Time::fixedTime(), 1.0, 1e-6);
  EXPECT_NEAR(Time::time(), 1.0, 1e-5);
  EXPECT_EQ(Time::frameCount(), 60);
  EXPECT_TRUE(s.inFixedDuringFixed);
  EXPECT_FALSE(s.inFixedDuringUpdate);
  EXPECT_FALSE(Time::inFixedTimeStep());

  // At 30 frames a second the steps keep to game time: 1 or 2 a frame, 50 a second.
  Stepper& t = NewStepper();
  te_.Step();  // t starts
  const int before = t.fixedSteps;
  for (int i = 0; i < 30; ++i) te_.engine().Frame(1.0f / 30.0f);
  EXPECT_EQ(t.fixedSteps - before, 50);
}

TEST_F(TimeTest, DeltaTimeInsideAPhysicsStepIsTheFixedStep) {
  Stepper& s = NewStepper();
  te_.Step(10);
  ASSERT_FALSE(s.fixedDeltas.empty());
  for (float d : s.fixedDeltas) EXPECT_FLOAT_EQ(d, 0.02f);
  for (float d : s.updateDeltas) EXPECT_FLOAT_EQ(d, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60.0f);  // and back to the frame's after the steps
  // Game time inside step k is the step's own time, k x 0.02 s, never ahead of the frame.
  for (size_t k = 0; k < s.fixedTimes.size(); ++k) EXPECT_NEAR(s.fixedTimes[k], 0.02 * (k + 1), 1e-6) << k;
  EXPECT_LE(s.fixedTimes.back(), Time::time() + 1e-9);
}

TEST_F(TimeTest, ALongFrameIsCutAndItsCatchUpIsCapped) {
  Stepper& s = NewStepper();
  te_.Step();
  const int before = s.fixedSteps;
  const double timeBefore = Time::time();
  const double realBefore = Time::realtimeSinceStartup();

  te_.engine().Frame(5.0f);  // a five second stall
  EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
  EXPECT_NEAR(Time::time() - timeBefore, Time::maximumDeltaTime(), 1e-6);
  EXPECT_NEAR(Time::realtimeSinceStartup() - realBefore, 5.0, 1e-6);  // the wall clock is not cut
  const int steps = s.fixedSteps - before;
  EXPECT_GE(steps, 16);
  EXPECT_LE(steps, 17);

  // After the stall the steps go back to the normal rhythm instead of paying off a debt.
  const int afterStall = s.fixedSteps;
  te_.Step(6);
  EXPECT_LE(s.fixedSteps - afterStall, 6);
  EXPECT_GE(s.fixedSteps - afterStall, 4);
}

TEST_F(TimeTest, TimeScaleSlowsGameTimeAndPhysicsButNotUnscaledTime) {
  Stepper& s = NewStepper();
  te_.Step();
  const int before = s.fixedSteps;
  const double t0 = Time::time(), u0 = Time::unscaledTime();
  Time::set_timeScale(0.5f);
  te_.Step(60);
  EXPECT_NEAR(Time::time() - t0, 0.5, 1e-5);
  EXPECT_NEAR(Time::unscaledTime() - u0, 1.0, 1e-5);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f / 60.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
  EXPECT_NEAR(s.fixedSteps - before, 25, 1);

  // Paused: frames go on, physics and game time stand still.
  Time::set_timeScale(0);
  const int paused = s.fixedSteps;
  const double t1 = Time::time();
  const size_t updates = s.updateDeltas.size();
  te_.Step(30);
  EXPECT_EQ(s.fixedSteps, paused);
  EXPECT_EQ(Time::time(), t1);
  EXPECT_EQ(s.updateDeltas.size(), updates + 30);
  EXPECT_EQ(Time::deltaTime(), 0.0f);

  Time::set_timeScale(-3);  // a negative scale is taken as zero
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(TimeTest, HeadlessFramesFollowTheTargetFrameRate) {
  EXPECT_FLOAT_EQ(Engine::DefaultFrameTime(), 1.0f / 60.0f);
  Application::set_targetFrameRate(30);
  EXPECT_FLOAT_EQ(Engine::DefaultFrameTime(), 1.0f / 30.0f);
  te_.Step(30);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-5);
}

TEST(TimeResetTest, ANewEngineStartsTheClockAgain) {
  {
    cw::test::TestEngine first({.packageDir = {}, .useDataDir = false});
    first.Step(10);
    Time::set_timeScale(2);
  }
  cw::test::TestEngine second({.packageDir = {}, .useDataDir = false});
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_EQ(Time::time(), 0.0);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace engine
