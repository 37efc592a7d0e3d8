// AtlasManager: the interface sprites of the package by name, and what a missing one says.
#include "ui/AtlasManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stb_image_write.h>

#include "platform/render/Texture2D.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

using engine::LogLevel;

// The sprite named coin serves as the reference: each other common name must point at the same
// texture object, so an atlas split over two pages fails here.
TEST(AtlasManagerTest, EveryInterfaceSpriteOfThePackageIsThereAndEachAtlasIsOneTexture) {
  test::TestEngine te{{.useDataDir = false}};
  // The map is static and outlives a test's engine, so it is emptied before loading to keep
  // sprites from an earlier test out of this one.
  AtlasManager::allprites.clear();
  AtlasManager::LoadAllSprite();
  const char* common[] = {"icon_sound", "icon_nosound", "icon_shock", "icon_noshock", "icon_set", "icon_back", "icon_time",
                          "coin", "btn_green", "btn_pink", "btn_round", "panel_bg", "panel_ribbon", "bar_bg", "bar_fill",
                          "hand", "star", "glow", "white", "logo_heart"};
  const auto page = AtlasManager::GetAtlasSprite("coin");
  ASSERT_TRUE(page && page->texture);
  EXPECT_LE(page->texture->width(), 1024);
  EXPECT_LE(page->texture->height(), 1024);
  for (const char* name : common) {
    SCOPED_TRACE(name);
    auto sprite = AtlasManager::GetAtlasSprite(name);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->resourcePath(), std::string("UI/Atlas/Common/") + name);
    EXPECT_EQ(sprite->texture, page->texture);
    EXPECT_GT(sprite->rect.width, 0);
  }
  const auto heart = AtlasManager::GetAtlasSprite("Heart");
  ASSERT_TRUE(heart);
  EXPECT_EQ(heart->resourcePath(), "UI/Sprites/Heart");
  // Heart and the six title badges form a second atlas, checked the same way with Heart as the
  // reference.
  for (int i = 0; i < 6; ++i) {
    auto title = AtlasManager::GetAtlasSprite("Title" + std::to_string(i));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->texture, heart->texture);
  }
  // The packer kept them apart: no two rectangles of a page overlap, nor touch (filtering would
  // bleed one into the other).
  for (const auto& [nameA, a] : AtlasManager::allprites)
    for (const auto& [nameB, b] : AtlasManager::allprites) {
      // The name order drops self pairs and mirrored ones: coin with star is compared, star with
      // coin is not. Rectangles on different textures cannot collide.
      if (nameA >= nameB || a->texture != b->texture) continue;
      // The comparisons are strict, so a shared edge counts as touching: with a ending at 10, b
      // starting at 10 fails and b starting at 11 passes.
      const bool apart = a->rect.xMax() < b->rect.x || b->rect.xMax() < a->rect.x || a->rect.yMax() < b->rect.y ||
                         b->rect.yMax() < a->rect.y;
      EXPECT_TRUE(apart) << nameA << " and " << nameB;
    }
  // Sliced images keep their rounded ends: the stretchable sprites carry a border.
  for (const char* name : {"btn_green", "btn_pink", "panel_bg", "panel_ribbon", "bar_bg", "bar_fill"}) {
    const auto b = AtlasManager::GetAtlasSprite(name)->border;
    EXPECT_TRUE(b.x > 0 && b.y > 0 && b.z > 0 && b.w > 0) << name;
  }
  // A lookup that finds nothing logs an error, so this also covers the names asked for above.
  EXPECT_EQ(te.log().Count(LogLevel::Error), 0);
}

TEST(AtlasManagerTest, EveryTitleBadgeShowsItsStarsOrItsName) {
  // The marks are drawn near white on a coloured ribbon: a blank ribbon has none in its middle
  // (its white highlight runs along the top, its stitching along the bottom).
  test::TestEngine te{{.useDataDir = false}};
  AtlasManager::allprites.clear();
  AtlasManager::LoadAllSprite();
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const auto title = AtlasManager::GetAtlasSprite("Title" + std::to_string(i));
    ASSERT_TRUE(title && title->texture);
    const auto& r = title->rect;
    int marks = 0;
    // Pixels are read from the shared page, hence the offset by the rectangle's corner. A 200 x
    // 100 badge at the origin is scanned over x 70 to 129 and y 30 to 69.
    for (int y = static_cast<int>(r.y + 0.3f * r.height); y < static_cast<int>(r.y + 0.7f * r.height); ++y)
      for (int x = static_cast<int>(r.x + 0.35f * r.width); x < static_cast<int>(r.x + 0.65f * r.width); ++x) {
        const engine::Vector4 c = title->texture->GetPixel(x, y);
        // The smallest channel decides: (1, 0.5, 0.7) gives 0.5 and is not counted, while near
        // white passes on all three.
        if (c.a > 0.9f && std::min({c.r, c.g, c.b}) > 0.9f) ++marks;
      }
    EXPECT_GT(marks, 40);
  }
}

TEST(AtlasManagerTest, TheFirstSpriteOfANameStaysAndAMissingOneIsLogged) {
  test::TestPackage pkg;
  engine::Texture2D pixels(4, 4, {1, 1, 1, 1});
  for (const char* name : {"A", "B"}) {
    const auto file = pkg.path() / "Resources/UI/Atlas" / (std::string(name) + ".png");
    std::filesystem::create_directories(file.parent_path());
    // The last argument is the row stride in bytes: 4 pixels of 4 channels make 16.
    ASSERT_EQ(stbi_write_png(file.string().c_str(), 4, 4, 4, pixels.pixels().data(), 16), 1);
    // Both atlases declare a sprite called coin, which sets up the name clash.
    pkg.AddFile(std::string("Resources/UI/Atlas/") + name + ".atlas",
                std::string(R"({"image": ")") + name + R"(.png", "sprites": [{"name": "coin", "rect": [0, 0, 2, 2]}]})");
  }
  test::TestEngine te{{.packageDir = pkg.path(), .useDataDir = false}};
  AtlasManager::allprites.clear();
  AtlasManager::LoadAllSprite();
  ASSERT_EQ(AtlasManager::allprites.size(), 1u);
  // The resource path tells which of the two survived: the one from A.
  EXPECT_EQ(AtlasManager::GetAtlasSprite("coin")->resourcePath(), "UI/Atlas/A/coin");
  // This lookup must come before the log check, since it is what writes the error.
  EXPECT_FALSE(AtlasManager::GetAtlasSprite("icon_sound"));
  EXPECT_TRUE(te.log().Has(LogLevel::Error, "can not get atlas sprite = icon_sound"));
}

}  // namespace
}  // namespace cw
