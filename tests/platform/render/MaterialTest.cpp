// Materials and textures as resources: the material file's settings, its clear refusals, PNG
// textures by path (rows kept bottom to top), and renderers set up from a scene file.
#include "platform/render/Material.h"

#include <gtest/gtest.h>

#include <stb_image_write.h>

#include "platform/log/LogCapture.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

// Materials, a PNG texture and a scene go through the same path here: the fixture writes package
// files, starts an engine on that package, and the tests load by resource path and compare the
// resulting objects. Files are read when asked for, so a test may add one after the engine has
// started. A load that fails gives null and logs an error naming the file and, for a material, the
// JSON path. Calling Material::FromJson directly returns the same kind of error without the file
// name.
void WritePng(const std::filesystem::path& file) {
  // 2x2: top row red, green; bottom row blue, white.
  const std::uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
  // The PNG writer does not create folders, so the parent folders have to exist first.
  std::filesystem::create_directories(file.parent_path());
  // The last argument is the row stride: 2 pixels of 4 bytes make 8. A failed ASSERT leaves just
  // this helper, so SetUp would still carry on and the later texture checks would fail too.
  ASSERT_TRUE(stbi_write_png(file.string().c_str(), 2, 2, 4, px, 8));
}

class MaterialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WritePng(pkg_.path() / "Resources" / "Textures" / "Dots.png");
    pkg_.AddFile("Resources/Top.mat", R"({"shader": "Lit", "color": [1, 0.8, 0.85, 1], "secondColor": [0.5, 0.2, 0.3, 1]})");
    // The texture is named by resource path without its extension, so loading this material also
    // loads Dots.png.
    pkg_.AddFile("Resources/Line.mat",
                 R"({"shader": "UnlitTexture", "texture": "Textures/Dots", "textureScale": [1, 4], "transparent": true})");
    pkg_.AddFile("Resources/Broken.mat", R"({"shader": "Shiny"})");
    te_ = std::make_unique<cw::test::TestEngine>(cw::test::TestEngineOptions{.packageDir = pkg_.path(), .useDataDir = false});
  }
  cw::test::TestPackage pkg_;
  // Held by pointer so that a test can stop the engine and start another. Being declared after
  // pkg_, it is destroyed first, while the package object still exists.
  std::unique_ptr<cw::test::TestEngine> te_;
};

TEST_F(MaterialTest, AMaterialFileLoadsByItsPath) {
  auto top = Resources::Load<Material>("Top");
  ASSERT_TRUE(top);
  EXPECT_EQ(top->shader, ShaderKind::Lit);
  EXPECT_EQ(top->color, Vector4(1, 0.8f, 0.85f, 1));
  EXPECT_EQ(top->secondColor, Vector4(0.5f, 0.2f, 0.3f, 1));
  // Top.mat does not mention transparency, so this checks the default.
  EXPECT_FALSE(top->transparent);
  EXPECT_EQ(top->name(), "Top");
  EXPECT_EQ(Resources::Load<Material>("Top"), top);  // one object while it lives

  auto line = Resources::Load<Material>("Line");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->shader, ShaderKind::UnlitTexture);
  EXPECT_TRUE(line->transparent);
  EXPECT_EQ(line->textureScale, Vector2(1, 4));
  ASSERT_TRUE(line->mainTexture);
  // The texture inside the material and the one loaded by path are the same object, because the
  // material keeps it alive between the two loads.
  EXPECT_EQ(line->mainTexture, Resources::Load<Texture2D>("Textures/Dots"));
}

TEST_F(MaterialTest, APngKeepsItsRowsBottomToTop) {
  auto tex = Resources::Load<Texture2D>("Textures/Dots");
  ASSERT_TRUE(tex);
  ASSERT_EQ(tex->width(), 2);
  ASSERT_EQ(tex->height(), 2);
  EXPECT_EQ(tex->GetPixel(0, 1), Vector4(1, 0, 0, 1));  // the file's top-left
  EXPECT_EQ(tex->GetPixel(0, 0), Vector4(0, 0, 1, 1));  // the file's bottom-left
  // The last four bytes of px are the bottom-right pixel, white with alpha 128, which becomes 128
  // / 255, about 0.502.
  EXPECT_NEAR(tex->GetPixel(1, 0).a, 128 / 255.0f, 1e-6f);
}

