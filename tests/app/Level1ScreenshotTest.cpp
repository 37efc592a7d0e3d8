// Scene 1 rendered for real: the game runs in a window under Xvfb, renders its frames with GL ES
// and writes a screenshot; the picture is checked against where the camera projects the road.
// The start scene's interface (the start-up logo and loading cover) is not drawn in the package it
// runs (its canvas is off), so the picture is the level alone. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/app/Application.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneManager.h"
#include "support/RunProgram.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

Vector3 Rgb(const Texture2D& img, float x, float y) {
  return Vector3(img.GetPixel(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)))) * 255.0f;
}

float Diff(const Vector3& a, const Vector3& b) {
  const Vector3 d = glm::abs(a - b);
  return std::max({d.x, d.y, d.z});
}

class Level1Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!cw::test::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string shot = (dir_ / "level1.png").string();
    const std::filesystem::path package = dir_ / "package";
    std::filesystem::copy(CHARMWALK_PACKAGE_DIR, package, std::filesystem::copy_options::recursive);
    const std::filesystem::path start = package / "Scenes" / "Start.json";
    nlohmann::ordered_json scene = nlohmann::ordered_json::parse(std::ifstream(start));
    for (auto& object : scene["objects"])
      if (object.value("name", "") == "UIRoot")
        for (auto& component : object["components"])
          if (component.value("type", "") == "Canvas") component["enabled"] = false;
    std::ofstream(start) << scene.dump();
    const auto run = cw::test::RunOnXvfb("charmwalk", "--mute --package " + package.string() + " --data-dir " +
                                                          (dir_ / "data").string() + " --screenshot " + shot + " --frames 40");
    ASSERT_EQ(run.code, 0) << run.text;
    ASSERT_NE(run.text.find("(540x960, 40 frames, scene \"Level1\")"), std::string::npos) << run.text;
    std::string error;
    image_ = Texture2D::LoadFromFile(shot, error);
    ASSERT_TRUE(image_) << error;
  }
  cw::test::TempDir dir_;
  std::shared_ptr<Texture2D> image_;
};

TEST_F(Level1Screenshot, TheRoadFillsTheLowerMiddleUnderTheSkyWithItsEdgesWhereTheCameraPutsThem) {
  // The same scene, headless, tells where things should be.
  cw::test::TestEngine te;
  ASSERT_TRUE(te.engine().sceneManager().LoadSceneNow(1));
  ASSERT_EQ(image_->width(), Screen::width());
  ASSERT_EQ(image_->height(), Screen::height());
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  Camera* cam = Camera::main();
  ASSERT_TRUE(cam);
  // The level's first road, the one under her at the start (a broken or raised stretch further on
  // is a road of its own).
  MeshRenderer* top = nullptr;
  for (MeshRenderer* r : MeshRenderer::All())
    if (!top && r->gameObject().name() == "Top" && r->material && r->material->name() == "Top" &&
        r->transform().parent() && r->transform().parent()->gameObject().name() == "Road")
      top = r;
  ASSERT_TRUE(top) << "no road top surface in scene 1";
  const auto mesh = top->filter()->sharedMesh();
  ASSERT_TRUE(mesh);
  const Material& mat = *top->material;
  const Vector3 topColour = Vector3(mat.color) * 255.0f;

  // The top surface holds one edge's vertices for every sample along the road, then the other
  // edge's. Take the first samples whose edges project into the lower part of the frame, near
  // and further up.
  const Transform& t = top->transform();
  const auto& v = mesh->vertices();
  const size_t n = v.size() / 2;
  int checked = 0;
  for (float rowFraction : {0.2f, 0.4f}) {
    for (size_t i = 0; i < n; ++i) {
      const Vector3 a = cam->WorldToScreenPoint(t.TransformPoint(v[i]));
      const Vector3 b = cam->WorldToScreenPoint(t.TransformPoint(v[n + i]));
      const Vector3& left = a.x < b.x ? a : b;
      const Vector3& right = a.x < b.x ? b : a;
      if (a.z <= 0 || b.z <= 0 || std::min(a.y, b.y) < rowFraction * h || left.x < 5 || right.x > w - 6) continue;
      SCOPED_TRACE("sample " + std::to_string(i) + " edges at x " + std::to_string(left.x) + " and " +
                   std::to_string(right.x));
      // A quarter of the way in from each edge is road top (clear of the centre line); the
      // pixels just outside the projected edges are not.
      for (const auto& [edge, inward] : {std::pair{left, 1.0f}, std::pair{right, -1.0f}}) {
        const float span = right.x - left.x;
        const Vector3 inside = Rgb(*image_, edge.x + inward * span * 0.25f, edge.y);
        EXPECT_LT(Diff(inside, topColour), 40.0f) << "inside " << inside.x << "," << inside.y << "," << inside.z;
        // Walk outwards from inside the road to where the top colour ends.
        float x = edge.x + inward * span * 0.25f;
        while (x > 0 && x < w - 1 && Diff(Rgb(*image_, x, edge.y), inside) < 25.0f) x -= inward;
        EXPECT_NEAR(x, edge.x, 3.0f) << "the road's edge in the picture";
      }
      ++checked;
      break;
    }
  }
  EXPECT_EQ(checked, 2);

  // The lower middle of the frame is road.
  const Vector3 lowerMiddle = Rgb(*image_, w * 0.35f, h * 0.2f);
  EXPECT_LT(Diff(lowerMiddle, topColour), 40.0f);
  // The top of the frame is sky: between the camera's horizon and zenith colours, not road.
  const Vector3 sky = Rgb(*image_, w * 0.5f, h - 3);
  const Vector3 zenith = Vector3(cam->skyTopColor) * 255.0f, horizon = Vector3(cam->skyHorizonColor) * 255.0f;
  for (int c = 0; c < 3; ++c) {
    EXPECT_GE(sky[c], std::min(zenith[c], horizon[c]) - 12) << "channel " << c;
    EXPECT_LE(sky[c], std::max(zenith[c], horizon[c]) + 12) << "channel " << c;
  }
  EXPECT_GT(Diff(sky, topColour), 20.0f);
}

}  // namespace
}  // namespace engine
