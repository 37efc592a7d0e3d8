// How the renderer gathers draws, on the GPU under a display (Xvfb in CI; skipped without one):
// panels in the world share atlas pages and draw in one call in their own order, however many
// there are and whatever their texts become; a run of quads reads two textures; small meshes of one material merge into one call
// and follow their objects when these move.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestScene.h"
#include "platform/window/Window.h"
#include "support/TestEngine.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {
namespace {

struct Rgb {
  int r, g, b;
};

class RendererBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
#if defined(__SANITIZE_ADDRESS__)
    // The display and GL drivers keep allocations for the life of the process; they are not ours.
    __lsan_disable();
    lsanDisabled_ = true;
#endif
    std::string error;
    window_ = Window::Create(WindowDesc{540, 960, false, false, false, "Charm Walk batch test"}, error);
    if (!window_) GTEST_SKIP() << error;
    renderer_ = Renderer::Create(error);
    ASSERT_TRUE(renderer_) << error;
    window_->SyncScreen();
    GameObject* camGo = GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 1};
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
  // (x, y) in pixels from the bottom left.
  Rgb At(int x, int y) const {
    const int w = window_->drawableWidth(), h = window_->drawableHeight();
    const size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  // Where a world point lands on the screen.
  Rgb AtWorld(Vector3 p) const {
    const Vector3 s = Camera::main()->WorldToScreenPoint(p);
    return At(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  int CountWhite(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Rgb p = At(x, y);
        n += p.r > 230 && p.g > 230 && p.b > 230;
      }
    return n;
  }

  // A panel over a character's head: a coloured plate and a counter on it, outlined.
  Text* Badge(Vector3 where, Vector4 plate, const std::string& text) {
    GameObject* go = GameObject::Create("Badge");
    go->transform().set_position(where);
    go->transform().set_localScale({0.01f, 0.01f, 0.01f});
    go->AddComponent<RectTransform>()->sizeDelta = {160, 80};
    go->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    uitest::MakeImage("Plate", go->transform(), 0, 0, 160, 80)->color = plate;
    RectTransform* rt = uitest::MakeRect("Count", go->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                         {160, 80});
    auto* label = rt->gameObject().AddComponent<Text>();
    label->text = text;
    label->fontSize = 60;
    label->alignment = TextAnchor::MiddleCenter;
    label->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    label->outlineWidth = 3;
    label->outlineColor = {0.3f, 0.05f, 0.2f, 1};
    return label;
  }

  MeshRenderer* Piece(Vector3 where, Vector3 scale, const std::shared_ptr<Material>& material, Vector4 tint) {
    GameObject* go = GameObject::Create("Piece");
    go->transform().set_position(where);
    go->transform().set_localScale(scale);
    // A mesh of its own, as generated scenery has: instancing alone would not join them.
    go->AddComponent<MeshFilter>()->set_sharedMesh(Mesh::CreatePrimitive(PrimitiveType::Cube));
    auto* r = go->AddComponent<MeshRenderer>();
    r->material = material;
    r->tint = tint;
    return r;
  }

  cw::test::TestEngine te_{{.useDataDir = false}};
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::vector<std::uint8_t> pixels_;
  bool lsanDisabled_ = false;
};

TEST_F(RendererBatchTest, PanelsInTheWorldTakeOneCallHoweverManyAndWhateverTheyRead) {
  std::vector<Text*> counters;
  for (int i = 0; i < 2; ++i) counters.push_back(Badge({-1.0f + 2.0f * i, 2, 10}, {0.9f, 0.2f, 0.5f, 1}, "1"));
  Render();
  const int fewCalls = renderer_->stats().drawCalls;
  EXPECT_EQ(fewCalls, 1);
  for (int i = 0; i < 12; ++i)
    counters.push_back(Badge({-3.0f + 2.0f * (i % 4), -2.0f + 1.5f * (i / 4), 12}, {0.2f, 0.5f, 0.9f, 1},
                             std::to_string(i * 7)));
  Render();
  EXPECT_EQ(renderer_->stats().drawCalls, fewCalls);
  const Rgb plate = AtWorld({-1.7f, 2.3f, 10});
  EXPECT_GT(plate.r, 200);
  EXPECT_LT(plate.g, 80);

  // A counter that grows moves to a larger place in the atlas and shows all of it.
  const Vector3 centre = Camera::main()->WorldToScreenPoint({1, 2, 10});
  const int x = static_cast<int>(centre.x), y = static_cast<int>(centre.y);
  const int oneDigit = CountWhite(x - 40, y - 20, x + 40, y + 20);
  EXPECT_GT(oneDigit, 20);
  counters[1]->text = "888";
  Render();
  EXPECT_GT(CountWhite(x - 40, y - 20, x + 40, y + 20), oneDigit * 2);
  EXPECT_EQ(renderer_->stats().drawCalls, fewCalls);
}

TEST_F(RendererBatchTest, OverlappingPanelsInTheWorldKeepTheirOrder) {
  // Same place, the later one drawn over the earlier one, as before they shared a call.
  Badge({0, 0, 10}, {1, 0, 0, 1}, "");
  Badge({0, 0, 10}, {0, 1, 0, 1}, "");
  Render();
  const Rgb p = AtWorld({0.5f, 0.2f, 10});
  EXPECT_LT(p.r, 30);
  EXPECT_GT(p.g, 220);
}

TEST_F(RendererBatchTest, ARunOfQuadsSamplesTwoTexturesEachQuadItsOwn) {
  // Two sheets of their own (mipmapped, so outside the atlas) and plain plates from the atlas: red
  // and plain alternate in one call; blue, a third texture, starts the next.
  const auto sheet = [](Vector4 colour) {
    auto tex = std::make_shared<Texture2D>(8, 8, colour);
    return Sprite::Create(tex);
  };
  const auto red = sheet({1, 0, 0, 1}), blue = sheet({0, 0, 1, 1});
  Canvas* canvas = uitest::MakeCanvas();
  const auto image = [&](float x, float y, const std::shared_ptr<Sprite>& sprite, Vector4 colour) {
    Image* im = uitest::MakeImage("Image", canvas->transform(), x, y, 120, 120);
    im->sprite = sprite;
    im->color = colour;
  };
  image(-200, 300, red, {1, 1, 1, 1});
  image(0, 300, nullptr, {0, 1, 0, 1});
  image(200, 300, red, {1, 1, 1, 1});
  image(-200, 0, nullptr, {1, 1, 0, 1});
  image(0, 0, blue, {1, 1, 1, 1});
  image(200, 0, nullptr, {0, 1, 1, 1});
  Render();
  EXPECT_EQ(renderer_->stats().drawCalls, 2);
  const float s = canvas->scaleFactor();
  const auto at = [&](float x, float y) { return At(static_cast<int>(270 + x * s), static_cast<int>(480 + y * s)); };
  const auto near = [](Rgb p, Rgb want) {
    return std::abs(p.r - want.r) < 8 && std::abs(p.g - want.g) < 8 && std::abs(p.b - want.b) < 8;
  };
  EXPECT_TRUE(near(at(-200, 300), {255, 0, 0}));
  EXPECT_TRUE(near(at(0, 300), {0, 255, 0}));
  EXPECT_TRUE(near(at(200, 300), {255, 0, 0}));
  EXPECT_TRUE(near(at(-200, 0), {255, 255, 0}));
  EXPECT_TRUE(near(at(0, 0), {0, 0, 255}));
  EXPECT_TRUE(near(at(200, 0), {0, 255, 255}));
}

TEST_F(RendererBatchTest, SmallMeshesOfOneMaterialDrawInOneCallWhereTheyStand) {
  auto flat = std::make_shared<Material>(ShaderKind::UnlitColor);
  Piece({-2, 0, 10}, {1, 1, 1}, flat, {1, 0, 0, 1});
  MeshRenderer* middle = Piece({0, 0, 10}, {1, 1, 1}, flat, {0, 1, 0, 1});
  Piece({2, 0, 10}, {-1, 1, 1}, flat, {0, 0, 1, 1});  // mirrored: its own facing, its own call
  Piece({2, 2, 10}, {-1, 1, 1}, flat, {1, 1, 0, 1});
  Render();
  EXPECT_EQ(renderer_->stats().drawCalls, 2);
  EXPECT_EQ(renderer_->stats().mergedBatches, 2);
  const auto near = [](Rgb p, Rgb want) {
    return std::abs(p.r - want.r) < 8 && std::abs(p.g - want.g) < 8 && std::abs(p.b - want.b) < 8;
  };
  EXPECT_TRUE(near(AtWorld({-2, 0, 9.5f}), {255, 0, 0}));
  EXPECT_TRUE(near(AtWorld({0, 0, 9.5f}), {0, 255, 0}));
  EXPECT_TRUE(near(AtWorld({2, 0, 9.5f}), {0, 0, 255}));
  EXPECT_TRUE(near(AtWorld({2, 2, 9.5f}), {255, 255, 0}));

  // One piece moves and one is recoloured: the merged mesh is built again, not drawn as it was.
  middle->transform().set_position({0, -2, 10});
  Render();
  EXPECT_TRUE(near(AtWorld({0, 0, 9.5f}), {0, 0, 0}));
  EXPECT_TRUE(near(AtWorld({0, -2, 9.5f}), {0, 255, 0}));
  middle->tint = {1, 0, 1, 1};
  Render();
  EXPECT_TRUE(near(AtWorld({0, -2, 9.5f}), {255, 0, 255}));
  EXPECT_EQ(renderer_->stats().drawCalls, 2);
}

// A texture seen from afar reads its mipmaps: stripes of red and blue a texel wide blend to purple
// there for a power-of-two size. An odd size filters unevenly (as GL's own mipmaps do), so there
// it is only red, blue or between: a level missing would leave the texture incomplete, and black.
TEST_F(RendererBatchTest, AStripedTextureFarAwayReadsItsMipmaps) {
  struct Case {
    int width, height;
    bool blends;  // to purple
  };
  for (const Case c : {Case{256, 256, true}, Case{255, 129, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    auto tex = std::make_shared<Texture2D>(c.width, c.height);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) tex->SetPixel(x, y, x % 2 ? Vector4{0, 0, 1, 1} : Vector4{1, 0, 0, 1});
    auto material = std::make_shared<Material>(ShaderKind::UnlitTexture);
    material->mainTexture = tex;
    MeshRenderer* piece = Piece({0, 0, 10}, {1, 1, 1}, material, {1, 1, 1, 1});
    Render();
    const Rgb far = AtWorld({0, 0, 9.5f});
    EXPECT_LT(far.g, 24);
    EXPECT_NEAR(far.r + far.b, 255, 24) << far.r << " " << far.b;
    if (c.blends) {
      EXPECT_NEAR(far.r, 128, 24);
      EXPECT_NEAR(far.b, 128, 24);
    }
    GameObject::Destroy(&piece->gameObject());
    Render();
  }
}

}  // namespace
}  // namespace engine
