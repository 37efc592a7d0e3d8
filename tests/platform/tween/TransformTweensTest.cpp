// Transform shortcuts: world and local moves, single axes, the rotate modes, scale with an
// overshooting ease, and the punch that settles back.
#include "platform/tween/TransformTweens.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/tween/DOTween.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

constexpr float kFrame = 0.125f;

class TransformTweensTest : public ::testing::Test {
 protected:
  TransformTweensTest() : world_(cw::test::TestEngineOptions{.packageDir = {}, .useDataDir = false}) {
    parent_ = GameObject::Create("Parent");
    parent_->transform().set_position({10, 0, 0});
    child_ = GameObject::Create("Child", &parent_->transform());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_.engine().Frame(kFrame);
  }
  Transform& child() { return child_->transform(); }

  cw::test::TestEngine world_;
  GameObject* parent_ = nullptr;
  GameObject* child_ = nullptr;
};

void ExpectNear(const Vector3& got, const Vector3& want, float eps = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

TEST_F(TransformTweensTest, WorldAndLocalMovesAndSingleAxes) {
  child().set_localPosition({1, 2, 3});
  DOMove(child(), {10, 0, 8}, 0.5f).SetEase(Ease::Linear);
  Frames(4);
  ExpectNear(child().position(), {10, 0, 8});
  ExpectNear(child().localPosition(), {0, 0, 8});

  DOLocalMoveY(child(), 4, 0.5f).SetEase(Ease::Linear);
  DOMoveX(child(), 12, 0.5f).SetEase(Ease::Linear);
  Frames(2);
  ExpectNear(child().localPosition(), {1, 2, 8});
  Frames(2);
  ExpectNear(child().position(), {12, 4, 8});
}

TEST_F(TransformTweensTest, RotateModes) {
  // Fast takes the short way: from 350 to 10 degrees through 0, not back through 180.
  child().set_localEulerAngles({0, 350, 0});
  DOLocalRotate(child(), {0, 10, 0}, 0.5f).SetEase(Ease::Linear);
  Frames(2);
  const float y = child().localEulerAngles().y;
  EXPECT_NEAR(std::min(y, 360 - y), 0, 1e-2f);
  Frames(2);
  EXPECT_NEAR(child().localEulerAngles().y, 10, 1e-2f);

  // Local-axis add: half a turn on top of where it is, whatever way is shorter.
  DOLocalRotate(child(), {0, 180, 0}, 0.5f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
  Frames(2);
  EXPECT_NEAR(child().localEulerAngles().y, 100, 1e-2f);
  Frames(2);
  EXPECT_NEAR(child().localEulerAngles().y, 190, 1e-2f);

  // Beyond 360: the angles themselves run, one and a half turns.
  child().set_localEulerAngles({0, 0, 0});
  DOLocalRotate(child(), {0, 540, 0}, 0.75f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Frames(2);
  EXPECT_NEAR(child().localEulerAngles().y, 180, 1e-2f);
  Frames(2);
  const float full = child().localEulerAngles().y;
  EXPECT_NEAR(std::min(full, 360 - full), 0, 2e-2f);
  Frames(2);
  EXPECT_NEAR(child().localEulerAngles().y, 180, 1e-2f);

  // World rotation of a child under a turned parent.
  parent_->transform().set_eulerAngles({0, 90, 0});
  DORotate(child(), {0, 0, 0}, 0.25f);
  Frames(2);
  ExpectNear(child().forward(), {0, 0, 1}, 1e-4f);
  EXPECT_NEAR(child().localEulerAngles().y, 270, 1e-2f);
}

TEST_F(TransformTweensTest, OutBackScaleOvershootsAndSettlesOnTheEnd) {
  // The overhead tip's pop: 0.6 to 1 over 0.2 s with ease-out-back.
  child().set_localScale(Vector3(0.6f));
  DOScale(child(), 1, 1).SetEase(Ease::OutBack);
  float peak = 0;
  for (int i = 0; i < 8; ++i) {
    Frames(1);
    peak = std::max(peak, child().localScale().x);
  }
  EXPECT_GT(peak, 1.02f);
  EXPECT_EQ(child().localScale(), Vector3(1));
}

TEST_F(TransformTweensTest, PunchScaleSwingsAndReturnsToWhereItStarted) {
  child().set_localScale(Vector3(2));
  DOPunchScale(child(), Vector3(0.5f), 1, 4, 0.5f);
  float lowest = 2, highest = 2;
  for (int i = 0; i < 16; ++i) {
    world_.engine().Frame(1.0f / 16);
    lowest = std::min(lowest, child().localScale().x);
    highest = std::max(highest, child().localScale().x);
  }
  EXPECT_GT(highest, 2.2f);
  EXPECT_LT(lowest, 1.95f);
  EXPECT_GT(lowest, 2 - 0.5f * 0.5f);  // backward swings held to the elasticity
  EXPECT_EQ(child().localScale(), Vector3(2));
}

}  // namespace
}  // namespace engine
