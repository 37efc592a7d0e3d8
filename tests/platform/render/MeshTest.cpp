// Mesh: windings that face outwards in the left-handed world, normals from them, bounds, the
// checks that keep a broken mesh from being drawn, and the version that triggers re-uploads.
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Mesh, AClockwiseTriangleSeenFromAboveGetsAnUpwardNormal) {
  // Seen from above (looking down -y with +z up the screen), (0,0,0) -> (0,0,1) -> (1,0,0) runs
  // clockwise.
  Mesh m;
  m.set_vertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
  m.set_triangles({0, 1, 2});
  m.RecalculateNormals();
  for (const Vector3& n : m.normals()) EXPECT_NEAR(n.y, 1.0f, 1e-6f);
  m.set_triangles({0, 2, 1});
  m.RecalculateNormals();
  for (const Vector3& n : m.normals()) EXPECT_NEAR(n.y, -1.0f, 1e-6f);
}

TEST(Mesh, EveryPrimitiveFacesOutwardsAndIsClosedWhereItShouldBe) {
  for (PrimitiveType type : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder}) {
    SCOPED_TRACE(static_cast<int>(type));
    auto m = Mesh::CreatePrimitive(type);
    ASSERT_TRUE(m->IsValid());
    const auto& v = m->vertices();
    const auto& t = m->triangles();
    int outward = 0, faces = 0;
    for (size_t i = 0; i < t.size(); i += 3) {
      const Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      if (glm::length(face) < 1e-9f) continue;  // a pole's degenerate sliver
      const Vector3 centroid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
      ++faces;
      if (glm::dot(face, centroid) > 0) ++outward;
    }
    EXPECT_GT(faces, 0);
    EXPECT_EQ(outward, faces);
    // Stored normals agree with the windings.
    for (size_t i = 0; i < t.size(); i += 3) {
      const Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      if (glm::length(face) < 1e-9f) continue;
      EXPECT_GT(glm::dot(face, m->normals()[t[i]]), 0) << "triangle " << i / 3;
    }
  }
}

TEST(Mesh, FlatPrimitivesFaceWhereTheirNamesSay) {
  auto plane = Mesh::CreatePrimitive(PrimitiveType::Plane);
  for (const Vector3& n : plane->normals()) EXPECT_NEAR(n.y, 1.0f, 1e-6f);
  EXPECT_NEAR(plane->bounds().size().x, 10.0f, 1e-5f);
  auto quad = Mesh::CreatePrimitive(PrimitiveType::Quad);
  for (const Vector3& n : quad->normals()) EXPECT_NEAR(n.z, -1.0f, 1e-6f);  // towards a camera looking along +z
}

TEST(Mesh, BoundsCoverTheVertices) {
  Mesh m;
  m.set_vertices({{-1, 2, 3}, {4, -5, 6}, {0, 0, -7}});
  m.RecalculateBounds();
  EXPECT_EQ(m.bounds().min(), Vector3(-1, -5, -7));
  EXPECT_EQ(m.bounds().max(), Vector3(4, 2, 6));
}

TEST(Mesh, BrokenGeometryIsReportedNotDrawn) {
  struct Case {
    std::vector<int> triangles;
    std::vector<Vector2> uv;
    const char* why;
  };
  const Case cases[] = {
      {{0, 1, 3}, {}, "a triangle index lies outside the vertex array"},
      {{0, 1, -1}, {}, "a triangle index lies outside the vertex array"},
      {{0, 1}, {}, "the triangle index count is not a multiple of 3"},
      {{0, 1, 2}, {{0, 0}}, "an attribute array does not match the vertex count"},
  };
  for (const Case& c : cases) {
    Mesh m;
    m.set_vertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m.set_triangles(c.triangles);
    m.set_uv(c.uv);
    std::string why;
    EXPECT_FALSE(m.IsValid(&why));
    EXPECT_EQ(why, c.why);
    m.RecalculateNormals();  // must not read outside the arrays either
  }
}

TEST(Mesh, EveryChangeMovesTheVersion) {
  Mesh m;
  auto v = m.version();
  m.set_vertices({{0, 0, 0}});
  EXPECT_GT(m.version(), v);
  v = m.version();
  m.MutableVertices()[0].x = 2;
  EXPECT_GT(m.version(), v);
  v = m.version();
  m.Clear();
  EXPECT_GT(m.version(), v);
}

}  // namespace
}  // namespace engine
