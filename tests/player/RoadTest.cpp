// Road: the six surfaces' geometry, windings seen from outside in the left-handed world, caps on a
// climb, the centre line's texture coordinates, sampling, rebuilds, defaults and failures, and the
// road of the first level.
#include "player/Road.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/log/LogCapture.h"
#include "platform/object/LayerMask.h"
#include "platform/object/GameObject.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "player/PlayerMovePart.h"
#include "support/TestEngine.h"

namespace cw {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

void ExpectNear(const Vector3& got, const Vector3& want, float eps = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

const Mesh& MeshOf(GameObject* surface) { return *surface->GetComponent<engine::MeshFilter>()->sharedMesh(); }

struct RoadDesc {
  std::vector<Vector3> nodes;
  int nodeCount = 11;
  float width = 4;
  float height = 1;
  float lineWidth = 0.5f;
  float lineLength = 10;
};

class RoadTest : public ::testing::Test {
 protected:
  // Made inactive, filled, then switched on, as a scene file does: the build runs in Awake.
  Road& MakeRoad(const RoadDesc& d) {
    GameObject* go = GameObject::Create("Road");
    go->SetActive(false);
    Road* road = go->AddComponent<Road>();
    road->PathNodes = d.nodes;
    road->NodeCount = d.nodeCount;
    road->Width = d.width;
    road->Height = d.height;
    road->LineWidth = d.lineWidth;
    road->LineLength = d.lineLength;
    go->SetActive(true);
    return *road;
  }
  static std::vector<Vector3> Straight() { return {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}; }

  test::TestEngine world_;
};

// True when triangle (a, b, c) appears clockwise to a viewer at eye looking at it: its front.
bool ClockwiseFrom(const Vector3& eye, const Vector3& a, const Vector3& b, const Vector3& c) {
  const Vector3 centre = (a + b + c) / 3.0f;
  const Vector3 look = centre - eye;
  const Vector3 hint = std::abs(glm::normalize(look).y) > 0.9f ? engine::math::kForward : engine::math::kUp;
  const engine::Quaternion view = engine::math::LookRotation(look, hint);
  const engine::Quaternion toView = glm::inverse(view);
  auto screen = [&](const Vector3& p) {
    const Vector3 q = toView * (p - eye);  // x right, y up, z into the screen
    return Vector2(q.x / q.z, q.y / q.z);
  };
  const Vector2 p = screen(a), q = screen(b), r = screen(c);
  const float area2 = (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y);  // > 0 counter-clockwise
  return area2 < 0;
}

// Every triangle of mesh seen from outside (eyeFor gives the viewpoint for a triangle's centre).
template <class EyeFor>
int CountClockwise(const Mesh& mesh, EyeFor eyeFor) {
  int clockwise = 0;
  const auto& v = mesh.vertices();
  const auto& t = mesh.triangles();
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vector3 centre = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
    if (ClockwiseFrom(eyeFor(centre, i / 3), v[t[i]], v[t[i + 1]], v[t[i + 2]])) ++clockwise;
  }
  return clockwise;
}

TEST_F(RoadTest, AStraightLevelRoadHasItsEdgesWhereTheWidthAndHeightPutThem) {
  Road& road = MakeRoad({.nodes = Straight(), .nodeCount = 11, .width = 4, .height = 1, .lineWidth = 0.5f});
  const int n = 11;
  ASSERT_EQ(road.curveFrames().size(), 11u);

  const Mesh& top = MeshOf(road.top());
  ASSERT_EQ(top.vertexCount(), 2 * n);
  ASSERT_EQ(top.triangles().size(), 6u * (n - 1));
  for (int i = 0; i < n; ++i) {
    ExpectNear(top.vertices()[i], {2, 1, 2.0f * i});
    ExpectNear(top.vertices()[n + i], {-2, 1, 2.0f * i});
  }
  EXPECT_EQ(std::vector<int>(top.triangles().begin(), top.triangles().begin() + 6),
            (std::vector<int>{0, n, n + 1, 0, n + 1, 1}));
  EXPECT_TRUE(top.uv().empty());
  EXPECT_TRUE(top.normals().empty());

  const Mesh& right = MeshOf(road.right());
  const Mesh& left = MeshOf(road.left());
  for (int i = 0; i < n; ++i) {
    ExpectNear(right.vertices()[i], {2, 1, 2.0f * i});
    ExpectNear(right.vertices()[n + i], {2, 0, 2.0f * i});
    ExpectNear(left.vertices()[i], {-2, 1, 2.0f * i});
    ExpectNear(left.vertices()[n + i], {-2, 0, 2.0f * i});
  }
  EXPECT_EQ(std::vector<int>(right.triangles().begin(), right.triangles().begin() + 6),
            (std::vector<int>{n, 0, 1, n, 1, n + 1}));
  std::vector<int> mirrored = right.triangles();
  std::reverse(mirrored.begin(), mirrored.end());
  EXPECT_EQ(left.triangles(), mirrored);
  // The walls' recalculated normals point outwards.
  ExpectNear(right.normals()[3], {1, 0, 0});
  ExpectNear(left.normals()[3], {-1, 0, 0});

  const Mesh& line = MeshOf(road.line());
  ExpectNear(line.vertices()[4], {0.25f, 1.05f, 8});
  ExpectNear(line.vertices()[n + 4], {-0.25f, 1.05f, 8});
  EXPECT_EQ(line.triangles(), top.triangles());

  const Mesh& front = MeshOf(road.front());
  ASSERT_EQ(front.vertexCount(), 4);
  ExpectNear(front.vertices()[0], {-2, 1, 0});
  ExpectNear(front.vertices()[1], {2, 1, 0});
  ExpectNear(front.vertices()[2], {-2, 0, 0});
  ExpectNear(front.vertices()[3], {2, 0, 0});
  EXPECT_EQ(front.triangles(), (std::vector<int>{2, 0, 3, 0, 1, 3}));
  const Mesh& back = MeshOf(road.back());
  ExpectNear(back.vertices()[0], {-2, 1, 20});
  ExpectNear(back.vertices()[3], {2, 0, 20});
  EXPECT_EQ(back.triangles(), (std::vector<int>{3, 1, 0, 3, 0, 2}));

  // Surfaces are children of the road at the world origin, with their materials' slots set.
  for (GameObject* s : {road.top(), road.front(), road.back(), road.left(), road.right(), road.line()}) {
    EXPECT_EQ(s->transform().parent(), &road.transform());
    EXPECT_EQ(s->transform().position(), Vector3(0));
    EXPECT_NE(s->GetComponent<engine::MeshRenderer>(), nullptr);
  }
}

TEST_F(RoadTest, EverySurfaceFacesOutwardsOnAWindingClimbingRoad) {
  const std::vector<Vector3> nodes = {{0, 0, 0}, {4, 2, 15}, {-3, 5, 30}, {2, 1, 45}, {0, -2, 60}};
  Road& road = MakeRoad({.nodes = nodes, .nodeCount = 60, .width = 6, .height = 1.5f});
  const int n = 60;
  const Mesh& top = MeshOf(road.top());
  const auto& tv = top.vertices();
  // Right of travel at a sample, from the top's own edges (independent of any winding).
  auto rightAt = [&](int i) { return glm::normalize(tv[i] - tv[n + i]); };
  auto sampleOf = [&](const Vector3& c) {
    int best = 0;
    for (int i = 1; i < n; ++i)
      if (glm::distance(road.curveFrames()[i].position, c) < glm::distance(road.curveFrames()[best].position, c)) best = i;
    return best;
  };
  const int triangles = 2 * (n - 1);
  EXPECT_EQ(CountClockwise(top, [](const Vector3& c, size_t) { return c + Vector3(0, 20, 0); }), triangles);
  EXPECT_EQ(CountClockwise(MeshOf(road.line()), [](const Vector3& c, size_t) { return c + Vector3(0, 20, 0); }),
            triangles);
  EXPECT_EQ(CountClockwise(MeshOf(road.right()), [&](const Vector3& c, size_t) { return c + 10.0f * rightAt(sampleOf(c)); }),
            triangles);
  EXPECT_EQ(CountClockwise(MeshOf(road.left()), [&](const Vector3& c, size_t) { return c - 10.0f * rightAt(sampleOf(c)); }),
            triangles);
  // The caps: from before the start looking along the road, and from beyond the end looking back.
  const Vector3 startDir = glm::normalize(road.curveFrames()[1].position - road.curveFrames()[0].position);
  const Vector3 endDir = glm::normalize(road.curveFrames()[n - 1].position - road.curveFrames()[n - 2].position);
  EXPECT_EQ(CountClockwise(MeshOf(road.front()), [&](const Vector3& c, size_t) { return c - 10.0f * startDir; }), 2);
  EXPECT_EQ(CountClockwise(MeshOf(road.back()), [&](const Vector3& c, size_t) { return c + 10.0f * endDir; }), 2);
  // And none of them shows its front from the other side.
  EXPECT_EQ(CountClockwise(top, [](const Vector3& c, size_t) { return c - Vector3(0, 20, 0); }), 0);
  EXPECT_EQ(CountClockwise(MeshOf(road.front()), [&](const Vector3& c, size_t) { return c + 10.0f * startDir; }), 0);
}

TEST_F(RoadTest, OnAClimbTheFrontCapLeansWithTheSlopeAndTheBackCapHangsStraightDown) {
  Road& road = MakeRoad({.nodes = {{0, 0, 0}, {0, 5, 10}, {0, 10, 20}}, .nodeCount = 9, .width = 4, .height = 1});
  const auto& f = MeshOf(road.front()).vertices();
  const Vector3 frontDrop = f[0] - f[2];
  const Vector3 climb = glm::normalize(road.curveFrames()[1].position - road.curveFrames()[0].position);
  EXPECT_NEAR(glm::length(frontDrop), 1, 1e-4f);
  EXPECT_NEAR(glm::dot(frontDrop, climb), 0, 1e-4f);  // along the tilted up
  EXPECT_LT(frontDrop.z, -0.1f);                      // leaning back against the climb
  const auto& b = MeshOf(road.back()).vertices();
  ExpectNear(b[0] - b[2], {0, 1, 0});
  ExpectNear(b[1] - b[3], {0, 1, 0});
  // The top stands H above the spline along the tilted up, so a little less than H higher.
  EXPECT_LT(MeshOf(road.top()).vertices()[0].y, 1.0f);
  EXPECT_GT(MeshOf(road.top()).vertices()[0].y, 0.8f);
}

TEST_F(RoadTest, TwoSamplesMakeOneStraightQuadFromTheFirstNodeToTheLast) {
  Road& road = MakeRoad({.nodes = {{0, 0, 0}, {10, 0, 10}, {0, 0, 20}}, .nodeCount = 2, .width = 2, .height = 1});
  const Mesh& top = MeshOf(road.top());
  ASSERT_EQ(top.vertexCount(), 4);
  EXPECT_EQ(top.triangles().size(), 6u);
  ExpectNear(top.vertices()[0], {1, 1, 0});
  ExpectNear(top.vertices()[1], {1, 1, 20});
  // Both caps take the direction first node -> last node (+z): their edges run along x.
  ExpectNear(MeshOf(road.front()).vertices()[1] - MeshOf(road.front()).vertices()[0], {2, 0, 0});
  ExpectNear(MeshOf(road.back()).vertices()[1] - MeshOf(road.back()).vertices()[0], {2, 0, 0});
}

TEST_F(RoadTest, SamplesAreEvenInSplineParameterAndTheLineRepeatsEveryLineLengthSamples) {
  Road& road = MakeRoad({.nodes = {{0, 0, 0}, {0, 0, 90}, {0, 0, 100}}, .nodeCount = 31, .lineLength = 10});
  const auto& frames = road.curveFrames();
  ASSERT_EQ(frames.size(), 31u);
  for (int i = 0; i < 31; ++i) EXPECT_EQ(frames[i].position, road.spline()->PositionAt(i / 30.0f)) << i;
  // The long first segment gets half the samples, so its steps are far longer.
  EXPECT_GT(frames[1].position.z - frames[0].position.z, 4 * (frames[30].position.z - frames[29].position.z));
  const auto& uv = MeshOf(road.line()).uv();
  ASSERT_EQ(uv.size(), 62u);
  EXPECT_FLOAT_EQ(uv[25].x, 1);
  EXPECT_FLOAT_EQ(uv[25].y, 2.5f);
  EXPECT_FLOAT_EQ(uv[31 + 25].x, 0);
  EXPECT_FLOAT_EQ(uv[31 + 25].y, 2.5f);
}

TEST_F(RoadTest, PreviewMeshReusesTheSixChildrenWithNewMeshesAndDefaultMaterials) {
  Road& road = MakeRoad({.nodes = Straight()});
  auto ownTop = std::make_shared<engine::Material>(engine::ShaderKind::UnlitColor);
  road.TopMaterial = ownTop;
  GameObject* top = road.top();
  const auto firstMesh = top->GetComponent<engine::MeshFilter>()->sharedMesh();
  EXPECT_EQ(road.transform().childCount(), 7);  // Refer and the six surfaces

  road.PathNodes.push_back({0, 3, 30});
  road.PreviewMesh();
  road.PreviewMesh();
  EXPECT_EQ(road.transform().childCount(), 7);
  EXPECT_EQ(road.top(), top);
  EXPECT_NE(top->GetComponent<engine::MeshFilter>()->sharedMesh(), firstMesh);
  EXPECT_EQ(road.curveFrames().size(), 11u);  // cleared before sampling again
  ExpectNear(road.curveFrames().back().position, {0, 3, 30});

  EXPECT_EQ(top->GetComponent<engine::MeshRenderer>()->sharedMaterial(), ownTop);  // kept
  const auto wall = engine::Resources::Load<engine::Material>("Right");
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(road.LeftMaterial, wall);
  EXPECT_EQ(road.right()->GetComponent<engine::MeshRenderer>()->sharedMaterial(), wall);
  EXPECT_EQ(road.left()->GetComponent<engine::MeshRenderer>()->sharedMaterial(), wall);
  EXPECT_EQ(road.ForntMaterial, engine::Resources::Load<engine::Material>("Front"));
  EXPECT_EQ(road.back()->GetComponent<engine::MeshRenderer>()->sharedMaterial(), road.ForntMaterial);
  ASSERT_NE(road.LineMaterial, nullptr);
  EXPECT_NE(road.LineMaterial->mainTexture, nullptr);
  EXPECT_TRUE(road.LineMaterial->transparent);
}

TEST_F(RoadTest, TheCreationBuildLoadsNoDefaultMaterial) {
  Road& road = MakeRoad({.nodes = Straight()});
  EXPECT_EQ(road.TopMaterial, nullptr);
  EXPECT_EQ(road.top()->GetComponent<engine::MeshRenderer>()->sharedMaterial(), nullptr);
}

TEST_F(RoadTest, HideSwitchesTheChildrenOffAndTheNextBuildOn) {
  Road& road = MakeRoad({.nodes = Straight()});
  road.Hide();
  for (GameObject* child : road.gameObject().ChildObjects()) EXPECT_FALSE(child->activeSelf()) << child->name();
  EXPECT_TRUE(road.gameObject().activeSelf());
  road.PreviewMesh();
  for (GameObject* child : road.gameObject().ChildObjects()) EXPECT_TRUE(child->activeSelf()) << child->name();
}

TEST_F(RoadTest, PreviewMeshWithFewerThanTwoNodesSaysSoAndKeepsTheRoad) {
  Road& road = MakeRoad({.nodes = Straight()});
  const auto before = road.top()->GetComponent<engine::MeshFilter>()->sharedMesh();
  road.Hide();
  for (size_t count : {1u, 0u}) {
    world_.log().Clear();
    road.PathNodes.resize(count);
    road.PreviewMesh();
    EXPECT_TRUE(world_.log().Has(LogLevel::Error, "路径长度需要大于2才能生成路径")) << count;
    EXPECT_EQ(road.top()->GetComponent<engine::MeshFilter>()->sharedMesh(), before);
    EXPECT_FALSE(road.top()->activeSelf());  // it stopped before switching anything on
    EXPECT_EQ(road.TopMaterial, nullptr);    // nor loaded defaults
  }
  // Exactly two are enough.
  world_.log().Clear();
  road.PathNodes = {{0, 0, 0}, {0, 0, 5}};
  road.PreviewMesh();
  EXPECT_EQ(world_.log().Count(LogLevel::Error), 0);
  EXPECT_NE(road.top()->GetComponent<engine::MeshFilter>()->sharedMesh(), before);
}

TEST_F(RoadTest, FewerThanTwoSamplesBuildNothingAndSaySo) {
  for (int count : {1, 0, -4}) {
    world_.log().Clear();
    Road& road = MakeRoad({.nodes = Straight(), .nodeCount = count});
    EXPECT_TRUE(world_.log().HasFragment(LogLevel::Error, "NodeCount is " + std::to_string(count))) << count;
    EXPECT_EQ(road.top(), nullptr);
    EXPECT_NE(road.refer(), nullptr);
    road.PreviewMesh();
    EXPECT_EQ(road.top(), nullptr);
  }
  // A creation build with too few nodes says so and leaves a harmless flat road.
  world_.log().Clear();
  Road& lone = MakeRoad({.nodes = {{1, 2, 3}}, .nodeCount = 5});
  EXPECT_TRUE(world_.log().HasFragment(LogLevel::Warning, "1 path nodes"));
  ASSERT_NE(lone.top(), nullptr);
  for (const Vector3& v : MeshOf(lone.top()).vertices()) EXPECT_FALSE(glm::any(glm::isnan(v)));
}

TEST(RoadSceneTest, ARoadInASceneFileIsBuiltBeforeTheFirstFrame) {
  test::TestPackage pkg;
  pkg.AddFile("Resources/RoadTop.mat", R"({"shader": "UnlitColor", "color": [1, 0.8, 0.8, 1]})");
  pkg.AddScene("Start", R"({"name": "Start", "objects": []})");
  pkg.AddScene("Level", R"({"name": "Level", "objects": [
      {"name": "Road", "components": [{"type": "Road", "fields": {
          "NodeCount": 20, "Width": 6, "Height": 1.5, "LineWidth": 0.3, "LineLength": 8,
          "PathNodes": [[0, 0, 0], [0, 1, 20], [3, 0, 40]],
          "TopMaterial": {"asset": "RoadTop"}}}]}]})");
  test::TestEngine world(test::TestEngineOptions{.packageDir = pkg.path(), .useDataDir = false});
  engine::Scene* scene = world.engine().sceneManager().LoadSceneNow(1);
  ASSERT_NE(scene, nullptr) << (world.log().Lines().empty() ? "" : world.log().Lines().back().text);
  GameObject* go = GameObject::Find("Road");
  ASSERT_NE(go, nullptr);
  Road* road = go->GetComponent<Road>();
  ASSERT_NE(road, nullptr);
  ASSERT_NE(road->top(), nullptr);
  EXPECT_EQ(MeshOf(road->top()).vertexCount(), 40);
  ASSERT_NE(road->TopMaterial, nullptr);
  EXPECT_EQ(road->top()->GetComponent<engine::MeshRenderer>()->sharedMaterial(), road->TopMaterial);
  EXPECT_EQ(road->top()->scene(), scene);
}