TEST_F(MaterialTest, ABadMaterialFileIsRefusedWithWhatIsWrong) {
  EXPECT_FALSE(Resources::Load<Material>("Broken"));
  EXPECT_TRUE(te_->log().HasFragment(LogLevel::Error, "Broken.mat: /shader: expected \"UnlitColor\", \"UnlitTexture\", \"Lit\", \"VertexColor\" or \"Flowlight\""));

  struct Case {
    const char* json;
    const char* error;
  };
  // These go straight to FromJson, so each message is compared whole. It starts with the path of
  // the offending setting, or with "/" when the document itself has the wrong type. An unknown
  // setting is an error, not something skipped.
  const Case cases[] = {
      {R"({"color": [1, 0, 0]})", "/color: expected [r, g, b, a]"},
      {R"({"colour": [1, 0, 0, 1]})", "/colour: no material setting of that name"},
      {R"({"texture": "Textures/None"})", "/texture: expected a texture at resource path \"Textures/None\""},
      {R"({"transparent": 1})", "/transparent: expected true or false"},
      {R"([1, 2])", "/: expected an object of material settings"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Material::FromJson(Json::parse(c.json), error)) << c.json;
    EXPECT_EQ(error, c.error);
  }
  // A texture that is not an image.
  pkg_.AddFile("Resources/Textures/Fake.png", "not a png");
  EXPECT_FALSE(Resources::Load<Texture2D>("Textures/Fake"));
  EXPECT_TRUE(te_->log().HasFragment(LogLevel::Error, "Fake.png: not a readable image"));
}

TEST_F(MaterialTest, RenderersAndCamerasComeFromSceneFiles) {
  te_.reset();  // one engine at a time
  pkg_.AddScene("Look", R"({"name": "Look", "objects": [
    {"name": "Cam", "components": [{"type": "Camera", "fields": {"fieldOfView": 55, "isMain": true, "clearFlags": 1,
                                                                  "backgroundColor": [0.1, 0.2, 0.3, 1]}}]},
    {"name": "Box", "components": [{"type": "MeshFilter", "fields": {"primitive": "Cube"}},
                                   {"type": "MeshRenderer", "fields": {"material": {"asset": "Top"}, "tint": [1, 0, 0, 1]}}]}
  ]})");
  // The build list gives scenes their index, so it is written after AddScene and before the engine
  // starts; LoadSceneNow(0) below then means "Look".
  pkg_.WriteBuildList();
  te_ = std::make_unique<cw::test::TestEngine>(cw::test::TestEngineOptions{.packageDir = pkg_.path(), .useDataDir = false});
  ASSERT_TRUE(te_->engine().sceneManager().LoadSceneNow(0));
  Camera* cam = Camera::main();
  ASSERT_TRUE(cam);
  EXPECT_EQ(cam->fieldOfView, 55);
  // The scene file stores the enum as its number, here 1.
  EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
  auto* box = GameObject::Find("Box");
  ASSERT_TRUE(box);
  auto* r = box->GetComponent<MeshRenderer>();
  ASSERT_TRUE(r && r->material);
  EXPECT_EQ(r->material->name(), "Top");
  EXPECT_EQ(r->tint, Vector4(1, 0, 0, 1));
  EXPECT_TRUE(r->IsVisible());
  EXPECT_EQ(box->GetComponent<MeshFilter>()->sharedMesh(), Mesh::Primitive(PrimitiveType::Cube));
}

TEST_F(MaterialTest, AnUnknownPrimitiveDrawsNothing) {
  auto* go = GameObject::Create("Odd");
  auto* f = go->AddComponent<MeshFilter>();
  auto* r = go->AddComponent<MeshRenderer>();
  // The field is a plain string, so any name can be stored; an unknown one shows up as a null mesh
  // when sharedMesh is read.
  f->primitive = "Teapot";
  EXPECT_EQ(f->sharedMesh(), nullptr);
  EXPECT_FALSE(r->IsVisible());
}

}  // namespace
}  // namespace engine
