// CameraFollow: a fixed world offset from its target, landed on within the frame.
#include "player/CameraFollow.h"

#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

using engine::GameObject;
using engine::Vector3;

TEST(CameraFollowTest, KeepsItsStartingOffsetFromTheTargetEveryFrame) {
  test::TestEngine world({.packageDir = {}, .useDataDir = false});
  GameObject* target = GameObject::Create("Target");
  target->transform().set_position({1, 0, 2});
  GameObject* cam = GameObject::Create("Cam");
  cam->SetActive(false);  // filled first, as a scene file does
  cam->transform().set_position({1, 6, -8});
  cam->transform().set_localEulerAngles({30, 0, 0});
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->fieldOfView = 50;
  auto* follow = cam->AddComponent<CameraFollow>();
  follow->target = &target->transform();
  cam->SetActive(true);

  EXPECT_TRUE(follow->IsUpdate);
  EXPECT_EQ(follow->smoothSpeed, 0);
  EXPECT_EQ(follow->offset, Vector3(0, 6, -10));
  EXPECT_EQ(follow->initOffset, Vector3(0, 6, -10));
  EXPECT_EQ(follow->camera.Get(), camera);
  EXPECT_EQ(follow->initView, 50);
  EXPECT_EQ(follow->initPos, Vector3(1, 6, -8));
  EXPECT_NEAR(follow->initRotate.x, 30, 1e-3f);

  // The spring's least smoothing time leaves it within a thousandth of a unit of the point.
  for (float z : {5.0f, 9.0f, 30.0f}) {
    target->transform().set_position({-2, 1, z});
    world.engine().Frame(0.02f);
    const Vector3 p = cam->transform().position();
    EXPECT_NEAR(p.x, -2, 1e-3f);
    EXPECT_NEAR(p.y, 7, 1e-3f);
    EXPECT_NEAR(p.z, z - 10, 1e-3f);
  }
  follow->IsUpdate = false;
  target->transform().set_position({0, 0, 100});
  world.engine().Frame(0.02f);
  EXPECT_NEAR(cam->transform().position().z, 20, 1e-3f);  // where the last frame left it
}

}  // namespace
}  // namespace cw
