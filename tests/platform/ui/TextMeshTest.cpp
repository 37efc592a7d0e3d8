// TextMesh: the 3D label's quad is placed by its anchor at its object, in the object's plane or
// turned to the camera, and is drawn in the world pass.
#include "platform/ui/TextMesh.h"

#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/QuadBatch.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

class TextMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    go_ = GameObject::Create("Block");
    go_->transform().set_position({2, 3, 10});
    label_ = go_->AddComponent<TextMesh>();
    label_->text = " ×3";
    label_->fontSize = 64;
    label_->characterSize = 0.1f;
  }
  cw::test::TestEngine te_{{.useDataDir = false}};
  GameObject* go_ = nullptr;
  TextMesh* label_ = nullptr;
};

TEST_F(TextMeshTest, AnchorPutsTheTextBlockAtTheObject) {
  const Vector2 size = label_->LocalSize();
  ASSERT_GT(size.x, 0);
  // A 64 px line at 0.1 / 10 units per pixel is about 0.64 units tall (plus the font's gap).
  EXPECT_NEAR(size.y, 0.64f * 1.4f, 0.3f);
  std::array<Vector3, 4> c;
  label_->anchor = TextAnchor::MiddleCenter;
  ASSERT_TRUE(label_->WorldCorners(c));
  EXPECT_NEAR((c[0].x + c[2].x) / 2, 2, 1e-4f);
  EXPECT_NEAR((c[0].y + c[2].y) / 2, 3, 1e-4f);
  EXPECT_NEAR(c[0].z, 10, 1e-4f);
  label_->anchor = TextAnchor::LowerLeft;
  ASSERT_TRUE(label_->WorldCorners(c));
  EXPECT_NEAR(c[0].x, 2, 1e-4f);
  EXPECT_NEAR(c[0].y, 3, 1e-4f);
  // Read from the front: left to right along +x, bottom to top along +y.
  EXPECT_GT(c[2].x, c[0].x);
  EXPECT_GT(c[1].y, c[0].y);
}

TEST_F(TextMeshTest, TurnedObjectsAndCameraFacingLabels) {
  go_->transform().set_eulerAngles({0, 90, 0});  // now faces along +x
  std::array<Vector3, 4> c;
  ASSERT_TRUE(label_->WorldCorners(c));
  EXPECT_NEAR(c[0].x, c[2].x, 1e-4f);  // the text runs along z
  GameObject* camGo = GameObject::Create("Camera");
  auto* cam = camGo->AddComponent<Camera>();
  cam->isMain = true;
  camGo->transform().set_position({2, 3, 0});  // looking along +z
  label_->faceCamera = true;
  ASSERT_TRUE(label_->WorldCorners(c));
  EXPECT_NEAR(c[0].z, 10, 1e-4f);
  EXPECT_GT(c[2].x, c[0].x);
}

TEST_F(TextMeshTest, DrawsInTheWorldPassWhileEnabled) {
  label_->color = {1, 0.9f, 0.2f, 1};
  te_.Step();
  QuadBatch::RunDrawers(QuadSpace::World);
  ASSERT_EQ(QuadBatch::commands(QuadSpace::World).size(), 1u);
  EXPECT_EQ(QuadBatch::commands(QuadSpace::World)[0].color, label_->color);
  EXPECT_EQ(QuadBatch::commands(QuadSpace::World)[0].texture, label_->texture());
  label_->set_enabled(false);
  QuadBatch::RunDrawers(QuadSpace::World);
  EXPECT_TRUE(QuadBatch::commands(QuadSpace::World).empty());
  label_->set_enabled(true);
  label_->text.clear();
  QuadBatch::RunDrawers(QuadSpace::World);
  EXPECT_TRUE(QuadBatch::commands(QuadSpace::World).empty());
}

}  // namespace
}  // namespace engine
