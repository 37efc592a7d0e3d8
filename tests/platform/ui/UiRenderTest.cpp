// The interface on the GPU, under a display (Xvfb in CI; skipped without one): a panel with
// Chinese and English text, a half-filled radial image and a 3D label, and the Flowlight sweep over
// a sliced button, checked by the pixels of the frame. The frames are also written to the build
// folder (ui-render.png, ui-flowlight.png) to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "platform/window/Window.h"
#include "support/TestEngine.h"
#include "platform/ui/UiTestScene.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {
namespace {

using uitest::MakeCanvas;
using uitest::MakeImage;
using uitest::MakeRect;

struct Rgb {
  int r, g, b;
};

class UiRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
#if defined(__SANITIZE_ADDRESS__)
    // The display and GL drivers keep allocations for the life of the process; they are not ours.
    // The interface code drawn here is leak-checked by the headless tests.
    __lsan_disable();
    lsanDisabled_ = true;
#endif
    std::string error;
    window_ = Window::Create(WindowDesc{540, 960, false, false, false, "Charm Walk UI test"}, error);
    if (!window_) GTEST_SKIP() << error;
    renderer_ = Renderer::Create(error);
    ASSERT_TRUE(renderer_) << error;
    window_->SyncScreen();
  }
  void TearDown() override {
    renderer_.reset();
    window_.reset();
#if defined(__SANITIZE_ADDRESS__)
    if (lsanDisabled_) __lsan_enable();
#endif
  }
  void Render() {
    te_.Step();
    renderer_->Render(window_->drawableWidth(), window_->drawableHeight());
    pixels_ = Renderer::ReadPixels(window_->drawableWidth(), window_->drawableHeight());
  }
  // (x, y) in pixels from the bottom left, as the interface places things.
  Rgb At(int x, int y) const {
    const int w = window_->drawableWidth(), h = window_->drawableHeight();
    const size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  // Pixels in a box close to a colour.
  int CountNear(int x0, int y0, int x1, int y1, Rgb c, int tol = 40) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Rgb p = At(x, y);
        n += std::abs(p.r - c.r) < tol && std::abs(p.g - c.g) < tol && std::abs(p.b - c.b) < tol;
      }
    return n;
  }

  cw::test::TestEngine te_{{.useDataDir = false}};
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::vector<std::uint8_t> pixels_;
  bool lsanDisabled_ = false;
};

TEST_F(UiRenderTest, ChineseTextPanelsFillsAndLabelsReachTheScreen) {
  GameObject* camGo = GameObject::Create("Camera");
  auto* cam = camGo->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = {0.55f, 0.78f, 0.98f, 1};
  GameObject* block = GameObject::Create("Block");
  block->transform().set_position({0, -3.5f, 8});
  auto* label = block->AddComponent<TextMesh>();
  label->text = " ×3";
  label->characterSize = 0.25f;
  label->color = {1, 0.85f, 0.1f, 1};

  Canvas* canvas = MakeCanvas();  // 540 x 960: scale 0.72 by width... and height, at match 0.5
  Image* panel = MakeImage("Panel", canvas->transform(), 0, 200, 640, 360);
  panel->color = {0.85f, 0.35f, 0.5f, 0.95f};
  RectTransform* rt = MakeRect("Title", panel->transform(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40});
  auto* title = rt->gameObject().AddComponent<Text>();
  title->text = "关卡 12\n第3天 · LEVEL 12";
  title->fontSize = 64;
  title->alignment = TextAnchor::MiddleCenter;
  title->outlineWidth = 2;
  title->outlineColor = {0.35f, 0.05f, 0.2f, 1};
  // A round sprite made here: a white disc, soft at the rim.
  auto disc = std::make_shared<Texture2D>(64, 64, Vector4{1, 1, 1, 0});
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float d = glm::length(Vector2(x + 0.5f, y + 0.5f) - Vector2(32, 32));
      disc->SetPixel(x, y, {1, 1, 1, std::clamp(32.0f - d, 0.0f, 1.0f)});
    }
  Image* ring = MakeImage("Ring", canvas->transform(), 0, -150, 200, 200);
  ring->sprite = Sprite::Create(disc);
  ring->color = {1, 1, 1, 1};
  ring->type = Image::Type::Filled;
  ring->fillMethod = Image::FillMethod::Radial360;
  ring->fillAmount = 0.5f;

  Render();
  std::string error;
  const std::string shot = std::string(CHARMWALK_BIN_DIR) + "/ui-render.png";
  EXPECT_TRUE(Renderer::SaveScreenshot(shot, window_->drawableWidth(), window_->drawableHeight(), error)) << error;

  // Where the canvas put the panel and the ring, in pixels.
  const float s = canvas->scaleFactor();
  const int cx = 270, panelY = static_cast<int>(480 + 200 * s);
  const int halfW = static_cast<int>(320 * s), halfH = static_cast<int>(180 * s);
  const Rgb rose{217, 89, 128};
  // The panel's edge is rose, its middle carries white letters with their dark outline.
  EXPECT_GT(CountNear(cx - halfW + 2, panelY - halfH + 2, cx - halfW + 12, panelY + halfH - 2, rose), 1000);
  const int white = CountNear(cx - halfW, panelY - halfH, cx + halfW, panelY + halfH, {255, 255, 255}, 30);
  const int outline = CountNear(cx - halfW, panelY - halfH, cx + halfW, panelY + halfH, {89, 13, 51}, 40);
  EXPECT_GT(white, 2000) << "the letters";
  EXPECT_GT(outline, 300) << "their outline";
  EXPECT_GT(CountNear(cx - halfW, panelY - halfH, cx + halfW, panelY + halfH, rose), white) << "letters, not a block";
  // The ring, half full from the bottom clockwise: its left half is white, its right half sky.
  const int ringY = static_cast<int>(480 - 150 * s), r = static_cast<int>(100 * s);
  EXPECT_GT(CountNear(cx - r + 4, ringY - r + 4, cx - 4, ringY + r - 4, {255, 255, 255}, 10), r * r);
  EXPECT_EQ(CountNear(cx + 4, ringY - r + 4, cx + r - 4, ringY + r - 4, {255, 255, 255}, 10), 0);
  // The yellow 3D label, below the centre of the view.
  EXPECT_GT(CountNear(0, 0, 540, 480, {255, 217, 26}, 50), 200);
}

