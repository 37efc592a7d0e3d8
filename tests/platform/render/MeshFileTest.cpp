// ".mesh" files as resources: the geometry and optional attributes of a good file, a MeshFilter
// taking one from a template, and bad files refused whole with the file and the JSON path.
#include "platform/render/MeshFile.h"

#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

// Mesh files written into a test package are loaded through Resources, both directly and through a
// template whose MeshFilter names one by path. A good file gives one shared Mesh with its optional
// arrays filled or left empty. A bad one gives null and a logged error made of the file and the
// JSON path. The parser is also called directly with small documents, one fault in each, to pin
// the exact messages. This triangle carries every optional attribute, with a different value per
// vertex where order matters.
constexpr const char* kTriangle = R"({"vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "triangles": [0, 1, 2],
  "normals": [[0, 0, -1], [0, 0, -1], [0, 0, -1]], "colors": [[1, 0, 0, 1], [0, 1, 0, 1], [0, 0, 1, 1]],
  "uv": [[0, 0], [0, 1], [1, 0]]})";

class MeshFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pkg_.AddFile("Resources/Shapes/Tri.mesh", kTriangle);
    // Two triangles share the edge between vertices 1 and 2, which makes a square from 4 vertices
    // and 6 indices. No optional attribute is given.
    pkg_.AddFile("Resources/Shapes/Bare.mesh", R"({"vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0], [1, 1, 0]],
                                                   "triangles": [0, 1, 2, 2, 1, 3]})");
    // Nine indices are a valid count, and eight of them are in range. The one at position 7,
    // counted from 0, is 912, while three vertices allow 0 to 2, so the range check alone must
    // reject the file.
    pkg_.AddFile("Resources/Shapes/Bad.mesh", R"({"vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]],
                                                  "triangles": [0, 1, 2, 0, 2, 1, 2, 912, 0]})");
    pkg_.AddTemplate("Thing", R"({"object": {"name": "Thing", "components": [
      {"type": "MeshFilter", "fields": {"mesh": {"asset": "Shapes/Bare"}}}, {"type": "MeshRenderer"}]}})");
    // Started once the package is filled. The pointer is declared after pkg_, so the engine is
    // destroyed before the package object.
    te_ = std::make_unique<cw::test::TestEngine>(cw::test::TestEngineOptions{.packageDir = pkg_.path(), .useDataDir = false});
  }
  cw::test::TestPackage pkg_;
  std::unique_ptr<cw::test::TestEngine> te_;
};

TEST_F(MeshFileTest, AMeshFileLoadsWithItsAttributes) {
  auto tri = Resources::Load<Mesh>("Shapes/Tri");
  ASSERT_TRUE(tri);
  EXPECT_EQ(tri->name(), "Tri");
  EXPECT_EQ(tri->vertexCount(), 3);
  EXPECT_EQ(tri->triangles(), (std::vector<int>{0, 1, 2}));
  // The sizes are asserted before indexing, since reading past the end of an empty vector would be
  // undefined behaviour.
  ASSERT_EQ(tri->normals().size(), 3u);
  EXPECT_EQ(tri->normals()[1], Vector3(0, 0, -1));
  ASSERT_EQ(tri->colors().size(), 3u);
  EXPECT_EQ(tri->colors()[2], Vector4(0, 0, 1, 1));
  ASSERT_EQ(tri->uv().size(), 3u);
  EXPECT_EQ(tri->uv()[1], Vector2(0, 1));
  EXPECT_TRUE(tri->IsValid());
  // No bounds are stored in the file, so loading has to work them out: the largest x comes from
  // (1, 0, 0) and the largest y from (0, 1, 0).
  EXPECT_EQ(tri->bounds().max(), Vector3(1, 1, 0));
  EXPECT_EQ(Resources::Load<Mesh>("Shapes/Tri"), tri);  // shared while alive

  auto bare = Resources::Load<Mesh>("Shapes/Bare");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->triangleCount(), 2);
  EXPECT_TRUE(bare->normals().empty());  // drawn flat
}

