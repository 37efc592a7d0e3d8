// MeshCollider: rays meet its triangles (scaled, turned, from either side, by layer), bodies rest
// on it, a new mesh or an edited one takes effect, and no mesh at all is harmless.
#include "platform/physics/MeshCollider.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTestWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace engine::physics_test {
namespace {

// A flat square of side 2 at local height y, facing up.
std::shared_ptr<Mesh> Square(float y = 0) {
  auto m = std::make_shared<Mesh>();
  // The corners run around the square in the xz plane, so each triangle below can be checked by
  // its indices.
  m->set_vertices({{-1, y, -1}, {1, y, -1}, {1, y, 1}, {-1, y, 1}});
  // The winding decides which way the square faces: for 0, 3, 2 the edges (0,0,2) and (2,0,2) have
  // the cross product (0,4,0), which points up. Swapping two indices would turn that triangle
  // over.
  m->set_triangles({0, 3, 2, 0, 2, 1});
  return m;
}

// The object is a root, so the local scale is also its world scale. The "Road" layer lets tests
// cast rays that see the floor but not bodies left on another layer. The mesh may be null.
GameObject* Floor(const std::string& name, const Vector3& at, const Vector3& euler, const Vector3& scale,
                  std::shared_ptr<Mesh> mesh) {
  GameObject* go = GameObject::Create(name);
  go->set_layer(LayerMask::NameToLayer("Road"));
  go->transform().set_position(at);
  go->transform().set_eulerAngles(euler);
  go->transform().set_localScale(scale);
  go->AddComponent<MeshCollider>()->sharedMesh = std::move(mesh);
  return go;
}

struct RayCase {
  const char* name;
  Vector3 euler;  // of the square at (0, 2, 0), scaled 3 across
  Vector3 from, dir;
  // When false, point and normal are not read, so such cases leave them empty.
  bool hits;
  Vector3 point, normal;
  // gtest finds this by name lookup and prints the case's name instead of its raw bytes.
  friend void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }
};

class MeshRayTest : public ::testing::TestWithParam<RayCase> {
 protected:
  PhysicsTestWorld w_;
};

TEST_P(MeshRayTest, RaysMeetTheTriangles) {
  const RayCase& c = GetParam();
  // The scale stretches the square from -1..1 to -3..3 in x and z, and its height comes from the
  // object's position alone.
  GameObject* floor = Floor("Floor", {0, 2, 0}, c.euler, {3, 1, 3}, Square());
  RaycastHit hit;
  const bool got = Physics::Raycast(c.from, c.dir, hit, 100.0f, LayerMask::GetMask({"Road"}));
  // A wrong result ends the test here, so hit is not inspected unless a hit was both expected and
  // reported.
  ASSERT_EQ(got, c.hits);
  if (!got) return;
  EXPECT_EQ(hit.collider, floor->GetComponent<MeshCollider>());
  EXPECT_NEAR(hit.point.x, c.point.x, 1e-4f);
  EXPECT_NEAR(hit.point.y, c.point.y, 1e-4f);
  EXPECT_NEAR(hit.point.z, c.point.z, 1e-4f);
  // The slanted ray drops 4 units at 0.8 per unit of length, so it travels 5 and moves 3 along x,
  // from -4 to -1.
  EXPECT_NEAR(hit.distance, glm::length(c.point - c.from), 1e-4f);
  // The normal is the one on the side the ray came from: the same square gives (0,1,0) from above
  // and (0,-1,0) from below.
  EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-5f);
  EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-5f);
  EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-5f);
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Rays, MeshRayTest,
    ::testing::Values(RayCase{"Down", {0, 0, 0}, {0, 10, 0}, {0, -1, 0}, true, {0, 2, 0}, {0, 1, 0}},
                      // Inside the scaled square, outside the unscaled one.
                      RayCase{"DownNearTheScaledCorner", {0, 0, 0}, {2.5f, 10, -2.5f}, {0, -1, 0}, true, {2.5f, 2, -2.5f}, {0, 1, 0}},
                      RayCase{"DownBesideIt", {0, 0, 0}, {3.5f, 10, 0}, {0, -1, 0}, false, {}, {}},
                      RayCase{"UpFromBelow", {0, 0, 0}, {1, -5, 1}, {0, 1, 0}, true, {1, 2, 1}, {0, -1, 0}},
                      RayCase{"Slanted", {0, 0, 0}, {-4, 6, 0}, {0.6f, -0.8f, 0}, true, {-1, 2, 0}, {0, 1, 0}},
                      RayCase{"TooShort", {0, 0, 0}, {0, 200, 0}, {0, -1, 0}, false, {}, {}},
                      // Turned about z, the square stands upright in the plane x = 0.
                      RayCase{"TurnedUpright", {0, 0, 90}, {-10, 2.5f, 0.5f}, {1, 0, 0}, true, {0, 2.5f, 0.5f}, {-1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshColliderTest, RaysOnOtherLayersAndTriggersWhenAskedAreSkippedAsForAnyCollider) {
  PhysicsTestWorld w;
  GameObject* floor = Floor("Floor", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, Square());
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, LayerMask::GetMask({"Water"})));
  floor->GetComponent<MeshCollider>()->isTrigger = true;
  // Being a trigger does not hide the collider by itself; rays skip it only once the global switch
  // below is off.
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, LayerMask::GetMask({"Road"})));
  Physics::queriesHitTriggers = false;
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, LayerMask::GetMask({"Road"})));
}

