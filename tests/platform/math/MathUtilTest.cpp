// The world's math conventions: Euler order z-x-y, angles read back in [0, 360), look rotations
// in a left-handed world, the critically damped spring and rounding halves to even.
#include "platform/math/MathUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

namespace engine {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tol = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tol) << "x";
  EXPECT_NEAR(actual.y, expected.y, tol) << "y";
  EXPECT_NEAR(actual.z, expected.z, tol) << "z";
}

// The angle between two rotations, in degrees; atan2 keeps small angles precise.
float AngleBetween(const Quaternion& a, const Quaternion& b) {
  const Quaternion r = glm::inverse(glm::normalize(a)) * glm::normalize(b);
  return glm::degrees(2.0f * std::atan2(glm::length(Vector3(r.x, r.y, r.z)), std::abs(r.w)));
}

TEST(MathUtilTest, EulerTurnsAboutZThenXThenY) {
  struct Case {
    Vector3 euler, in, out;
  } cases[] = {
      {{0, 90, 0}, math::kForward, {1, 0, 0}},   // yaw right: forward goes to +x
      {{90, 0, 0}, math::kForward, {0, -1, 0}},  // pitch 90: forward goes down
      {{0, 0, 90}, math::kRight, {0, 1, 0}},     // roll 90: right goes up
      // The order shows in combinations: x before y, z before y, z before x.
      {{90, 90, 0}, math::kForward, {0, -1, 0}},
      {{0, 90, 90}, math::kRight, {0, 1, 0}},
      {{90, 0, 90}, math::kRight, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
    ExpectNear(math::Euler(c.euler) * c.in, c.out);
  }
}

TEST(MathUtilTest, ToEulerRoundTripsIntoZeroTo360) {
  std::vector<Vector3> angles;
  for (float x : {-89.9f, -60.0f, -10.0f, 0.0f, 30.0f, 89.5f, 89.9f, 120.0f, 200.0f, 300.0f})
    for (float y : {-170.0f, 0.0f, 45.0f, 180.0f, 359.0f})
      for (float z : {-30.0f, 0.0f, 90.0f, 250.0f}) angles.push_back({x, y, z});
  for (const Vector3& e : angles) {
    SCOPED_TRACE(testing::Message() << "Euler(" << e.x << ", " << e.y << ", " << e.z << ")");
    const Quaternion q = math::Euler(e);
    const Vector3 back = math::ToEuler(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    EXPECT_LT(AngleBetween(math::Euler(back), q), 0.01f);
  }
}

TEST(MathUtilTest, ToEulerGivesBackPlainAngles) {
  ExpectNear(math::ToEuler(math::Euler({10, 20, 30})), {10, 20, 30}, 1e-3f);
  ExpectNear(math::ToEuler(math::Euler({-10, -20, -30})), {350, 340, 330}, 1e-3f);
  ExpectNear(math::ToEuler(math::Identity()), {0, 0, 0}, 1e-3f);
  // Straight up or down: the turn about the vertical is all reported as y.
  ExpectNear(math::ToEuler(math::Euler({90, 40, 0})), {90, 40, 0}, 1e-2f);
  ExpectNear(math::ToEuler(math::Euler({270, 40, 0})), {270, 40, 0}, 1e-2f);
}

TEST(MathUtilTest, WrapDegreesLandsInZeroTo360) {
  for (auto [in, out] : std::vector<std::pair<float, float>>{
           {0, 0}, {360, 0}, {-90, 270}, {725, 5}, {-720, 0}, {359.5f, 359.5f}, {-1e-7f, 0}}) {
    const float w = math::WrapDegrees(in);
    EXPECT_NEAR(w, out, 1e-4f) << in;
    EXPECT_LT(w, 360.0f) << in;
    EXPECT_GE(w, 0.0f) << in;
  }
}

TEST(MathUtilTest, LookRotationLooksAlongForwardWithUpAsCloseAsPossible) {
  const Vector3 dir = glm::normalize(Vector3(1, 1, 1));
  const Quaternion q = math::LookRotation(dir);
  ExpectNear(q * math::kForward, dir);
  const Vector3 up = q * math::kUp;
  EXPECT_NEAR(glm::dot(up, dir), 0, 1e-5f);
  EXPECT_GT(up.y, 0);
  // Left-handed: x = y cross z.
  ExpectNear(glm::cross(q * math::kUp, q * math::kForward), q * math::kRight);
  // Along +x it is a quarter turn about y.
  EXPECT_LT(AngleBetween(math::LookRotation({1, 0, 0}), math::Euler({0, 90, 0})), 1e-3f);
  // Forward parallel to up and a zero forward still give a sound rotation.
  ExpectNear(math::LookRotation({0, 1, 0}) * math::kForward, {0, 1, 0});
  EXPECT_LT(AngleBetween(math::LookRotation({0, 0, 0}), math::Identity()), 1e-3f);
}

TEST(MathUtilTest, AngleAxisTakesDegreesAndAnyLengthOfAxis) {
  ExpectNear(math::AngleAxis(90, {0, 1, 0}) * math::kForward, {1, 0, 0});
  ExpectNear(math::AngleAxis(90, {0, 2, 0}) * math::kForward, {1, 0, 0});  // axis normalised
}

TEST(MathUtilTest, SmoothDampReachesTheTargetWithoutOvershoot) {
  for (float target : {10.0f, -10.0f}) {
    SCOPED_TRACE(target);
    float x = 0, v = 0;
    float last = 0;
    for (int i = 0; i < 300; ++i) {
      x = math::SmoothDamp(x, target, v, 0.3f, 1e9f, 1.0f / 60.0f);
      // Monotonic towards the target and never past it.
      EXPECT_GE(std::abs(x), std::abs(last));
      EXPECT_LE(std::abs(x), std::abs(target));
      last = x;
    }
    EXPECT_NEAR(x, target, 1e-3f);
  }
  // Big steps do not make it overshoot either.
  float x = 0, v = 0;
  for (int i = 0; i < 10; ++i) {
    x = math::SmoothDamp(x, 1, v, 0.01f, 1e9f, 0.5f);
    EXPECT_LE(x, 1.0f);
  }
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_NEAR(v, 0.0f, 1e-4f);
}

TEST(MathUtilTest, SmoothDampRespectsMaxSpeed) {
  const float dt = 1.0f / 60.0f, maxSpeed = 2.0f;
  float x = 0, v = 0;
  for (int i = 0; i < 600; ++i) {
    const float before = x;
    x = math::SmoothDamp(x, 100, v, 0.5f, maxSpeed, dt);
    EXPECT_LE((x - before) / dt, maxSpeed * 1.001f);
  }
  // Ten seconds at most 2 units a second, and close to that speed once under way.
  EXPECT_LE(x, 20.0f);
  EXPECT_GT(x, 15.0f);
  Vector3 p(0), pv(0);
  for (int i = 0; i < 600; ++i) {
    const Vector3 before = p;
    p = math::SmoothDamp(p, Vector3(100, 100, 0), pv, 0.5f, maxSpeed, dt);
    EXPECT_LE(glm::length(p - before) / dt, maxSpeed * 1.001f);
  }
}

TEST(MathUtilTest, SmoothDampKeepsAMinimumSmoothTimeAndHandlesAZeroStep) {
  float v = 0;
  const float x = math::SmoothDamp(0, 1, v, 0, 1e9f, 1.0f / 60.0f);
  EXPECT_TRUE(std::isfinite(x));
  EXPECT_NEAR(x, 1.0f, 1e-4f);  // a 0.0001 s spring all but arrives within one frame
  v = 0;
  EXPECT_FLOAT_EQ(math::SmoothDamp(0.5f, 1, v, 0.3f, 10, 0), 0.5f);
  EXPECT_TRUE(std::isfinite(v));
  Vector3 pv(0);
  const Vector3 p = math::SmoothDamp(Vector3(1, 1, 1), Vector3(1, 1, 1), pv, 0.3f, 10, 0);
  ExpectNear(p, {1, 1, 1});
  EXPECT_TRUE(std::isfinite(pv.x));
}

TEST(MathUtilTest, SmoothDampVectorArrivesWithoutOvershoot) {
  Vector3 p(0), v(0);
  const Vector3 target(3, -4, 12);
  for (int i = 0; i < 400; ++i) {
    p = math::SmoothDamp(p, target, v, 0.2f, 1e9f, 1.0f / 60.0f);
    EXPECT_LE(glm::dot(p - Vector3(0), target), glm::dot(target, target) * 1.00001f);
  }
  ExpectNear(p, target, 1e-3f);
}

// A step that lands exactly on the target while still moving must stop there: the spring from -1
// towards 1 (velocity 6, smoothing time 1, steps of 0.25) lands on 1 after four steps, and used
// to go on to 1.05 before creeping back.
TEST(MathUtilTest, SmoothDampStopsWhereAStepLandsExactlyOnTheTarget) {
  struct Case {
    const char* name;
    float from, to, velocity;
  };
  for (const Case& c : {Case{"rising", -1, 1, 6}, Case{"falling", 1, -1, -6}}) {
    SCOPED_TRACE(c.name);
    float x = c.from, v = c.velocity;
    Vector3 p(c.from, 0, 0), pv(c.velocity, 0, 0);
    for (int i = 1; i <= 12; ++i) {
      SCOPED_TRACE(i);
      x = math::SmoothDamp(x, c.to, v, 1.0f, 1e9f, 0.25f);
      p = math::SmoothDamp(p, Vector3(c.to, 0, 0), pv, 1.0f, 1e9f, 0.25f);
      EXPECT_LE(std::abs(x), 1.0f);
      EXPECT_LE(std::abs(p.x), 1.0f);
      if (i >= 4) {
        EXPECT_EQ(x, c.to);
        EXPECT_EQ(v, 0.0f);
        EXPECT_EQ(p, Vector3(c.to, 0, 0));
        EXPECT_EQ(pv, Vector3(0));
      }
    }
  }
}

TEST(MathUtilTest, RoundHalfToEven) {
  for (auto [in, out] : std::vector<std::pair<double, double>>{{0.5, 0},
                                                                {1.5, 2},
                                                                {2.5, 2},
                                                                {3.5, 4},
                                                                {-0.5, 0},
                                                                {-1.5, -2},
                                                                {-2.5, -2},
                                                                {2.4999, 2},
                                                                {2.5001, 3},
                                                                {7, 7}})
    EXPECT_EQ(math::RoundHalfToEven(in), out) << in;
}

TEST(MathUtilTest, LerpClampsItsParameter) {
  EXPECT_FLOAT_EQ(math::Lerp(2, 4, 0.5f), 3);
  EXPECT_FLOAT_EQ(math::Lerp(2, 4, -1), 2);
  EXPECT_FLOAT_EQ(math::Lerp(2, 4, 3), 4);
  EXPECT_FLOAT_EQ(math::Clamp01(1.5f), 1);
}

}  // namespace
}  // namespace engine
