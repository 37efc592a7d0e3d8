// Text and Font: the packaged game font (cut at build time) covers every text of the tables,
// lines break as a reader expects in English and in Chinese, and labels land where their
// alignment puts them.
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/render/QuadBatch.h"
#include "platform/resources/Resources.h"
#include "support/TestEngine.h"
#include "platform/ui/UiTestScene.h"

namespace engine {
namespace {

using uitest::MakeCanvas;
using uitest::MakeRect;
using uitest::SetScreen;

std::u32string Utf32(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = s[i];
    const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

// Pixels with any coverage in a raster.
int CoveredPixels(const Texture2D& t) {
  int n = 0;
  for (size_t i = 3; i < t.pixels().size(); i += 4) n += t.pixels()[i] > 0;
  return n;
}

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreen(750, 1334);
    font_ = Font::Default();
    ASSERT_TRUE(font_) << "the build puts the game font in the package";
  }
  cw::test::TestEngine te_{{.useDataDir = false}};
  std::shared_ptr<Font> font_;
};

TEST_F(TextTest, PackagedFontIsSmallAndHasEveryCharacterOfTheTables) {
  const auto file = std::filesystem::path(CHARMWALK_PACKAGE_DIR) / "Resources" / (std::string(Font::kDefaultPath) + ".otf");
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_LT(std::filesystem::file_size(file), 1024u * 1024u);
  for (const char* table : {"Language.csv", "BasicConfig.csv", "MusicData.csv"}) {
    std::ifstream in(std::filesystem::path(CHARMWALK_SOURCE_DIR) / "assets" / "config" / table);
    std::stringstream ss;
    ss << in.rdbuf();
    for (char32_t cp : Utf32(ss.str())) {
      if (cp < U' ') continue;
      EXPECT_TRUE(font_->HasCharacter(cp)) << table << ": U+" << std::hex << static_cast<unsigned>(cp);
    }
  }
  for (char32_t cp : Utf32("关卡LEVEL 0123456789 ×÷+-%")) EXPECT_TRUE(font_->HasCharacter(cp)) << std::hex << unsigned(cp);
}

TEST_F(TextTest, LinesBreakAtNewlinesBetweenWordsAndBetweenChineseCharacters) {
  const int px = 32;
  EXPECT_EQ(font_->WrapLines(px, "first\nsecond", 0), (std::vector<std::string>{"first", "second"}));
  const float box = static_cast<float>(font_->Width(px, "walk along"));
  EXPECT_EQ(font_->WrapLines(px, "walk along the road", box), (std::vector<std::string>{"walk along", "the road"}));
  // Chinese has no spaces: any character may start a line.
  const std::string zh = "路径长度需要大于";
  const float three = static_cast<float>(font_->Width(px, "路径长"));
  const auto zhLines = font_->WrapLines(px, zh, three);
  EXPECT_EQ(zhLines, (std::vector<std::string>{"路径长", "度需要", "大于"}));
  // A word wider than the box is cut rather than left sticking out.
  const auto cut = font_->WrapLines(px, "Heartthrob", static_cast<float>(font_->Width(px, "Heart")));
  ASSERT_GE(cut.size(), 2u);
  std::string joined;
  for (const auto& l : cut) {
    EXPECT_LE(font_->Width(px, l), font_->Width(px, "Heart"));
    joined += l;
  }
  EXPECT_EQ(joined, "Heartthrob");
  // Mixed: a Latin word beside Chinese breaks next to it.
  for (const auto& l : font_->WrapLines(px, "关卡 LEVEL 12 第3天", three)) EXPECT_LE(font_->Width(px, l), three);
}

TEST_F(TextTest, ChineseTextRastersIntoVisibleGlyphs) {
  const auto raster = font_->Rasterize(40, {"关卡12"}, Font::LineAlignment::Left, 1);
  ASSERT_TRUE(raster.fill);
  EXPECT_EQ(raster.fill->width(), raster.width);
  EXPECT_GT(raster.width, 4 * 20);
  // Each glyph is a solid mark, not an empty box: well over a tenth of the box is ink.
  EXPECT_GT(CoveredPixels(*raster.fill), raster.width * raster.height / 10);
  const auto outlined = font_->Rasterize(40, {"关卡12"}, Font::LineAlignment::Left, 1, 3);
  ASSERT_TRUE(outlined.outline);
  EXPECT_EQ(outlined.width, raster.width + 6);
  EXPECT_GT(CoveredPixels(*outlined.outline), CoveredPixels(*outlined.fill));
}

TEST_F(TextTest, AlignmentPlacesTheLinesInTheRectangle) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Label", canvas->transform(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {600, 300});
  auto* text = rt->gameObject().AddComponent<Text>();
  text->text = "LEVEL 12";
  text->fontSize = 40;
  struct Case {
    TextAnchor anchor;
    int column, row;
  } cases[] = {{TextAnchor::UpperLeft, 0, 0}, {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::LowerRight, 2, 2},
               {TextAnchor::UpperRight, 2, 0}, {TextAnchor::MiddleLeft, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    text->alignment = c.anchor;
    std::vector<UiQuad> quads;
    text->PopulateQuads(quads, 1);
    ASSERT_EQ(quads.size(), 1u);
    const Vector2 lo = quads[0].corners[0], hi = quads[0].corners[2];
    EXPECT_GT(hi.x - lo.x, 100);
    if (c.column == 0) { EXPECT_NEAR(lo.x, -300, 1); }
    if (c.column == 1) { EXPECT_NEAR((lo.x + hi.x) / 2, 0, 1); }
    if (c.column == 2) { EXPECT_NEAR(hi.x, 300, 1); }
    if (c.row == 0) { EXPECT_NEAR(hi.y, 150, 1); }
    if (c.row == 1) { EXPECT_NEAR((lo.y + hi.y) / 2, 0, 1); }
    if (c.row == 2) { EXPECT_NEAR(lo.y, -150, 1); }
  }
}

TEST_F(TextTest, WrappedTextStaysInsideItsWidthAndSharpAtTheScreenScale) {
  SetScreen(1080, 1920);  // scale 1.44 at match 0
  Canvas* canvas = MakeCanvas();
  canvas->matchWidthOrHeight = 0;
  RectTransform* rt = MakeRect("Label", canvas->transform(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100});
  auto* text = rt->gameObject().AddComponent<Text>();
  text->text = "第{0}天 Day {0} 关卡 LEVEL";
  text->fontSize = 30;
  const auto lines = text->Lines(1.44f);
  EXPECT_GE(lines.size(), 2u);
  std::vector<UiQuad> quads;
  text->PopulateQuads(quads, 1.44f);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_LE(quads[0].corners[2].x - quads[0].corners[0].x, 200.5f);
  // Rasterised at the pixel size it shows at: the texture is 1.44 times the quad.
  EXPECT_NEAR(quads[0].texture->width() / (quads[0].corners[2].x - quads[0].corners[0].x), 1.44f, 1e-3f);
  // It is not rasterised again while nothing changes, and is when the text does (into the
  // same texture, which then says it changed).
  const auto first = quads[0].texture;
  const auto firstVersion = first->version();
  const auto firstPixels = first->pixels();
  quads.clear();
  text->PopulateQuads(quads, 1.44f);
  EXPECT_EQ(quads[0].texture, first);
  EXPECT_EQ(quads[0].texture->version(), firstVersion);
  text->text = "LEVEL 13";
  quads.clear();
  text->PopulateQuads(quads, 1.44f);
  EXPECT_NE(quads[0].texture->version(), firstVersion);
  EXPECT_NE(quads[0].texture->pixels(), firstPixels);
  EXPECT_GT(text->preferredWidth(), 50);
}

TEST_F(TextTest, EmptyTextDrawsNothing) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Label", canvas->transform(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100});
  auto* text = rt->gameObject().AddComponent<Text>();
  std::vector<UiQuad> quads;
  for (const char* s : {"", "\n", "  "}) {
    text->text = s;
    text->PopulateQuads(quads, 1);
    EXPECT_TRUE(quads.empty()) << '"' << s << '"';
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(TextInputTest, MalformedAndOversizedTextIsDrawnSafely) {
  cw::test::TestEngine te{{.useDataDir = false}};
  uitest::SetScreen(750, 1334);
  Canvas* canvas = uitest::MakeCanvas();
  RectTransform* rt = uitest::MakeRect("Label", canvas->transform(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {300, 100});
  auto* text = rt->gameObject().AddComponent<Text>();
  std::vector<UiQuad> quads;
  // Cut and stray UTF-8 bytes from a bad table row.
  text->text = std::string("LEVEL \xE5\x85") + "\xFF\xC0 12 \xE5";
  text->PopulateQuads(quads, 1);
  EXPECT_LE(quads.size(), 1u);
  // A huge size on a long line: drawn from a raster a GPU takes, at the size asked for.
  quads.clear();
  text->text = "Heartthrob Heartthrob Heartthrob";
  text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
  text->fontSize = 400;
  text->PopulateQuads(quads, 1);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_LE(quads[0].texture->width(), Font::kMaxRaster);
  EXPECT_GT(quads[0].corners[2].x - quads[0].corners[0].x, 3000);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(TextTest, BestFitShrinksALongLabelIntoItsBoxAndLeavesAShortOneAlone) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Balance", canvas->transform(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {170, 70});
  auto* text = rt->gameObject().AddComponent<Text>();
  text->fontSize = 42;
  text->alignment = TextAnchor::MiddleCenter;
  text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
  text->outlineWidth = 3;
  const auto drawnWidth = [&](float scale) {
    std::vector<UiQuad> quads;
    text->PopulateQuads(quads, scale);
    EXPECT_EQ(quads.size(), 2u);  // outline and fill, the outline the wider
    return quads.empty() ? 0.0f : quads[0].corners[2].x - quads[0].corners[0].x;
  };
  text->text = std::string(24, '8');
  EXPECT_GT(drawnWidth(1), 300);  // without best fit it runs far out of its box
  text->resizeTextForBestFit = true;
  for (float scale : {1.0f, 0.72f, 1.44f}) {
    for (int digits : {1, 3, 9, 24, 30}) {
      text->text = std::string(static_cast<size_t>(digits), '8');
      SCOPED_TRACE(std::to_string(digits) + " digits at scale " + std::to_string(scale));
      const float w = drawnWidth(scale);
      EXPECT_LE(w, 170.5f);
      EXPECT_GT(w, 0);
      // Short numbers keep the size they were laid out at.
      if (digits <= 3) {
        EXPECT_EQ(text->DrawnPixelSize(scale), std::lround(42 * scale));
      }
      // As large as fits: one pixel more would not.
      if (digits >= 9) {
        EXPECT_GT(w + w / static_cast<float>(text->DrawnPixelSize(scale)), 170.0f * 0.97f);
      }
    }
  }
  // Never below the least size: a text too long even for it overflows rather than vanishing.
  text->resizeTextMinSize = 20;
  text->text = std::string(60, '8');
  EXPECT_EQ(text->DrawnPixelSize(1), 20);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A label whose text keeps changing draws into the textures it has: every change must show
// exactly what a label made for that text shows, whatever came before it (longer, shorter,
// wrapped, with an outline or not).
TEST_F(TextTest, ALabelRedrawnInPlaceShowsWhatAFreshLabelShows) {
  Canvas* canvas = MakeCanvas();
  const auto label = [&](const char* name) {
    RectTransform* rt = MakeRect(name, canvas->transform(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {260, 90});
    auto* t = rt->gameObject().AddComponent<Text>();
    t->fontSize = 32;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
  };
  Text* counting = label("Counting");
  struct Step {
    const char* text;
    float outline;
  };
  const Step steps[] = {{"1", 0},          {"12345", 0},       {"7", 0},        {"LEVEL 12", 2}, {"88", 2},
                        {"关卡 12", 0},     {"two words\nwrapped over a narrow box", 0}, {"", 0},
                        {"9", 1},          {"999999999999", 3}, {"0", 0}};
  std::vector<UiQuad> drawn, fresh;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string("\"") + s.text + "\" outline " + std::to_string(s.outline));
    counting->text = s.text;
    counting->outlineWidth = s.outline;
    drawn.clear();
    counting->PopulateQuads(drawn, 1.44f);
    Text* made = label("Fresh");
    made->text = s.text;
    made->outlineWidth = s.outline;
    fresh.clear();
    made->PopulateQuads(fresh, 1.44f);
    ASSERT_EQ(drawn.size(), fresh.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
      ASSERT_TRUE(drawn[i].texture && fresh[i].texture);
      EXPECT_EQ(drawn[i].texture->width(), fresh[i].texture->width());
      EXPECT_EQ(drawn[i].texture->height(), fresh[i].texture->height());
      EXPECT_TRUE(drawn[i].texture->pixels() == fresh[i].texture->pixels()) << "quad " << i;
      for (int k = 0; k < 4; ++k) EXPECT_EQ(drawn[i].corners[k], fresh[i].corners[k]) << "quad " << i << " corner " << k;
    }
    GameObject::Destroy(&made->gameObject());
  }
}

// The raster drawn over an earlier one, straight from the font, against one drawn anew.
TEST_F(TextTest, ARasterDrawnOverAnotherEqualsOneDrawnAnew) {
  Font::Raster reused;
  const std::vector<std::vector<std::string>> texts = {
      {"0"}, {"1000000"}, {"LEVEL", "12"}, {"关卡"}, {"", "x"}, {"Wide line of text", "and", "three"}, {"4"}};
  for (int outline : {0, 3, 0, 1}) {
    for (const auto& lines : texts) {
      SCOPED_TRACE(lines.front() + " outline " + std::to_string(outline));
      font_->RasterizeInto(reused, 30, lines, Font::LineAlignment::Right, 1.1f, outline);
      const Font::Raster anew = font_->Rasterize(30, lines, Font::LineAlignment::Right, 1.1f, outline);
      ASSERT_EQ(reused.width, anew.width);
      ASSERT_EQ(reused.height, anew.height);
      ASSERT_TRUE(reused.fill && anew.fill);
      EXPECT_TRUE(reused.fill->pixels() == anew.fill->pixels());
      ASSERT_EQ(reused.outline != nullptr, anew.outline != nullptr);
      if (anew.outline) EXPECT_TRUE(reused.outline->pixels() == anew.outline->pixels());
    }
  }
  font_->RasterizeInto(reused, 30, {""}, Font::LineAlignment::Left, 1, 2);
  EXPECT_FALSE(reused.fill);
  EXPECT_EQ(reused.width, 0);
}

}  // namespace
}  // namespace engine