// The sweep's band lies where "_XOffset" puts it across the whole graphic (the nine pieces of a
// sliced image as one), leans like "/", and is gone at both ends of its run; a graphic without
// the material beside it stays plain.
TEST_F(UiRenderTest, TheFlowlightBandMovesAcrossTheGraphicWithXOffset) {
  GameObject* camGo = GameObject::Create("Camera");
  auto* cam = camGo->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = {0, 0, 0, 1};
  auto flow = Resources::Load<Material>("Flowlight");
  ASSERT_TRUE(flow);
  ASSERT_EQ(flow->shader, ShaderKind::Flowlight);

  Canvas* canvas = MakeCanvas();
  auto tex = std::make_shared<Texture2D>(16, 16, Vector4{0.3f, 0.45f, 0.35f, 1});
  Image* button = MakeImage("Button", canvas->transform(), 0, 150, 600, 200);
  button->sprite = Sprite::Create(tex);
  button->sprite->border = {4, 4, 4, 4};
  button->type = Image::Type::Sliced;
  button->material = flow;
  Image* plain = MakeImage("Plain", canvas->transform(), 0, -200, 600, 200);
  plain->sprite = button->sprite;

  const float s = canvas->scaleFactor();
  const int left = static_cast<int>(270 - 300 * s), width = static_cast<int>(600 * s);
  const int midY = static_cast<int>(480 + 150 * s), halfH = static_cast<int>(100 * s);
  const int plainY = static_cast<int>(480 - 200 * s);
  // The middle of the light along a row of the button (its brightness above the plain fill, which
  // may clip at white), as a fraction of the width; -1 when nothing there is lit.
  const auto peak = [&](int y) {
    double sum = 0, weighted = 0;
    for (int x = left + 1; x < left + width - 1; ++x) {
      const Rgb p = At(x, y);
      const int light = std::max(0, p.r + p.g + p.b - (77 + 115 + 89) - 12);
      sum += light;
      weighted += static_cast<double>(light) * (x - left);
    }
    return sum < 200 ? -1.0f : static_cast<float>(weighted / sum / width);
  };
  struct Case {
    float offset;
    float expected;  // the band's centre at mid-height, -1: off the graphic
  };
  for (const Case& c : {Case{0, -1}, Case{0.3f, 0.158f}, Case{0.54f, 0.5f}, Case{0.81f, 0.885f}, Case{1.08f, -1}}) {
    SCOPED_TRACE("_XOffset " + std::to_string(c.offset));
    flow->SetFloat("_XOffset", c.offset);
    Render();
    if (c.offset == 0.54f) {
      std::string error;
      const std::string shot = std::string(CHARMWALK_BIN_DIR) + "/ui-flowlight.png";
      EXPECT_TRUE(Renderer::SaveScreenshot(shot, window_->drawableWidth(), window_->drawableHeight(), error)) << error;
    }
    if (c.expected < 0) {
      EXPECT_EQ(peak(midY), -1.0f);
    } else {
      EXPECT_NEAR(peak(midY), c.expected, 0.02f);
      EXPECT_GT(peak(midY + halfH * 3 / 4), peak(midY - halfH * 3 / 4) + 0.05f) << "leaning like /";
      const Rgb centre = At(left + static_cast<int>(c.expected * width), midY);
      EXPECT_GT(centre.r, 200);  // bright: the fill's 77 plus most of the light
    }
    // The plain image is its fill everywhere.
    EXPECT_EQ(CountNear(left + 2, plainY - halfH + 2, left + width - 2, plainY + halfH - 2, {77, 115, 89}, 6),
              (width - 4) * (2 * halfH - 4));
  }
}