TEST_F(RoadTest, TheFirstLevelsRoadsRunLongRiseAndFallAndWindGently) {
  engine::Scene* scene = world_.engine().sceneManager().LoadSceneNow(1);
  ASSERT_NE(scene, nullptr) << (world_.log().Lines().empty() ? "" : world_.log().Lines().back().text);
  // Three roads: the start, the far side of the gap, the raised stretch to the finish.
  std::vector<Road*> roads;
  for (const char* name : {"Road", "Road2", "Road3"}) {
    GameObject* go = GameObject::Find(name);
    ASSERT_NE(go, nullptr) << name;
    roads.push_back(go->GetComponent<Road>());
    ASSERT_NE(roads.back(), nullptr) << name;
  }
  float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
  for (Road* road : roads) {
    SCOPED_TRACE(road->gameObject().name());
    EXPECT_GE(road->PathNodes.size(), 10u);
    EXPECT_GE(road->NodeCount, 100);
    // Wide enough for her lane and the gates' pairs side by side.
    EXPECT_GE(road->Width, 8);
    EXPECT_LE(road->Width, 12);
    EXPECT_GE(road->Height, 1);
    for (auto* m : {road->TopMaterial.get(), road->ForntMaterial.get(), road->LeftMaterial.get(), road->LineMaterial.get()})
      EXPECT_NE(m, nullptr);
    for (const auto& f : road->curveFrames()) {
      minY = std::min(minY, f.position.y + road->Height);
      maxY = std::max(maxY, f.position.y + road->Height);
      minX = std::min(minX, f.position.x);
      maxX = std::max(maxX, f.position.x);
    }
  }
  EXPECT_GT(maxY - minY, 3);
  // It winds, but little: her lane is a fixed band of world x.
  EXPECT_GT(maxX - minX, 0.5f);
  EXPECT_LT(maxX - minX, 2);
  EXPECT_GT(roads.back()->curveFrames().back().position.z - roads.front()->curveFrames().front().position.z, 300);
  // The player starts on the first road's top at the origin.
  const auto& frames = roads.front()->curveFrames();
  const Mesh& top = MeshOf(roads.front()->top());
  const int n = top.vertexCount() / 2;
  int nearest = 0;
  for (int i = 0; i < n; ++i)
    if (std::abs(frames[i].position.z) < std::abs(frames[nearest].position.z)) nearest = i;
  EXPECT_NEAR((top.vertices()[nearest].y + top.vertices()[n + nearest].y) / 2, 0, 0.05f);
  EXPECT_EQ(world_.log().Count(LogLevel::Error), 0);
}