TEST(MeshColliderTest, ABodyFallsOntoItAndRests) {
  PhysicsTestWorld w;
  Floor("Floor", {0, 0, 0}, {0, 0, 0}, {10, 1, 10}, Square());
  GameObject* ball = w.SphereBody("Ball", {0, 3, 0}, 0.5f);
  // This is 3 s, while the fall of 2.5 units takes about 0.7 s, so the rest is time to settle.
  w.Steps(150);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  EXPECT_LT(glm::length(ball->GetComponent<Rigidbody>()->velocity), 0.05f);
}

TEST(MeshColliderTest, ANewMeshOrAnEditedOneTakesEffect) {
  PhysicsTestWorld w;
  GameObject* floor = Floor("Floor", {0, 0, 0}, {0, 0, 0}, {10, 1, 10}, Square(0));
  GameObject* ball = w.SphereBody("Ball", {0, 1, 0}, 0.5f);
  w.Steps(100);
  ASSERT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  // The pointer itself changes here. The new surface is at -2, so the ball should end one radius
  // above it, at -1.5.
  floor->GetComponent<MeshCollider>()->sharedMesh = Square(-2);
  w.Steps(100);
  EXPECT_NEAR(ball->transform().position().y, -1.5f, 0.05f);
  // Edited in place: the floor drops once more.
  for (Vector3& v : floor->GetComponent<MeshCollider>()->sharedMesh->MutableVertices()) v.y = -4;
  w.Steps(100);
  // This time the pointer is the same and only the vertices differ, so the collider has to notice
  // the edit itself: -4 plus the radius is -3.5.
  EXPECT_NEAR(ball->transform().position().y, -3.5f, 0.05f);
}

TEST(MeshColliderTest, WithoutASharedMeshItTakesTheMeshFiltersMesh) {
  PhysicsTestWorld w;
  GameObject* go = GameObject::Create("Floor");
  go->transform().set_localScale({10, 1, 10});
  // The collider's own sharedMesh stays unset, which is what makes it fall back on the filter's
  // mesh.
  go->AddComponent<MeshFilter>()->set_sharedMesh(Square(1));
  auto* collider = go->AddComponent<MeshCollider>();
  EXPECT_EQ(collider->mesh(), go->GetComponent<MeshFilter>()->sharedMesh());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f));
  EXPECT_NEAR(hit.point.y, 1, 1e-5f);
}

TEST(MeshColliderTest, NoMeshOrNoTrianglesIsHarmless) {
  PhysicsTestWorld w;
  GameObject* none = Floor("None", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, nullptr);
  auto bad = std::make_shared<Mesh>();
  bad->set_vertices({{0, 0, 0}, {1, 0, 0}});
  // Index 7 has no vertex among the two, and the triangle 0, 0, 1 collapses to a line. With
  // neither usable, the mesh has no surface.
  bad->set_triangles({0, 1, 7, 0, 0, 1});  // an index past the end, then no area
  Floor("Bad", {0, -1, 0}, {0, 0, 0}, {1, 1, 1}, bad);
  GameObject* ball = w.SphereBody("Ball", {0.2f, 1, 0.2f}, 0.5f);
  w.Steps(60);
  // Resting on "Bad" would leave the ball at about -0.5, so being below -2 proves that neither
  // object held it.
  EXPECT_LT(ball->transform().position().y, -2);  // fell through both
  // The ray reaches down to -15, past both objects, and the mask keeps the ball out of the result.
  EXPECT_FALSE(Physics::Raycast({0.2f, 5, 0.2f}, {0, -1, 0}, 20.0f, LayerMask::GetMask({"Road"})));
  EXPECT_EQ(none->GetComponent<MeshCollider>()->bounds().extents, Vector3(0));
}

TEST(MeshColliderTest, OnABodyItStillStandsStill) {
  PhysicsTestWorld w;
  GameObject* go = Floor("Floor", {0, 0, 0}, {0, 0, 0}, {10, 1, 10}, Square());
  // Gravity is off so that the floor has no reason to fall; isKinematic is not set, so the check
  // below shows that the ball's weight does not move it either.
  go->AddComponent<Rigidbody>()->useGravity = false;
  GameObject* ball = w.SphereBody("Ball", {0, 2, 0}, 0.5f);
  w.Steps(100);
  // The ball rests on it and does not push it away.
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(go->transform().position().y, 0, 1e-5f);
}

}  // namespace
}  // namespace engine::physics_test