// A panel made of the package's atlas sprites, as the game's panels are: the sliced panel keeps its
// rounded corners and outline at any size, and everything from one atlas draws in one call (the
// swept button, with its own material, in a second). Written to ui-atlas-panel.png to look at.
TEST_F(UiRenderTest, APanelOfAtlasSpritesDrawsInOneBatchWithItsCornersKept) {
  GameObject* camGo = GameObject::Create("Camera");
  auto* cam = camGo->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = {0.55f, 0.78f, 0.98f, 1};
  Canvas* canvas = MakeCanvas();
  const auto sprite = [](const std::string& name) {
    auto s = Resources::Load<Sprite>("UI/Atlas/Common/" + name);
    EXPECT_TRUE(s) << name;
    return s;
  };
  const auto place = [&](const std::string& name, float x, float y, float w, float h, bool sliced) {
    Image* image = MakeImage(name, canvas->transform(), x, y, w, h);
    image->sprite = sprite(name);
    if (sliced) image->type = Image::Type::Sliced;
    return image;
  };
  place("panel_bg", 0, 0, 600, 700, true);
  place("panel_ribbon", 0, 330, 560, 120, true);
  place("coin", -150, 120, 96, 96, false);
  place("star", 0, 130, 96, 96, false);
  place("logo_heart", 150, 120, 110, 103, false);
  const char* icons[] = {"icon_sound", "icon_nosound", "icon_shock", "icon_noshock", "icon_set"};
  for (int i = 0; i < 5; ++i) place(icons[i], -220 + 110.0f * i, -20, 96, 96, false);
  place("bar_bg", 0, -130, 480, 52, true);
  place("bar_fill", -78, -130, 310, 34, true);
  Image* button = place("btn_green", 0, -250, 360, 130, true);
  button->material = Resources::Load<Material>("Flowlight");
  ASSERT_TRUE(button->material);
  button->material->SetFloat("_XOffset", 0.4f);

  Render();
  std::string error;
  const std::string shot = std::string(CHARMWALK_BIN_DIR) + "/ui-atlas-panel.png";
  EXPECT_TRUE(Renderer::SaveScreenshot(shot, window_->drawableWidth(), window_->drawableHeight(), error)) << error;
  EXPECT_EQ(renderer_->stats().drawCalls, 2);

  const float s = canvas->scaleFactor();
  const int cx = 270, cy = 480;
  const int halfW = static_cast<int>(300 * s), halfH = static_cast<int>(350 * s);
  // Rounded: the rectangle's very corner shows the sky; the fill near the middle is white-pink.
  const Rgb corner = At(cx - halfW + 2, cy + halfH - 2);
  EXPECT_LT(std::abs(corner.r - 140) + std::abs(corner.g - 199) + std::abs(corner.b - 250), 30);
  const Rgb middle = At(cx - static_cast<int>(220 * s), cy + static_cast<int>(220 * s));
  EXPECT_GT(middle.r, 240);
  EXPECT_GT(middle.b, 235);
  // The outline keeps its drawn width when the panel is stretched: a plum band a few pixels wide
  // at the left edge, half-way up.
  const int plum = CountNear(cx - halfW, cy - 2, cx - halfW + static_cast<int>(30 * s), cy + 2, {91, 43, 78}, 30);
  EXPECT_GE(plum, 4 * 3);
  EXPECT_LE(plum, 4 * 9);
}

}  // namespace
}  // namespace engine
