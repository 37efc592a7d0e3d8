// A world-space canvas (a panel over a character's head): laid out in its own plane at its
// Transform, drawn in the world pass and not over the screen, taking no pointer hits, and moving
// with the object that carries it.
#include <gtest/gtest.h>

#include "platform/object/Transform.h"
#include "platform/render/QuadBatch.h"
#include "platform/ui/EventSystem.h"
#include "support/TestEngine.h"
#include "platform/ui/UiTestScene.h"

namespace engine {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class WorldCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::SetScreen(540, 960);
    character_ = GameObject::Create("Character");
    character_->transform().set_position({2, 0, 10});
    GameObject* go = GameObject::Create("Canvas", &character_->transform());
    go->AddComponent<RectTransform>()->sizeDelta = {200, 100};
    canvas_ = go->AddComponent<Canvas>();
    canvas_->renderMode = Canvas::RenderMode::WorldSpace;
    go->transform().set_localPosition({0, 3.5f, 0});
    go->transform().set_localScale({0.01f, 0.01f, 0.01f});
    // A bar 100 x 20 whose centre sits 50 units right of the canvas centre.
    fill_ = uitest::MakeImage("Fill", go->transform(), 50, 0, 100, 20);
    fill_->color = {1, 0.4f, 0.7f, 1};
  }
  cw::test::TestEngine te_{{.useDataDir = false}};
  GameObject* character_ = nullptr;
  Canvas* canvas_ = nullptr;
  Image* fill_ = nullptr;
};

TEST_F(WorldCanvasTest, DrawsInTheWorldAtItsTransform) {
  te_.Step();
  QuadBatch::RunDrawers(QuadSpace::Screen);
  EXPECT_TRUE(QuadBatch::commands(QuadSpace::Screen).empty());
  QuadBatch::RunDrawers(QuadSpace::World);
  ASSERT_EQ(QuadBatch::commands(QuadSpace::World).size(), 1u);
  const QuadCommand& q = QuadBatch::commands(QuadSpace::World)[0];
  EXPECT_EQ(q.color, fill_->color);
  // Bottom-left and top-right corners: 0..1 world units right of the panel's spot, 0.1 up and down.
  ExpectNear(q.corners[0], {2.0f, 3.4f, 10});
  ExpectNear(q.corners[2], {3.0f, 3.6f, 10});
  // The canvas keeps the place it was given (a screen canvas moves itself to the screen centre).
  ExpectNear(canvas_->transform().position(), {2, 3.5f, 10});
  EXPECT_EQ(canvas_->canvasSize(), Vector2(200, 100));
}

TEST_F(WorldCanvasTest, FollowsAndTurnsWithItsCharacter) {
  character_->transform().set_position({-1, 0, 4});
  canvas_->transform().set_eulerAngles({0, 90, 0});  // turned to face a camera looking along +x
  te_.Step();
  QuadBatch::RunDrawers(QuadSpace::World);
  ASSERT_EQ(QuadBatch::commands(QuadSpace::World).size(), 1u);
  const QuadCommand& q = QuadBatch::commands(QuadSpace::World)[0];
  // The panel's x now runs along world -z.
  ExpectNear(q.corners[0], {-1, 3.4f, 4});
  ExpectNear(q.corners[2], {-1, 3.6f, 3});
}

TEST_F(WorldCanvasTest, TakesNoPointerHits) {
  fill_->raycastTarget = true;
  te_.Step();
  for (Canvas* c : Canvas::RootCanvasesInOrder()) EXPECT_NE(c, canvas_);
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

}  // namespace
}  // namespace engine