// The road carries her: the top is a collider on the "Road" layer that rays find and that a
// capsule with gravity stands and walks on.

// The road's top under (x, z), by a ray straight down on the "Road" layer; NaN off the road.
float SurfaceY(float x, float z) {
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast({x, 50, z}, {0, -1, 0}, hit, 100.0f, engine::LayerMask::GetMask({"Road"})))
    return std::numeric_limits<float>::quiet_NaN();
  return hit.point.y;
}

// A player-like walker: a capsule of height 2 whose feet are at its object's position.
GameObject* Walker(const Vector3& at) {
  GameObject* go = GameObject::Create("Walker");
  go->transform().set_position(at);
  auto* rb = go->AddComponent<engine::Rigidbody>();
  rb->constraints = engine::RigidbodyConstraints::FreezeRotation;
  auto* capsule = go->AddComponent<engine::CapsuleCollider>();
  capsule->center = {0, 1, 0};
  capsule->radius = 0.4f;
  capsule->height = 2;
  return go;
}

TEST_F(RoadTest, TheTopIsAColliderOnTheRoadLayerThatRaysFind) {
  Road& road = MakeRoad({.nodes = Straight()});
  GameObject* top = road.top();
  EXPECT_EQ(top->layer(), engine::LayerMask::NameToLayer("Road"));
  auto* collider = top->GetComponent<engine::MeshCollider>();
  ASSERT_NE(collider, nullptr);
  EXPECT_EQ(collider->mesh(), top->GetComponent<engine::MeshFilter>()->sharedMesh());
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast({1.5f, 15, 12}, {0, -1, 0}, hit, 100.0f, engine::LayerMask::GetMask({"Road"})));
  EXPECT_EQ(hit.collider, collider);
  EXPECT_NEAR(hit.point.y, 1, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  // Beside the road (width 4) a ray finds nothing; the walls, caps and line have no collider.
  EXPECT_TRUE(std::isnan(SurfaceY(2.5f, 12)));
  for (GameObject* other : {road.left(), road.right(), road.front(), road.back(), road.line()})
    EXPECT_EQ(other->GetComponent<engine::Collider>(), nullptr) << other->name();
}

