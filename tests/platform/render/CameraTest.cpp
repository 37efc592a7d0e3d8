// Camera: the left-handed projection (x right, y up, looking along +z), screen points in pixels
// from the bottom left, the inverse mappings, and which camera is the main one.
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  cw::test::TestEngine te_{cw::test::TestEngineOptions{.packageDir = {}, .useDataDir = false}};
  Camera* Make(Vector3 pos, Vector3 euler) {
    auto* go = GameObject::Create("Cam");
    go->transform().set_position(pos);
    go->transform().set_eulerAngles(euler);
    return go->AddComponent<Camera>();
  }
};

TEST_F(CameraTest, PointsAheadRightAndAboveLandWhereAPlayerSeesThem) {
  Camera* cam = Make({0, 0, 0}, {0, 0, 0});
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const Vector3 ahead = cam->WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(ahead.x, w / 2, 1e-3f);
  EXPECT_NEAR(ahead.y, h / 2, 1e-3f);
  EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
  EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, w / 2);
  EXPECT_GT(cam->WorldToScreenPoint({0, 1, 10}).y, h / 2);
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -10}).z, 0);  // behind
  // The top edge of the view is half the field of view up.
  cam->fieldOfView = 60;
  const float top = std::tan(glm::radians(30.0f)) * 10.0f;
  EXPECT_NEAR(cam->WorldToScreenPoint({0, top, 10}).y, h, 0.01f);
}

TEST_F(CameraTest, ATurnedCameraLooksWhereItsTransformPoints) {
  // Turned 90 degrees about y, +z looks along world +x.
  Camera* cam = Make({5, 2, 0}, {0, 90, 0});
  const Vector3 p = cam->WorldToScreenPoint({15, 2, 0});
  EXPECT_NEAR(p.x, Screen::width() / 2.0f, 1e-2f);
  EXPECT_NEAR(p.z, 10.0f, 1e-4f);
  // Its right is world -z.
  EXPECT_GT(cam->WorldToScreenPoint({15, 2, -1}).x, Screen::width() / 2.0f);
}

TEST_F(CameraTest, ScreenAndWorldPointsMapBothWays) {
  for (bool ortho : {false, true}) {
    Camera* cam = Make({1, 7, -9}, {28, 10, 0});
    cam->orthographic = ortho;
    for (Vector3 world : {Vector3(0, 0, 0), Vector3(3, -1, 20), Vector3(-4, 2, 6)}) {
      const Vector3 s = cam->WorldToScreenPoint(world);
      const Vector3 back = cam->ScreenToWorldPoint(s);
      EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f) << "ortho " << ortho;
      const Ray ray = cam->ScreenPointToRay(s);
      const Vector3 toPoint = world - ray.origin;
      EXPECT_NEAR(glm::length(glm::cross(glm::normalize(toPoint), ray.direction)), 0.0f, 1e-4f);
      EXPECT_GT(glm::dot(toPoint, ray.direction), 0);
    }
  }
}

TEST_F(CameraTest, TheMainCameraIsTheMarkedOneElseTheLowestDepth) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* a = Make({}, {});
  Camera* b = Make({}, {});
  a->depth = 2;
  b->depth = 1;
  EXPECT_EQ(Camera::main(), b);
  a->isMain = true;
  EXPECT_EQ(Camera::main(), a);
  a->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), b);
  b->set_enabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace engine
