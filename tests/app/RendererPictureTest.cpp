// The GL renderer on a small scene made for it, rendered by the game under Xvfb: things land
// where the camera math puts them (left is left, up is up), back faces are culled, renderers that
// share a mesh and material keep their own tints, transparency blends, particles show. Skipped
// where Xvfb is not installed.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/app/Application.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneManager.h"
#include "support/RunProgram.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

// The two boxes share a mesh and a material and differ only in tint. The two green quads differ in
// place and by a half turn about y, so one shows its back. The veil stands nearer the camera than
// the rest, with only background behind its middle. The particle has no speed, a long life and a
// burst of one, so it stays put while the frames run.
constexpr const char* kScene = R"({"name": "Picture", "objects": [
  {"name": "Cam", "position": [0, 0, -10],
   "components": [{"type": "Camera", "fields": {"clearFlags": 1, "backgroundColor": [0, 0, 0, 1], "fieldOfView": 60}}]},
  {"name": "Sun", "rotation": [50, 0, 0], "components": [{"type": "Light", "fields": {"color": [1, 1, 1, 1]}}]},
  {"name": "Settings", "components": [{"type": "RenderSettings", "fields": {"fog": false}}]},
  {"name": "LeftBox", "position": [-3, 0, 0], "components": [{"type": "MeshFilter", "fields": {"primitive": "Cube"}},
      {"type": "MeshRenderer", "fields": {"material": {"asset": "White"}, "tint": [1, 0, 0, 1]}}]},
  {"name": "RightBox", "position": [3, 0, 0], "components": [{"type": "MeshFilter", "fields": {"primitive": "Cube"}},
      {"type": "MeshRenderer", "fields": {"material": {"asset": "White"}, "tint": [0, 0, 1, 1]}}]},
  {"name": "TopBall", "position": [0, 3, 0], "components": [{"type": "MeshFilter", "fields": {"primitive": "Sphere"}},
      {"type": "MeshRenderer", "fields": {"material": {"asset": "Lit"}}}]},
  {"name": "FacingQuad", "position": [-1.5, -3, 0], "components": [{"type": "MeshFilter", "fields": {"primitive": "Quad"}},
      {"type": "MeshRenderer", "fields": {"material": {"asset": "Green"}}}]},
  {"name": "TurnedQuad", "position": [1.5, -3, 0], "rotation": [0, 180, 0],
   "components": [{"type": "MeshFilter", "fields": {"primitive": "Quad"}},
      {"type": "MeshRenderer", "fields": {"material": {"asset": "Green"}}}]},
  {"name": "Veil", "position": [0, 0, -1], "scale": [2, 2, 1], "components": [{"type": "MeshFilter", "fields": {"primitive": "Quad"}},
      {"type": "MeshRenderer", "fields": {"material": {"asset": "Veil"}}}]},
  {"name": "Sparkle", "position": [-3, 3, 0], "components": [{"type": "ParticleSystem",
      "fields": {"startSpeed": 0, "startLifetime": 100, "burstCount": 1, "rateOverTime": 0, "sprite": 3,
                 "startSize": 1.5, "startColor": [1, 1, 0, 1], "endAlpha": 1}}]}
]})";

// The picture comes from the game in a child process; the same scene is then loaded in this
// process, only so that its camera can say which pixel a world point falls on. Both sides must use
// the same package and the same size, or the points read would not match the picture.
class RendererPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the tests can use the picture and
    // the camera without checking for them.
    if (!cw::test::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    pkg_.AddScene("Picture", kScene);
    pkg_.WriteBuildList();
    // Unlit materials give flat colours that can be compared almost exactly. White leaves the
    // boxes' colour to their tints, and only the ball uses the lit shader.
    pkg_.AddFile("Resources/White.mat", R"({"shader": "UnlitColor"})");
    pkg_.AddFile("Resources/Green.mat", R"({"shader": "UnlitColor", "color": [0, 1, 0, 1]})");
    pkg_.AddFile("Resources/Lit.mat", R"({"shader": "Lit", "color": [1, 1, 1, 1]})");
    pkg_.AddFile("Resources/Veil.mat", R"({"shader": "UnlitColor", "color": [1, 1, 1, 0.5], "transparent": true})");
    const std::string shot = (dir_ / "picture.png").string();
    const auto run = cw::test::RunOnXvfb("charmwalk", "--mute --package " + pkg_.path().string() + " --data-dir " +
                               (dir_ / "data").string() + " --windowed 400x300 --screenshot " + shot + " --frames 3");
    ASSERT_EQ(run.code, 0) << run.text;
    std::string error;
    image_ = Texture2D::LoadFromFile(shot, error);
    ASSERT_TRUE(image_) << error;
    ASSERT_EQ(image_->width(), 400);
    ASSERT_EQ(image_->height(), 300);
    te_ = std::make_unique<cw::test::TestEngine>(cw::test::TestEngineOptions{.packageDir = pkg_.path(), .useDataDir = false});
    // The projection depends on the screen's proportions, and no window sets them in this process,
    // so they are set by hand to the 400x300 of the picture.
    Screen::MutableState().width = 400;
    Screen::MutableState().height = 300;
    ASSERT_TRUE(te_->engine().sceneManager().LoadSceneNow(0));
  }
  // The picture's colour (0..255) where the camera projects a world point.
  Vector3 At(Vector3 world) const {
    // Uses the main camera of the scene loaded in SetUp. The screen point goes to GetPixel with no
    // flip, so both must count y from the same edge; the casts drop the fraction, picking the
    // pixel the point lies in.
    const Vector3 s = Camera::main()->WorldToScreenPoint(world);
    return Vector3(image_->GetPixel(static_cast<int>(s.x), static_cast<int>(s.y))) * 255.0f;
  }
  // Compares channel by channel on the 0 to 255 scale, so a failure names the channel that is off;
  // the default tolerance leaves room for rounding.
  static void ExpectNear(const Vector3& got, const Vector3& want, float tolerance = 6) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], tolerance) << "channel " << c;
  }

  cw::test::TestPackage pkg_;
  cw::test::TempDir dir_;
  std::shared_ptr<Texture2D> image_;
  // Declared last, so it is destroyed first: the engine goes before the package it loaded the
  // scene from.
  std::unique_ptr<cw::test::TestEngine> te_;
};

