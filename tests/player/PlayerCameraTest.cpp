// PlayerCamera: the pose it keeps in the player's own axes (turns included), which transform it
// follows, and the move to the finish camera's pose, after which it follows no more.
#include "support/ExpectNear.h"
#include "player/PlayerCamera.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "player/PlayerMovePart.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr float kDt = 0.02f;

using cw::test::ExpectNear;

// The same orientation (q and -q alike).
void ExpectSameRotation(const Quaternion& got, const Quaternion& want, float eps = 1e-4f) {
  EXPECT_NEAR(std::abs(glm::dot(got, want)), 1.0f, eps);
}

class PlayerCameraTest : public ::testing::Test {
 protected:
  // A standing player at the origin and "Main Camera" behind and above her, looking at her.
  void SetUp() override {
    player_ = GameObject::Create("Player");
    move_ = player_->AddComponent<PlayerMovePart>();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform().set_position({0, 5, -10});
    cam->transform().LookAt(Vector3(0, 1, 0));
    camera_ = cam->AddComponent<engine::Camera>();
    listener_ = cam->AddComponent<engine::AudioListener>();
    follow_ = cam->AddComponent<PlayerCamera>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_.engine().Frame(kDt);
  }
  engine::Transform& cam() { return follow_->transform(); }

  test::TestEngine world_{{.packageDir = {}, .useDataDir = false}};
  GameObject* player_ = nullptr;
  PlayerMovePart* move_ = nullptr;
  engine::Camera* camera_ = nullptr;
  engine::AudioListener* listener_ = nullptr;
  PlayerCamera* follow_ = nullptr;
};

TEST_F(PlayerCameraTest, TheFirstFrameFindsThePlayerAndRecordsThePose) {
  Frames(1);
  EXPECT_EQ(follow_->PlayerTr.Get(), &player_->transform());
  EXPECT_EQ(follow_->CurCam.Get(), camera_);
  ExpectNear(follow_->offset, {0, 5, -10}, 1e-6f);
  ExpectNear(follow_->_targetPos, {0, 5, -10}, 1e-5f);
  EXPECT_FALSE(listener_->enabled());
  EXPECT_TRUE(camera_->depthTextureMode & engine::DepthTextureMode::Depth);
}

TEST_F(PlayerCameraTest, ATurningPlayerTakesTheCameraRound) {
  Frames(1);
  const Quaternion startRotation = cam().rotation();
  player_->transform().set_position({3, 0, 20});
  player_->transform().set_eulerAngles({0, 90, 0});
  Frames(100);  // two seconds: the spring has long settled
  // Behind her is now -x: her (0, 5, -10) in the world.
  ExpectNear(cam().position(), {3 - 10, 5, 20}, 1e-3f);
  ExpectSameRotation(cam().rotation(), engine::math::AngleAxis(90, engine::math::kUp) * startRotation);
  // Still looking at her head from the same place in her axes.
  ExpectNear(player_->transform().InverseTransformPoint(cam().position()), {0, 5, -10}, 1e-3f);
}

TEST_F(PlayerCameraTest, TheRotationFollowsAtOnceThePositionBySpring) {
  Frames(1);
  player_->transform().set_position({0, 0, 10});
  Frames(1);
  // The position lags behind (smoothing time 0.125 s), neither staying nor jumping.
  EXPECT_GT(cam().position().z, -10);
  EXPECT_LT(cam().position().z, 0);
  EXPECT_GT(follow_->Velocity.z, 0);
}

TEST_F(PlayerCameraTest, WithHorFollowItFollowsTheSidewaysTransform) {
  GameObject* body = GameObject::Create("Body");
  body->transform().SetParent(&player_->transform(), false);
  move_->HorMoveTr = &body->transform();
  Frames(1);
  EXPECT_EQ(follow_->PlayerTr.Get(), &body->transform());
  body->transform().set_localPosition({2, 0, 0});
  Frames(100);
  EXPECT_NEAR(cam().position().x, 2, 1e-3f);
}

TEST_F(PlayerCameraTest, WithoutHorFollowItFollowsThePlayerHerself) {
  GameObject* body = GameObject::Create("Body");
  body->transform().SetParent(&player_->transform(), false);
  move_->HorMoveTr = &body->transform();
  follow_->IsHorFollow = false;
  Frames(1);
  EXPECT_EQ(follow_->PlayerTr.Get(), &player_->transform());
  body->transform().set_localPosition({2, 0, 0});
  Frames(100);
  EXPECT_NEAR(cam().position().x, 0, 1e-6f);
}

TEST_F(PlayerCameraTest, AtTheFinishItMovesToTheFinishCameraInOneSecondAndStopsFollowing) {
  GameObject* end = GameObject::Create("EndCamera");
  end->transform().SetParent(&cam(), false);
  end->transform().set_localPosition({4, 2, 6});
  end->transform().set_localEulerAngles({20, -40, 0});
  auto* endCam = end->AddComponent<engine::Camera>();
  Frames(1);
  const Vector3 endPos = end->transform().position();
  const Quaternion endRot = end->transform().rotation();
  int ended = 0;
  follow_->MoveRotateTarget(endCam, [&] { ++ended; }, 1);
  EXPECT_FALSE(follow_->Isfollow);
  Frames(25);
  EXPECT_EQ(ended, 0);
  EXPECT_GT(glm::length(cam().position() - endPos), 0.01f);  // on its way
  Frames(26);
  EXPECT_EQ(ended, 1);
  ExpectNear(cam().position(), endPos, 1e-4f);
  ExpectSameRotation(cam().rotation(), endRot);
  // She walks on; the camera stays where the finish put it.
  player_->transform().set_position({0, 0, 30});
  Frames(20);
  ExpectNear(cam().position(), endPos, 1e-4f);
  EXPECT_EQ(ended, 1);
}

TEST_F(PlayerCameraTest, IsfollowClearedLeavesTheCameraWhereItWas) {
  Frames(1);
  follow_->Isfollow = false;
  const Vector3 at = cam().position();
  player_->transform().set_position({0, 0, 10});
  Frames(10);
  EXPECT_EQ(cam().position(), at);
}

TEST_F(PlayerCameraTest, WithoutAPlayerTheCameraStaysAndSaysWhy) {
  player_->SetActive(false);  // Find sees active objects only
  Frames(5);
  ExpectNear(cam().position(), {0, 5, -10}, 1e-6f);
  EXPECT_EQ(world_.log().Count(engine::LogLevel::Warning), 1);
}

}  // namespace
}  // namespace cw