TEST_F(RoadTest, ARebuildGivesTheColliderTheNewTop) {
  Road& road = MakeRoad({.nodes = Straight()});
  road.Height = 3;
  road.PreviewMesh();
  auto* collider = road.top()->GetComponent<engine::MeshCollider>();
  EXPECT_EQ(collider->mesh(), road.top()->GetComponent<engine::MeshFilter>()->sharedMesh());
  EXPECT_NEAR(SurfaceY(0, 12), 3, 1e-4f);
  EXPECT_EQ(road.top()->GetComponents<engine::MeshCollider>().size(), 1u);
}

TEST_F(RoadTest, ACapsuleDroppedOnTheRoadLandsOnItsTop) {
  MakeRoad({.nodes = Straight()});
  GameObject* walker = Walker({0.5f, 4, 8});
  for (int i = 0; i < 150; ++i) world_.engine().Frame(0.02f);
  EXPECT_NEAR(walker->transform().position().y, 1, 0.03f);
  EXPECT_LT(std::abs(walker->GetComponent<engine::Rigidbody>()->velocity.y), 0.05f);
}

TEST_F(RoadTest, SheWalksUpAndDownARiseWithoutSinkingThrough) {
  // Flat, up 1.5 over 12 units, flat, down again, flat.
  MakeRoad({.nodes = {{0, 0, -5}, {0, 0, 10}, {0, 1.5f, 22}, {0, 1.5f, 30}, {0, 0, 42}, {0, 0, 70}},
            .nodeCount = 300,
            .width = 6});
  GameObject* walker = Walker({0, 1.5f, 0});
  auto* move = walker->AddComponent<PlayerMovePart>();
  for (int i = 0; i < 60; ++i) world_.engine().Frame(0.02f);  // she lands first
  ASSERT_NEAR(walker->transform().position().y, SurfaceY(0, 0), 0.03f);
  move->CanMove = true;
  float highest = 0, worstBelow = 0, worstAbove = 0;
  int frames = 0;
  while (walker->transform().position().z < 55) {
    world_.engine().Frame(0.02f);
    const Vector3 p = walker->transform().position();
    const float surface = SurfaceY(p.x, p.z);
    ASSERT_FALSE(std::isnan(surface)) << "off the road at z " << p.z;
    worstBelow = std::max(worstBelow, surface - p.y);
    worstAbove = std::max(worstAbove, p.y - surface);
    highest = std::max(highest, p.y);
    ASSERT_LT(++frames, 2000) << "she stopped at z " << p.z;
  }
  EXPECT_GT(highest, 2.45f);  // over the top of the rise (2.5)
  // Each frame's step forward goes a little into the climb, and the next physics step lifts her
  // out again: a few centimetres, never through.
  EXPECT_LT(worstBelow, 0.1f);
  EXPECT_LT(worstAbove, 0.15f);  // nor flying off where it falls away
  const Vector3 end = walker->transform().position();
  EXPECT_NEAR(end.y, SurfaceY(end.x, end.z), 0.03f);
}

