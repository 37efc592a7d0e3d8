/*
 * Checks that sprites described by a JSON .atlas file load by path as if each were a file of its
 * own, while sharing the texture of one page. Each test writes a page and its atlas into a test
 * package, starts an engine on that package and then loads through Resources. Together they cover
 * single loads, listing a folder, and refusing malformed atlases with a log line. The package is
 * filled before the engine starts and is declared first, so it outlives the engine.
 */
#include "platform/ui/SpriteAtlas.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "platform/resources/Resources.h"
#include "platform/ui/Sprite.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

// A 16x8 page: the left half red, the right half blue.
void WritePage(const std::filesystem::path& file) {
  Texture2D page(16, 8, {1, 0, 0, 1});
  // The colours split left from right only, so a sampled texel tells which sprite's half it came
  // from whichever way up the rows are.
  for (int y = 0; y < 8; ++y)
    for (int x = 8; x < 16; ++x) page.SetPixel(x, y, {0, 0, 1, 1});
  std::filesystem::create_directories(file.parent_path());
  // A failed write ends this helper but not the calling test, which is marked failed and runs on.
  ASSERT_EQ(stbi_write_png(file.string().c_str(), 16, 8, 4, page.pixels().data(), 16 * 4), 1);
}

// Rects are x, y, width, height from the page's top-left. Red covers file rows 2 to 7 of 8, so its
// bottom is 8 - (2 + 6) = 0 once counted from below. Blue leaves out pivot and border so that the
// defaults are used.
constexpr const char* kAtlas = R"({"image": "Common.png", "size": [16, 8], "sprites": [
  {"name": "red", "rect": [0, 2, 8, 6], "pivot": [0.5, 0], "border": [2, 1, 2, 3]},
  {"name": "blue", "rect": [8, 0, 8, 8]}]})";

TEST(SpriteAtlasTest, SpritesLoadByPathUnderTheAtlasAndShareItsPage) {
  cw::test::TestPackage pkg;
  WritePage(pkg.path() / "Resources/UI/Atlas/Common.png");
  pkg.AddFile("Resources/UI/Atlas/Common.atlas", kAtlas);
  cw::test::TestEngine te{{.packageDir = pkg.path(), .useDataDir = false}};

  auto red = Resources::Load<Sprite>("UI/Atlas/Common/red");
  auto blue = Resources::Load<Sprite>("UI/Atlas/Common/blue");
  ASSERT_TRUE(red && blue);
  EXPECT_EQ(red->name(), "red");
  EXPECT_EQ(red->resourcePath(), "UI/Atlas/Common/red");
  EXPECT_EQ(red->texture, blue->texture);  // one texture: one draw batch
  // 6 rows from row 2 of the file (top-down) are rows 0..5 counted from the bottom.
  EXPECT_EQ(red->rect, Rect(0, 0, 8, 6));
  EXPECT_EQ(red->pivot, Vector2(0.5f, 0));
  EXPECT_EQ(red->border, Vector4(2, 1, 2, 3));
  EXPECT_EQ(blue->pivot, Vector2(0.5f, 0.5f));
  const Vector4 uv = blue->uvRect();
  // Blue starts at u = 8 / 16 = 0.5, so this reads column 9, one texel inside the blue half and
  // clear of the boundary.
  EXPECT_EQ(red->texture->GetPixel(static_cast<int>(uv.x * 16) + 1, 1), Vector4(0, 0, 1, 1));
  EXPECT_EQ(Resources::Load<Sprite>("UI/Atlas/Common/red"), red);
  EXPECT_EQ(Resources::Load("UI/Atlas/Common/blue"), blue);  // untyped finds the entry too
  EXPECT_FALSE(Resources::Load<Sprite>("UI/Atlas/Common/green"));
  EXPECT_FALSE(Resources::Load<Sprite>("UI/Atlas/Other/red"));

  // A sprite held alone keeps its atlas: a sprite loaded later still shares the page.
  auto texture = blue->texture;
  red.reset();
  blue.reset();
  // This is the only sprite still held when unused assets are unloaded; it has to keep the atlas
  // alive, or blue could come back on a second copy of the page.
  auto kept = Resources::Load<Sprite>("UI/Atlas/Common/red");
  Resources::UnloadUnusedAssets();
  EXPECT_EQ(Resources::Load<Sprite>("UI/Atlas/Common/blue")->texture, kept->texture);
}

