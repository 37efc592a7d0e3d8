// Image: what a simple and a filled image draw. Filled images are checked by the area they cover
// (it must be the fill amount of the rectangle) and by where the covered part lies.
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/render/Material.h"
#include "platform/render/QuadBatch.h"
#include "platform/ui/CanvasGroup.h"
#include "support/TestEngine.h"
#include "platform/ui/UiTestScene.h"

namespace engine {
namespace {

using uitest::MakeCanvas;
using uitest::MakeImage;
using uitest::SetScreen;

// Area of a quad (two triangles 0-1-2 and 0-2-3) and its centroid weighted by area.
float QuadArea(const UiQuad& q, Vector2* weighted = nullptr) {
  const auto tri = [&](Vector2 a, Vector2 b, Vector2 c) {
    const float area = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    if (weighted) *weighted += (a + b + c) / 3.0f * area;
    return area;
  };
  return tri(q.corners[0], q.corners[1], q.corners[2]) + tri(q.corners[0], q.corners[2], q.corners[3]);
}

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreen(750, 1334);
    canvas_ = MakeCanvas();
    image_ = MakeImage("Img", canvas_->transform(), 0, 0, 200, 100);
  }
  std::vector<UiQuad> Quads() {
    std::vector<UiQuad> out;
    image_->PopulateQuads(out, 1);
    return out;
  }
  float CoveredArea(Vector2* centroid = nullptr) {
    float area = 0;
    Vector2 weighted{0, 0};
    for (const UiQuad& q : Quads()) area += QuadArea(q, &weighted);
    if (centroid && area > 0) *centroid = weighted / area;
    return area;
  }
  cw::test::TestEngine te_{{.packageDir = {}, .useDataDir = false}};
  Canvas* canvas_ = nullptr;
  Image* image_ = nullptr;
};

TEST_F(ImageTest, SimpleImageCoversItsRectangleWithTheSpritesUvs) {
  auto texture = std::make_shared<Texture2D>(64, 32);
  image_->sprite = Sprite::Create(texture, Rect(16, 0, 32, 16));
  image_->color = {1, 0.5f, 0.25f, 0.75f};
  const auto quads = Quads();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].corners[0], Vector2(-100, -50));
  EXPECT_EQ(quads[0].corners[2], Vector2(100, 50));
  EXPECT_EQ(quads[0].uvs[0], Vector2(0.25f, 0));
  EXPECT_EQ(quads[0].uvs[2], Vector2(0.75f, 0.5f));
  EXPECT_EQ(quads[0].color, image_->color);
  EXPECT_EQ(quads[0].texture, texture);
}

TEST_F(ImageTest, HorizontalAndVerticalFillsCutFromTheirOrigin) {
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
    Vector2 min, max;
  } cases[] = {
      {Image::FillMethod::Horizontal, 0, 0.25f, {-100, -50}, {-50, 50}},
      {Image::FillMethod::Horizontal, 1, 0.25f, {50, -50}, {100, 50}},
      {Image::FillMethod::Vertical, 0, 0.5f, {-100, -50}, {100, 0}},
      {Image::FillMethod::Vertical, 1, 0.1f, {-100, 40}, {100, 50}},
  };
  image_->type = Image::Type::Filled;
  image_->sprite = Sprite::Create(std::make_shared<Texture2D>(10, 10));
  for (const Case& c : cases) {
    SCOPED_TRACE("method " + std::to_string(int(c.method)) + " origin " + std::to_string(c.origin));
    image_->fillMethod = c.method;
    image_->fillOrigin = c.origin;
    image_->fillAmount = c.amount;
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].corners[0].x, c.min.x, 1e-3f);
    EXPECT_NEAR(quads[0].corners[0].y, c.min.y, 1e-3f);
    EXPECT_NEAR(quads[0].corners[2].x, c.max.x, 1e-3f);
    EXPECT_NEAR(quads[0].corners[2].y, c.max.y, 1e-3f);
    // The texture is cut with it, not squeezed.
    EXPECT_NEAR(quads[0].uvs[2].x - quads[0].uvs[0].x, (c.max.x - c.min.x) / 200, 1e-4f);
    EXPECT_NEAR(quads[0].uvs[2].y - quads[0].uvs[0].y, (c.max.y - c.min.y) / 100, 1e-4f);
  }
}