TEST_F(RoadTest, ACapsuleWalksTheWholeFirstLevelRoadOnItsTop) {
  ASSERT_NE(world_.engine().sceneManager().LoadSceneNow(1), nullptr);
  Road* road = GameObject::Find("Road")->GetComponent<Road>();
  const auto& frames = road->curveFrames();
  ASSERT_GE(frames.size(), 2u);
  // The centre line's x at z, where a player steering along the middle would be.
  auto centreX = [&](float z) {
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
      const Vector3 a = frames[i].position, b = frames[i + 1].position;
      if (z >= a.z && z <= b.z && b.z > a.z) return a.x + (b.x - a.x) * (z - a.z) / (b.z - a.z);
    }
    return z < frames.front().position.z ? frames.front().position.x : frames.back().position.x;
  };
  const float startZ = frames.front().position.z + 2, endZ = frames.back().position.z - 2;
  GameObject* walker = Walker({centreX(startZ), SurfaceY(centreX(startZ), startZ) + 0.5f, startZ});
  auto* move = walker->AddComponent<PlayerMovePart>();
  for (int i = 0; i < 60; ++i) world_.engine().Frame(0.02f);
  move->CanMove = true;
  float worstBelow = 0, worstAbove = 0;
  int steps = 0;
  while (walker->transform().position().z < endZ) {
    Vector3 p = walker->transform().position();
    p.x = centreX(p.z);
    walker->transform().set_position(p);
    world_.engine().Frame(0.02f);
    p = walker->transform().position();
    const float surface = SurfaceY(p.x, p.z);
    ASSERT_FALSE(std::isnan(surface)) << "off the road at z " << p.z;
    worstBelow = std::max(worstBelow, surface - p.y);
    worstAbove = std::max(worstAbove, p.y - surface);
    ASSERT_LT(++steps, 20000) << "she stopped at z " << p.z;
  }
  // At her walking speed she stays within a few centimetres of the top over the whole road.
  EXPECT_LT(worstBelow, 0.1f);
  EXPECT_LT(worstAbove, 0.1f);
}

}  // namespace
}  // namespace cw
