// RectTransform and Canvas: the canvas scale against the reference resolution, rectangles laid out
// by anchors, pivot, anchored position and size delta, and the anchored position staying in step
// with the Transform when either is moved.
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/object/Transform.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <stb_image_write.h>
#include "support/TestEngine.h"
#include "platform/ui/UiTestScene.h"

namespace engine {
namespace {

using uitest::MakeCanvas;
using uitest::MakeRect;
using uitest::SetScreen;

// Corners 0 and 2 are opposite each other, so they fix a rectangle whose sides run along the axes,
// and 1 and 3 are not compared. The checks do not stop the test, so a table-driven caller goes on
// to its next case.
void ExpectCorners(RectTransform& rt, Vector2 min, Vector2 max) {
  const auto c = rt.GetWorldCorners();
  EXPECT_NEAR(c[0].x, min.x, 1e-3f);
  EXPECT_NEAR(c[0].y, min.y, 1e-3f);
  EXPECT_NEAR(c[2].x, max.x, 1e-3f);
  EXPECT_NEAR(c[2].y, max.y, 1e-3f);
}

class RectTransformTest : public ::testing::Test {
 protected:
  // gtest builds the fixture anew for each test, so the engine is up before the body runs and goes
  // down after it.
  cw::test::TestEngine te_{{.packageDir = {}, .useDataDir = false}};
};

// The reference is 750 x 1334. On 1080 x 2340 the width ratio is 1080 / 750 = 1.44 and the height
// ratio 2340 / 1334, about 1.754. Match 0 takes the first, 1 the second, and 0.5 the geometric
// mean, about 1.589 (the plain average would be 1.597).
TEST_F(RectTransformTest, CanvasScaleFollowsTheReferenceResolution) {
  struct Case {
    int w, h;
    float match;
    float scale;
  } cases[] = {
      {750, 1334, 0.5f, 1.0f},
      {540, 960, 0.0f, 0.72f},                                    // width kept
      {1080, 2340, 0.0f, 1.44f},                                  // a tall phone, width kept
      {1080, 2340, 1.0f, 2340.0f / 1334.0f},                      // height kept
      {1080, 2340, 0.5f, std::sqrt(1.44f * 2340.0f / 1334.0f)},   // between, geometrically
  };
  Canvas* canvas = MakeCanvas();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
    SetScreen(c.w, c.h);
    canvas->matchWidthOrHeight = c.match;
    // No frame is stepped between cases, so the scale must follow the new screen size and match as
    // soon as it is read.
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    // Canvas units are pixels divided by the scale: 1080 / 1.44 gives the reference's 750, but
    // with the height kept only about 616 units remain across.
    EXPECT_NEAR(canvas->canvasSize().x, c.w / c.scale, 1e-2f);
    // The canvas covers the screen exactly, in pixels.
    ExpectCorners(*canvas->GetComponent<RectTransform>(), {0, 0}, {float(c.w), float(c.h)});
  }
}

// The screen equals the reference, so one unit is one pixel. For the top-left corner case the
// anchor is (0, 1334) and the offset (20, -30) puts the pivot at (20, 1304); as that pivot is the
// box's own top-left, 200 x 50 reaches right and down to (220, 1254). When the anchors are apart,
// the size delta is added to the distance between them: 750 - 40 = 710 wide for the inset, from 20
// to 730.
TEST_F(RectTransformTest, AnchorsPivotPositionAndSizePlaceTheRectangle) {
  SetScreen(750, 1334);
  Canvas* canvas = MakeCanvas();
  Transform& root = canvas->transform();
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, pos, size;
    Vector2 min, max;
  } cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {325, 617}, {425, 717}},
      {"moved from the centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, -20}, {100, 50}, {335, 622}, {435, 672}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 50}, {20, 1254}, {220, 1304}},
      {"stretched over the parent", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0}, {750, 1334}},
      {"stretched with a 20 inset", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, {20, 20}, {730, 1314}},
      {"bottom strip", {0, 0}, {1, 0}, {.5f, 0}, {0, 10}, {0, 80}, {0, 10}, {750, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Earlier rectangles stay under the canvas, which does no harm because a rectangle is placed
    // against its parent and not its siblings.
    RectTransform* rt = MakeRect(c.what, root, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
    ExpectCorners(*rt, c.min, c.max);
  }
}

TEST_F(RectTransformTest, NestedRectanglesAndScaledCanvasMapToScreenPixels) {
  SetScreen(540, 960);  // scale 0.72 at match 0
  Canvas* canvas = MakeCanvas();
  // Width alone gives exactly 540 / 750 = 0.72. At match 0.5 the height ratio, about 0.7196, would
  // pull the 36 px inset off by roughly 0.009, more than ExpectCorners allows.
  canvas->matchWidthOrHeight = 0;
  RectTransform* panel = MakeRect("Panel", canvas->transform(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-100, -100});
  // Anchor and pivot are both the bottom-right, so the box grows left and up from the panel's
  // corner at (504, 36). Its 100 units are 72 px, which gives 432 to 504 across and 36 to 108 up.
  RectTransform* corner = MakeRect("Corner", panel->transform(), {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 100});
  // The panel is inset 50 canvas units (36 px); the corner box sits in its bottom-right corner.
  ExpectCorners(*corner, {540 - 36 - 72, 36}, {540 - 36, 36 + 72});
}

TEST_F(RectTransformTest, MovingTheTransformCarriesTheAnchoredPosition) {
  SetScreen(750, 1334);
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Top", canvas->transform(), {.5f, 1}, {.5f, 1}, {.5f, 1}, {0, -30}, {100, 40});
  te_.Step();  // a frame lays the canvas out
  // Local position is measured from the canvas centre, so the top edge lies at 1334 / 2 = 667 and
  // the pivot 30 below it.
  EXPECT_NEAR(rt->transform().localPosition().y, 667 - 30, 1e-3f);
  // A script (or a transform tween) moves it down 80 units.
  Vector3 p = rt->transform().localPosition();
  // Only the transform is written here. The getter has to take the move in and report -30 - 80 =
  // -110, or the next layout would put the box back where it was.
  rt->transform().set_localPosition(p - Vector3(0, 80, 0));
  EXPECT_NEAR(rt->GetAnchoredPosition().y, -110, 1e-3f);
  // The screen grows taller: the box stays 110 below the top edge.
  SetScreen(750, 1600);
  // With the width unchanged, match 0 keeps the scale at 1, so the 110 units below the edge can be
  // checked as 110 pixels.
  canvas->matchWidthOrHeight = 0;
  ExpectCorners(*rt, {325, 1600 - 110 - 40}, {425, 1600 - 110});
}

// The last write decides. If the move from (15, 25) to zero were still added after the anchored
// position was set, the corners would land on (-15, -25) and (735, 1309).
TEST_F(RectTransformTest, AnchoredPositionWrittenAfterTheTransformWins) {
  SetScreen(750, 1334);
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Panel", canvas->transform(), {0, 0}, {1, 1}, {.5f, .5f}, {15, 25}, {-10, -10});
  rt->GetAnchoredPosition();
  // As a freshly loaded panel is placed: local position zero, then anchored position zero.
  rt->transform().set_localPosition({0, 0, 0});
  // This write has to come after the one to the local position, since that order is what the test
  // is about.
  rt->anchoredPosition = {0, 0};
  rt->sizeDelta = {0, 0};
  ExpectCorners(*rt, {0, 0}, {750, 1334});
}

TEST(RectTransformTemplateTest, InterfaceFieldsLoadFromTemplatesAndSurviveCopies) {
  cw::test::TestPackage pkg;
  // Enums are stored as numbers: type 3, fillMethod 0 and alignment 4 must load as Filled,
  // Horizontal and MiddleCenter, so renumbering an enum would change what existing templates mean.
  pkg.AddTemplate("UI/Prefab/Box", R"({"object": {"name": "Box", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                           "anchoredPosition": [0, 12], "sizeDelta": [-20, 64]}},
      {"type": "Image", "fields": {"color": [1, 0, 0, 0.5], "type": 3, "fillMethod": 0, "fillAmount": 0.25,
                                   "raycastTarget": false}}],
      "children": [{"name": "Label", "components": [{"type": "RectTransform"},
         {"type": "Text", "fields": {"text": "Day 3", "fontSize": 40, "alignment": 4}}]}]}})");
  // Declared after the package, the engine is destroyed before it, so the package outlives its
  // user.
  cw::test::TestEngine te{{.packageDir = pkg.path(), .useDataDir = false}};
  SetScreen(750, 1334);
  auto prefab = Resources::Load<Prefab>("UI/Prefab/Box");
  ASSERT_TRUE(prefab);
  Canvas* canvas = MakeCanvas();
  GameObject* first = GameObject::Instantiate(*prefab, &canvas->transform());
  ASSERT_TRUE(first);
  // Copied from the live instance and not from the prefab, so fields must survive both ways of
  // instantiating.
  GameObject* copy = GameObject::Instantiate(*first, &canvas->transform());
  for (GameObject* box : {first, copy}) {
    auto* rt = box->GetComponent<RectTransform>();
    ASSERT_TRUE(rt);
    // The width is 750 - 20 = 730 about the centre at 375, so 10 to 740. The pivot sits on the
    // bottom edge, 12 up, and the height of 64 ends at 76.
    ExpectCorners(*rt, {10, 12}, {740, 76});
    auto* image = box->GetComponent<Image>();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->type, Image::Type::Filled);
    EXPECT_EQ(image->fillMethod, Image::FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
    EXPECT_FALSE(image->raycastTarget);
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
    auto* label = box->transform().Find("Label")->GetComponent<Text>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, "Day 3");
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(RectTransformUtilityTest, ScreenPointsMapOntoTheRectanglesPlane) {
  cw::test::TestEngine te{{.packageDir = {}, .useDataDir = false}};
  uitest::SetScreen(750, 1334);
  Canvas* canvas = uitest::MakeCanvas();
  RectTransform* tip = uitest::MakeRect("Tip", canvas->transform(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  Vector3 world;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(*tip, {100, 200}, nullptr, world));
  EXPECT_NEAR(world.x, 100, 1e-3f);
  EXPECT_NEAR(world.y, 200, 1e-3f);
  Vector2 local;
  // Local points are measured from the pivot, here the screen's centre at (375, 667), while the
  // world point above equals the screen pixel.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*tip, {375 + 50, 667 - 20}, nullptr, local));
  EXPECT_NEAR(local.x, 50, 1e-3f);
  EXPECT_NEAR(local.y, -20, 1e-3f);
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*tip, {10, 10}));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*tip, {-10, 10}));
  // Turned edge-on to the screen it cannot be hit or mapped.
  tip->transform().set_localEulerAngles({0, 90, 0});
  EXPECT_FALSE(RectTransformUtility::ScreenPointToWorldPointInRectangle(*tip, {100, 200}, nullptr, world));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*tip, {375, 667}));
  // Scaled to nothing (a tip popping from scale 0) it maps nothing rather than infinities.
  tip->transform().set_localEulerAngles({0, 0, 0});
  // The rotation has been undone first, so the refusal below comes from the scale alone.
  tip->transform().set_localScale({0, 0, 0});
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*tip, {375, 667}));
}

