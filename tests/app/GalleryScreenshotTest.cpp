// The gallery rendered for real under Xvfb: its screenshot is the window's size, a character
// stands in the middle against the sky, and the labels at the top carry text. Skipped where
// Xvfb is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/Texture2D.h"
#include "support/RunProgram.h"
#include "support/TestEngine.h"

namespace {

engine::Vector3 Rgb(const engine::Texture2D& img, int x, int y) { return engine::Vector3(img.GetPixel(x, y)) * 255.0f; }

float Diff(const engine::Vector3& a, const engine::Vector3& b) {
  const engine::Vector3 d = glm::abs(a - b);
  return std::max({d.x, d.y, d.z});
}

TEST(GalleryScreenshot, ShowsACharacterInTheMiddleAndItsLabelsAtTheTop) {
  if (!cw::test::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  cw::test::TempDir dir;
  const std::string shot = (dir / "gallery.png").string();
  const auto run = cw::test::RunOnXvfb("charmwalk", "--mute --data-dir " + (dir / "data").string() +
                                                        " --gallery --screenshot " + shot + " --frames 20");
  ASSERT_EQ(run.code, 0) << run.text;
  ASSERT_NE(run.text.find("(540x960, 20 frames, gallery \""), std::string::npos) << run.text;
  std::string error;
  auto image = engine::Texture2D::LoadFromFile(shot, error);
  ASSERT_TRUE(image) << error;
  ASSERT_EQ(image->width(), 540);
  ASSERT_EQ(image->height(), 960);
  const int w = image->width(), h = image->height();

  // Rows through the figure's upper half (pixel rows count from the bottom): the middle third
  // of each row differs from the row's own background at the window's edge.
  int figure = 0;
  for (int y = h * 45 / 100; y < h * 70 / 100; y += 4) {
    const engine::Vector3 background = Rgb(*image, 4, y);
    for (int x = w / 3; x < 2 * w / 3; x += 2)
      if (Diff(Rgb(*image, x, y), background) > 40) ++figure;
  }
  EXPECT_GT(figure, 150) << "no character in the middle of " << shot;

  // The labels: white letters in the top band, where the sky alone is never white.
  int letters = 0;
  for (int y = h - h * 18 / 100; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const engine::Vector3 c = Rgb(*image, x, y);
      if (std::min({c.x, c.y, c.z}) > 225) ++letters;
    }
  EXPECT_GT(letters, 400) << "no label text at the top of " << shot;
}

}  // namespace