TEST_F(MeshFileTest, AMeshFilterInATemplateTakesTheMeshByPath) {
  auto prefab = Resources::Load<Prefab>("Thing");
  ASSERT_TRUE(prefab);
  GameObject* go = GameObject::Instantiate(*prefab);
  ASSERT_TRUE(go);
  auto* filter = go->GetComponent<MeshFilter>();
  ASSERT_TRUE(filter);
  // The filter's mesh is the very object that a load by path returns, not a copy, so instances of
  // the template can share it.
  EXPECT_EQ(filter->sharedMesh(), Resources::Load<Mesh>("Shapes/Bare"));
}

TEST_F(MeshFileTest, ABadMeshFileIsRefusedWithFileAndPlace) {
  EXPECT_FALSE(Resources::Load<Mesh>("Shapes/Bad"));
  // Checked in two pieces because the full path of the package folder stands between them.
  EXPECT_TRUE(te_->log().HasFragment(LogLevel::Error, "Resources: cannot load "));
  EXPECT_TRUE(te_->log().HasFragment(LogLevel::Error, "Bad.mesh: /triangles/7: index 912 outside 0..2"));

  struct Case {
    const char* json;
    const char* error;
  };
  // An empty "vertices" array counts as present, so the second missing-key case complains about
  // triangles. With one vertex the valid range is 0..0. An attribute may be left out altogether,
  // as in Bare.mesh, but once present it needs one entry per vertex, so even an empty "uv" is
  // refused.
  const Case cases[] = {
      {R"([1])", "/: expected an object with \"vertices\" and \"triangles\""},
      {R"({"triangles": []})", "/vertices: missing"},
      {R"({"vertices": []})", "/triangles: missing"},
      {R"({"vertices": [[0, 0, 0]], "triangles": [], "normal": []})", "/normal: no mesh setting of that name"},
      {R"({"vertices": [[0, 0, 0], [0, 1]], "triangles": []})", "/vertices/1: expected [x, y, z]"},
      {R"({"vertices": [[0, 0, "a"]], "triangles": []})", "/vertices/0: expected [x, y, z]"},
      {R"({"vertices": {}, "triangles": []})", "/vertices: expected an array of [x, y, z]"},
      {R"({"vertices": [[0, 0, 0]], "triangles": [0, 0]})", "/triangles: 2 indices, not a multiple of 3"},
      {R"({"vertices": [[0, 0, 0]], "triangles": [0, 0, -1]})", "/triangles/2: index -1 outside 0..0"},
      {R"({"vertices": [[0, 0, 0]], "triangles": [0, 0, 0.5]})", "/triangles/2: expected a vertex index"},
      {R"({"vertices": [[0, 0, 0]], "triangles": [], "normals": [[0, 1, 0], [0, 1, 0]]})",
       "/normals: 2 entries for 1 vertices"},
      {R"({"vertices": [[0, 0, 0]], "triangles": [], "colors": [[1, 1, 1]]})", "/colors/0: expected [r, g, b, a]"},
      {R"({"vertices": [[0, 0, 0]], "triangles": [], "uv": []})", "/uv: 0 entries for 1 vertices"},
  };
  for (const Case& c : cases) {
    std::string error;
    // The message has no file name here, since FromJson sees just the parsed document.
    EXPECT_FALSE(MeshFile::FromJson(Json::parse(c.json), error)) << c.json;
    EXPECT_EQ(error, c.error) << c.json;
  }
  // The text stops inside the first vertex, so parsing fails before there is a document to point
  // into; the error gives the file and the reason.
  pkg_.AddFile("Resources/Shapes/Cut.mesh", R"({"vertices": [[0, 0)");
  EXPECT_FALSE(Resources::Load<Mesh>("Shapes/Cut"));
  EXPECT_TRUE(te_->log().HasFragment(LogLevel::Error, "Cut.mesh: not valid JSON"));
}

}  // namespace
}  // namespace engine