TEST(SpriteTest, APngLoadsAsASpriteByResourcePath) {
  cw::test::TestPackage pkg;
  auto texture = std::make_shared<Texture2D>(6, 4, Vector4{1, 0, 0, 1});
  std::string error;
  const std::string file = (pkg.path() / "Resources/UI/Atlas/icon_sound.png").string();
  // stb opens the file for writing but does not create folders, so they must exist first.
  std::filesystem::create_directories(pkg.path() / "Resources/UI/Atlas");
  ASSERT_EQ(stbi_write_png(file.c_str(), 6, 4, 4, texture->pixels().data(), 6 * 4), 1);
  cw::test::TestEngine te{{.packageDir = pkg.path(), .useDataDir = false}};
  // The path is relative to Resources and has no extension; its last part becomes the sprite's
  // name.
  auto sprite = Resources::Load<Sprite>("UI/Atlas/icon_sound");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->name(), "icon_sound");
  EXPECT_EQ(sprite->rect, Rect(0, 0, 6, 4));
  ASSERT_TRUE(sprite->texture);
  EXPECT_EQ(sprite->texture->GetPixel(2, 2), Vector4(1, 0, 0, 1));
  // The sprite is still held here, and a second load must return that same object and not a second
  // copy.
  EXPECT_EQ(Resources::Load<Sprite>("UI/Atlas/icon_sound"), sprite);
  EXPECT_FALSE(Resources::Load<Sprite>("UI/Atlas/missing"));
}