TEST_F(ImageTest, RadialFillsGrowWithTheAmountAndCoverItAtEachHalfQuarter) {
  image_->type = Image::Type::Filled;
  struct Method {
    Image::FillMethod method;
    int quarters;  // quarter turns the sweep makes
  } methods[] = {{Image::FillMethod::Radial90, 1}, {Image::FillMethod::Radial180, 2}, {Image::FillMethod::Radial360, 4}};
  for (const Method& m : methods)
    for (int origin = 0; origin < 4; ++origin)
      for (bool clockwise : {true, false}) {
        image_->fillMethod = m.method;
        image_->fillOrigin = origin;
        image_->fillClockwise = clockwise;
        float last = 0;
        for (float amount : {0.05f, 0.125f, 0.2f, 0.25f, 0.3f, 0.5f, 0.62f, 0.75f, 0.8f, 0.99f}) {
          SCOPED_TRACE("method " + std::to_string(int(m.method)) + " origin " + std::to_string(origin) +
                       (clockwise ? " cw " : " ccw ") + std::to_string(amount));
          image_->fillAmount = amount;
          const float area = CoveredArea();
          EXPECT_GT(area, last);
          EXPECT_LT(area, 200 * 100 + 1.0f);
          last = area;
          // Every eighth of a turn meets a corner or an edge's middle of the rectangle, where equal
          // angles cover equal areas.
          const float eighths = amount * 2 * m.quarters;
          if (std::abs(eighths - std::round(eighths)) < 1e-4f) {
            EXPECT_NEAR(area, amount * 200 * 100, 1.0f);
          }
          for (const UiQuad& q : Quads())
            for (const Vector2& c : q.corners) {
              EXPECT_LE(std::abs(c.x), 100.001f);
              EXPECT_LE(std::abs(c.y), 50.001f);
            }
        }
      }
}

TEST_F(ImageTest, RadialSweepStartsAtItsOriginAndTurnsTheRightWay) {
  image_->type = Image::Type::Filled;
  image_->fillMethod = Image::FillMethod::Radial360;
  struct Case {
    int origin;
    bool clockwise;
    Vector2 quadrantSign;  // where the first quarter lies
  } cases[] = {
      {0, true, {-1, -1}},  // from the bottom, clockwise: over to the left
      {0, false, {1, -1}},
      {2, true, {1, 1}},  // from the top, clockwise: over to the right
      {1, true, {1, -1}},  // from the right, clockwise: down
      {3, false, {-1, -1}},
  };
  image_->fillAmount = 0.25f;
  for (const Case& c : cases) {
    SCOPED_TRACE("origin " + std::to_string(c.origin) + (c.clockwise ? " cw" : " ccw"));
    image_->fillOrigin = c.origin;
    image_->fillClockwise = c.clockwise;
    Vector2 centroid{0, 0};
    EXPECT_NEAR(CoveredArea(&centroid), 5000, 1.0f);
    EXPECT_GT(centroid.x * c.quadrantSign.x, 10);
    EXPECT_GT(centroid.y * c.quadrantSign.y, 10);
  }
}

TEST_F(ImageTest, EmptyFillDrawsNothingAndFillIsClamped) {
  image_->type = Image::Type::Filled;
  image_->fillMethod = Image::FillMethod::Horizontal;
  image_->SetFillAmount(-0.5f);
  EXPECT_EQ(image_->fillAmount, 0);
  EXPECT_TRUE(Quads().empty());
  image_->SetFillAmount(3);
  EXPECT_EQ(image_->fillAmount, 1);
  EXPECT_NEAR(CoveredArea(), 20000, 1e-2f);
}

TEST_F(ImageTest, NativeSizeIsTheSpritesPixelSize) {
  image_->sprite = Sprite::Create(std::make_shared<Texture2D>(64, 48), Rect(0, 0, 40, 30));
  image_->rectTransform()->anchorMin = {0, 0};
  image_->rectTransform()->anchorMax = {1, 1};
  image_->SetNativeSize();
  EXPECT_EQ(image_->rectTransform()->size(), Vector2(40, 30));
}