TEST(SpriteAtlasTest, LoadAllListsAtlasEntriesAndLooseSpritesInPathOrderButNotThePage) {
  cw::test::TestPackage pkg;
  WritePage(pkg.path() / "Resources/UI/Atlas/Common.png");
  pkg.AddFile("Resources/UI/Atlas/Common.atlas", kAtlas);
  WritePage(pkg.path() / "Resources/UI/Atlas/loose.png");
  WritePage(pkg.path() / "Resources/UI/Sprites.png");
  pkg.AddFile("Resources/UI/Sprites.atlas", R"({"image": "Sprites.png", "sprites": [{"name": "red", "rect": [0, 0, 4, 4]}]})");
  WritePage(pkg.path() / "Resources/Other/outside.png");
  cw::test::TestEngine te{{.packageDir = pkg.path(), .useDataDir = false}};

  std::vector<std::string> paths;
  for (const auto& sprite : Resources::LoadAll<Sprite>("UI")) paths.push_back(sprite->resourcePath());
  // Order is by path and not by place in the atlas, so blue precedes red. Capitals sort before
  // small letters, which puts Common ahead of loose. The two page PNGs are absent, as is the
  // sprite outside UI.
  EXPECT_EQ(paths, (std::vector<std::string>{"UI/Atlas/Common/blue", "UI/Atlas/Common/red", "UI/Atlas/loose", "UI/Sprites/red"}));
  // An atlas path works like a folder that holds its entries.
  EXPECT_EQ(Resources::LoadAll<Sprite>("UI/Atlas/Common").size(), 2u);
}

// A bad atlas is refused with its file and what is wrong; the sprites of good atlases still load.
TEST(SpriteAtlasTest, AMalformedAtlasIsRefusedWithAClearLogLine) {
  struct Case {
    const char* json;
    const char* fragment;
  };
  // Each fragment gives the file, then the place in the JSON counted from 0, then the reason. The
  // rect at x 10 with width 8 ends at 18 on a page 16 wide, and borders of 3 + 3 do not fit a
  // sprite 4 wide.
  const Case cases[] = {
      {R"({"image": "Common.png", "sprites": [)", "Bad.atlas: not valid JSON"},
      {R"([1, 2])", "Bad.atlas: expected a JSON object"},
      {R"({"sprites": []})", "Bad.atlas: image: expected the page's file name"},
      {R"({"image": "../Common.png", "sprites": []})", "Bad.atlas: image: expected a file name beside the atlas"},
      {R"({"image": "Missing.png", "sprites": []})", "Bad.atlas: image \"Missing.png\": "},
      {R"({"image": "Common.png"})", "Bad.atlas: sprites: expected an array"},
      {R"({"image": "Common.png", "size": [32, 8], "sprites": []})", "Bad.atlas: size 32x8 does not match the page \"Common.png\", 16x8"},
      {R"({"image": "Common.png", "sprites": [{"rect": [0, 0, 1, 1]}]})", "Bad.atlas: sprites/0/name: expected a name"},
      {R"({"image": "Common.png", "sprites": [{"name": "a", "rect": [0, 0, 1, 1]}, {"name": "a", "rect": [0, 0, 1, 1]}]})",
       "Bad.atlas: sprites/1/name: \"a\" appears twice"},
      {R"({"image": "Common.png", "sprites": [{"name": "a"}]})", "Bad.atlas: sprites/0/rect: missing"},
      {R"({"image": "Common.png", "sprites": [{"name": "a", "rect": [10, 0, 8, 8]}]})", "Bad.atlas: sprites/0/rect: outside the 16x8 page"},
      {R"({"image": "Common.png", "sprites": [{"name": "a", "rect": [0, 0, 4, "4"]}]})", "Bad.atlas: sprites/0/rect: expected numbers"},
      {R"({"image": "Common.png", "sprites": [{"name": "a", "rect": [0, 0, 4, 4], "border": [3, 0, 3, 0]}]})",
       "Bad.atlas: sprites/0/border: wider than the sprite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // A new package and engine for each case keep the log of one from satisfying the check of
    // another.
    cw::test::TestPackage pkg;
    WritePage(pkg.path() / "Resources/UI/Atlas/Common.png");
    pkg.AddFile("Resources/UI/Atlas/Common.atlas", kAtlas);
    pkg.AddFile("Resources/UI/Atlas/Bad.atlas", c.json);
    cw::test::TestEngine te{{.packageDir = pkg.path(), .useDataDir = false}};
    // In the duplicate case the first "a" is well formed, so a null here shows that one bad entry
    // refuses the whole atlas.
    EXPECT_FALSE(Resources::Load<Sprite>("UI/Atlas/Bad/a"));
    EXPECT_TRUE(te.log().HasFragment(LogLevel::Error, c.fragment));
    // Red and blue from the good atlas, with nothing added by the bad one.
    EXPECT_EQ(Resources::LoadAll<Sprite>("UI").size(), 2u);
  }
}

}  // namespace
}  // namespace engine