// All four PNGs are good and alike, so a null sprite can only come from the settings file beside
// it. Bad settings refuse the sprite outright instead of loading it with default values.
TEST(SpriteTest, SettingsBesideThePngGiveTheBorderAndBadOnesRefuseIt) {
  cw::test::TestPackage pkg;
  auto texture = std::make_shared<Texture2D>(8, 8);
  std::filesystem::create_directories(pkg.path() / "Resources/UI");
  for (const char* name : {"panel", "broken", "folder", "deep"})
    ASSERT_EQ(stbi_write_png((pkg.path() / "Resources/UI" / (std::string(name) + ".png")).c_str(), 8, 8, 4,
                             texture->pixels().data(), 8 * 4), 1);
  pkg.AddFile("Resources/UI/panel.sprite", R"({"border": [3, 2, 3, 2], "pixelsPerUnit": 200})");
  pkg.AddFile("Resources/UI/broken.sprite", R"({"border": [3, 2, 3]})");
  // A directory with the name of a settings file exists but cannot be read as one, so it must be
  // reported and not taken for absent settings.
  std::filesystem::create_directory(pkg.path() / "Resources/UI/folder.sprite");
  // The brackets balance, so this is valid JSON and only its depth, far beyond 256 levels, can be
  // the reason for refusal.
  pkg.AddFile("Resources/UI/deep.sprite", R"({"border": )" + std::string(3000, '[') + std::string(3000, ']') + "}");
  cw::test::TestEngine te{{.packageDir = pkg.path(), .useDataDir = false}};
  auto panel = Resources::Load<Sprite>("UI/panel");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->border, Vector4(3, 2, 3, 2));
  EXPECT_EQ(panel->pixelsPerUnit, 200);
  EXPECT_FALSE(Resources::Load<Sprite>("UI/broken"));
  EXPECT_TRUE(te.log().HasFragment(LogLevel::Error, "broken.sprite: border: expected an array of 4 numbers"));
  EXPECT_FALSE(Resources::Load<Sprite>("UI/folder"));
  EXPECT_TRUE(te.log().HasFragment(LogLevel::Error, "folder.sprite: a folder, not a file"));
  EXPECT_FALSE(Resources::Load<Sprite>("UI/deep"));
  EXPECT_TRUE(te.log().HasFragment(LogLevel::Error, "deep.sprite: nested deeper than 256 levels"));
}

}  // namespace
}  // namespace engine