TEST_F(RendererPicture, ThingsLandWhereTheCameraPutsThemInTheirOwnColours) {
  // The boxes are centred at z 0 and the camera is at z -10, so z -0.5 is the middle of the face
  // turned towards it.
  ExpectNear(At({-3, 0, -0.5f}), {255, 0, 0});  // left box, red: left is left
  ExpectNear(At({3, 0, -0.5f}), {0, 0, 255});   // right box, blue, from the same instanced draw
  // Shading makes the exact brightness hard to state, so only two things are asked: clearly lit,
  // and red equal to green, as white light on a white ball gives.
  const Vector3 ball = At({0, 3, -0.5f});       // up is up; lit from above-front, so not black
  EXPECT_GT(ball.x, 100);
  EXPECT_NEAR(ball.x, ball.y, 2);
  // The point lies on the camera's axis beyond the veil at z -1, so the pixel shows the veil over
  // the background: 0.5 * 255 + 0.5 * 0 = 127.5, about 128.
  ExpectNear(At({0, 0, 5}), {128, 128, 128}, 10);  // black behind a half-transparent white veil
  ExpectNear(At({-3, 3, 0}), {255, 255, 0}, 10);   // the particle
  ExpectNear(At({0, -6, 0}), {0, 0, 0});           // nothing: the background
}

TEST_F(RendererPicture, FrontFacesAreClockwiseAndBackFacesAreNotDrawn) {
  // The quads share mesh, material and height, so facing is what separates them. Without culling
  // the second would be green as well; with the winding reversed the two results would swap.
  ExpectNear(At({-1.5f, -3, 0}), {0, 255, 0});  // faces the camera
  ExpectNear(At({1.5f, -3, 0}), {0, 0, 0});     // the same quad turned away
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Unlike the tests above, this passes no --screenshot, so a picture in the data folder can only
// come from the key press.
TEST(WindowedRun, F12SavesAScreenshotIntoTheDataFolder) {
  if (!cw::test::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  cw::test::TestPackage pkg;
  pkg.AddScene("Picture", kScene);
  pkg.WriteBuildList();
  // The scene refers to these four materials by name, so they are supplied, but without colours:
  // only the picture's size is checked here.
  pkg.AddFile("Resources/White.mat", R"({"shader": "UnlitColor"})");
  pkg.AddFile("Resources/Green.mat", R"({"shader": "UnlitColor"})");
  pkg.AddFile("Resources/Lit.mat", R"({"shader": "Lit"})");
  pkg.AddFile("Resources/Veil.mat", R"({"shader": "UnlitColor", "transparent": true})");
  // The key goes down at 3 and up at 4, early enough in a run of 8 frames for the picture to be
  // saved before the game exits.
  pkg.AddFile("f12.txt", "3 key f12 down\n4 key f12 up\n");
  cw::test::TempDir dir;
  // The data folder is the temporary folder itself, which is where the loop below looks; the
  // script sits in the package folder, apart from it.
  const auto run = cw::test::RunOnXvfb("charmwalk", "--mute --package " + pkg.path().string() + " --data-dir " + dir.path().string() +
                             " --windowed 200x300 --frames 8 --script " + (pkg.path() / "f12.txt").string());
  ASSERT_EQ(run.code, 0) << run.text;
  int pngs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    // The run may leave other files in its data folder, so only the pictures are counted.
    if (entry.path().extension() != ".png") continue;
    ++pngs;
    EXPECT_NE(run.text.find("Screenshot saved: " + entry.path().string()), std::string::npos) << run.text;
    std::string error;
    auto img = Texture2D::LoadFromFile(entry.path(), error);
    ASSERT_TRUE(img) << error;
    // The window is 200x300, so the size shows that the picture follows the window it was taken
    // from.
    EXPECT_EQ(img->width(), 200);
    EXPECT_EQ(img->height(), 300);
  }
  EXPECT_EQ(pngs, 1);  // one press, one picture
}

}  // namespace
}  // namespace engine