TEST_F(ImageTest, CanvasDrawsInHierarchyOrderInScreenPixelsWithGroupAlpha) {
  SetScreen(375, 667);  // half the reference: canvas units are half pixels
  image_->color = {1, 0, 0, 1};
  Image* child = MakeImage("Child", image_->transform(), 0, 0, 50, 50);
  child->color = {0, 0, 1, 0.8f};
  Image* hidden = MakeImage("Hidden", canvas_->transform(), 0, 0, 10, 10);
  hidden->gameObject().SetActive(false);
  image_->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  te_.Step();
  QuadBatch::RunDrawers(QuadSpace::Screen);
  const auto& cmds = QuadBatch::commands(QuadSpace::Screen);
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].color, Vector4(1, 0, 0, 0.5f));
  EXPECT_NEAR(cmds[1].color.a, 0.4f, 1e-6f);
  // The parent, 200 x 100 units at the centre, is 100 x 50 pixels.
  EXPECT_NEAR(cmds[0].corners[0].x, 187.5f - 50, 1e-3f);
  EXPECT_NEAR(cmds[0].corners[2].y, 333.5f + 25, 1e-3f);
  // A disabled canvas draws nothing.
  canvas_->set_enabled(false);
  QuadBatch::RunDrawers(QuadSpace::Screen);
  EXPECT_TRUE(QuadBatch::commands(QuadSpace::Screen).empty());
}

// A graphic's material rides on each of its quads with the quad's place in the whole graphic, so
// a sweep crosses the nine pieces of a sliced image as one; graphics without one carry none.
TEST_F(ImageTest, AMaterialReachesEveryPieceWithItsPlaceInTheWholeGraphic) {
  auto sprite = Sprite::Create(std::make_shared<Texture2D>(16, 16));
  sprite->border = {4, 4, 4, 4};
  image_->sprite = sprite;
  image_->type = Image::Type::Sliced;
  image_->material = std::make_shared<Material>(ShaderKind::Flowlight);
  MakeImage("Plain", canvas_->transform(), 0, 300, 50, 50);
  te_.Step();
  QuadBatch::RunDrawers(QuadSpace::Screen);
  const auto& cmds = QuadBatch::commands(QuadSpace::Screen);
  ASSERT_EQ(cmds.size(), 10u);
  Vector2 lo{1, 1}, hi{0, 0};
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(cmds[i].material, image_->material);
    for (int k = 0; k < 4; ++k) {
      lo = glm::min(lo, cmds[i].local[k]);
      hi = glm::max(hi, cmds[i].local[k]);
      // Screen x runs with local x over the 200 units of the image, from its left edge (275).
      EXPECT_NEAR(cmds[i].corners[k].x, 275 + 200 * cmds[i].local[k].x, 1e-3f);
    }
  }
  EXPECT_EQ(lo, Vector2(0, 0));
  EXPECT_EQ(hi, Vector2(1, 1));
  EXPECT_NEAR(cmds[1].local[0].x, 4 / 200.0f, 1e-6f);  // a border piece ends 4 units in
  EXPECT_FALSE(cmds[9].material);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(ImageSlicedTest, BordersKeepTheirSizeAndTheMiddleStretches) {
  cw::test::TestEngine te{{.packageDir = {}, .useDataDir = false}};
  Canvas* canvas = uitest::MakeCanvas();
  Image* image = uitest::MakeImage("Panel", canvas->transform(), 0, 0, 300, 100);
  image->type = Image::Type::Sliced;
  image->sprite = Sprite::Create(std::make_shared<Texture2D>(40, 40));
  image->sprite->border = {10, 10, 10, 10};
  std::vector<UiQuad> quads;
  image->PopulateQuads(quads, 1);
  ASSERT_EQ(quads.size(), 9u);
  // The bottom-left corner piece: 10 x 10 units showing the texture's 10 x 10 corner.
  EXPECT_EQ(quads[0].corners[0], Vector2(-150, -50));
  EXPECT_EQ(quads[0].corners[2], Vector2(-140, -40));
  EXPECT_NEAR(quads[0].uvs[2].x, 0.25f, 1e-6f);
  // The middle piece stretches over the rest, from the texture's middle.
  EXPECT_EQ(quads[4].corners[0], Vector2(-140, -40));
  EXPECT_EQ(quads[4].corners[2], Vector2(140, 40));
  EXPECT_NEAR(quads[4].uvs[0].x, 0.25f, 1e-6f);
  EXPECT_NEAR(quads[4].uvs[2].x, 0.75f, 1e-6f);
  // Narrower than its borders: they shrink alike and nothing turns inside out.
  image->rectTransform()->sizeDelta = {10, 100};
  quads.clear();
  image->PopulateQuads(quads, 1);
  for (const UiQuad& q : quads) EXPECT_GE(q.corners[2].x, q.corners[0].x);
  EXPECT_EQ(quads.front().corners[0].x, -5);
  EXPECT_EQ(quads.back().corners[2].x, 5);
}

}  // namespace
}  // namespace engine
