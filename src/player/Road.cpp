#include "player/Road.h"

#include <algorithm>
#include <string>

#include "platform/log/Log.h"
#include "platform/object/LayerMask.h"
#include "platform/object/Transform.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/serialize/ComponentRegistry.h"

namespace cw {

using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Samples of one road: the package's longest takes a few hundred; each costs vertices on six
// surfaces and the collider's triangles.
constexpr int kMaxNodeCount = 20000;

// How far the centre line floats above the top, against z-fighting.
constexpr float kLineLift = 0.05f;

const std::vector<engine::CurveFrame>& NoFrames() {
  static const std::vector<engine::CurveFrame> none;
  return none;
}

}  // namespace

void Road::Register() {
  engine::ComponentRegistry::Register<Road>("Road")
      .Field("NodeCount", &Road::NodeCount, 0, kMaxNodeCount)
      .Field("Width", &Road::Width)
      .Field("Height", &Road::Height)
      .Field("LineWidth", &Road::LineWidth)
      .Field("LineLength", &Road::LineLength)
      .Field("PathNodes", &Road::PathNodes)
      .Field("TopMaterial", &Road::TopMaterial)
      .Field("ForntMaterial", &Road::ForntMaterial)
      .Field("LeftMaterial", &Road::LeftMaterial)
      .Field("LineMaterial", &Road::LineMaterial);
}

const std::vector<engine::CurveFrame>& Road::curveFrames() const { return _curveFrames ? *_curveFrames : NoFrames(); }

void Road::Awake() {
  // The creation build: nodes and materials as the level gives them.
  _curveFrames.emplace();
  _cubicSpline3 = std::make_shared<engine::CatmullRomSpline>(PathNodes);
  if (PathNodes.size() < 2)
    engine::Log::Warning("Road \"" + gameObject().name() + "\": " + std::to_string(PathNodes.size()) +
                         " path nodes; a road needs at least 2");
  FillNodeList();
  if (CanBuildSurfaces()) BuildSurfaces();
  SwitchChildrenOn();
}

void Road::PreviewMesh() {
  FindOrMakeRefer();
  if (!_curveFrames) _curveFrames.emplace();
  if (PathNodes.size() < 2) {
    engine::Log::Error("路径长度需要大于2才能生成路径");
    return;
  }
  SwitchChildrenOn();
  if (!TopMaterial) TopMaterial = engine::Resources::Load<Material>("Top");
  if (!ForntMaterial) ForntMaterial = engine::Resources::Load<Material>("Front");
  if (!LeftMaterial) LeftMaterial = engine::Resources::Load<Material>("Right");
  if (!LineMaterial) LineMaterial = engine::Resources::Load<Material>("Line");
  _cubicSpline3 = std::make_shared<engine::CatmullRomSpline>(PathNodes);
  _curveFrames->clear();
  FillNodeList();
  if (CanBuildSurfaces()) BuildSurfaces();
}

void Road::Hide() {
  for (GameObject* child : gameObject().ChildObjects()) child->SetActive(false);
}

void Road::SwitchChildrenOn() {
  for (GameObject* child : gameObject().ChildObjects()) child->SetActive(true);
}

void Road::FindOrMakeRefer() {
  if (_refer) return;
  for (Transform* child : transform().children()) {
    if (child->gameObject().name() == "Refer") {
      _refer = child;
      return;
    }
  }
  GameObject* refer = GameObject::Create("Refer");
  refer->transform().SetParent(&transform(), true);
  _refer = &refer->transform();
}

void Road::FillNodeList() {
  FindOrMakeRefer();
  if (!_curveFrames) _curveFrames.emplace();
  if (NodeCount <= 0) return;
  // One sample would need t = 0 / 0; it takes the start of the spline.
  const float steps = NodeCount > 1 ? static_cast<float>(NodeCount - 1) : 1.0f;
  for (int i = 0; i < NodeCount; ++i) _curveFrames->push_back(_cubicSpline3->FrameAt(static_cast<float>(i) / steps));
}

bool Road::CanBuildSurfaces() const {
  // Every surface steps from one sample to the next, and the caps take the direction of the first
  // and last steps: fewer than two samples have none.
  if (NodeCount >= 2) return true;
  engine::Log::Error("Road \"" + gameObject().name() + "\": NodeCount is " + std::to_string(NodeCount) +
                     "; a road needs at least 2 samples, nothing was built");
  return false;
}

void Road::BuildSurfaces() {
  AddTopSurface(TopMaterial);
  AddFrontSurface(ForntMaterial);
  AddRightSurface(LeftMaterial);
  AddLeftSurface(LeftMaterial);
  AddBackSurface(ForntMaterial);
  AddLineSurface(LineMaterial);
}

// The reference transform stands at sample i and looks at the next one with world up as the up
// hint, so right is always horizontal and up leans with the climb. The last sample takes the
// direction of the last step.
void Road::Orientation(int i, Vector3& right, Vector3& up) {
  const auto& f = *_curveFrames;
  const int n = static_cast<int>(f.size());
  Transform& refer = *_refer.Get();
  if (i < n - 1) {
    refer.set_position(f[i].position);
    refer.LookAt(f[i + 1].position, engine::math::kUp);
  } else {
    refer.set_position(f[n - 2].position);
    refer.LookAt(f[n - 1].position, engine::math::kUp);
    refer.set_position(f[n - 1].position);
  }
  right = refer.right();
  up = refer.up();
}

Mesh& Road::PutSurface(engine::ObjectRef<GameObject>& field, const char* name, const std::shared_ptr<Material>& material,
                       std::vector<Vector3> vertices, std::vector<int> triangles) {
  GameObject* go = field.Get();
  if (!go) {
    // A new object stands at the world origin unturned, so the vertices are world positions.
    go = GameObject::Create(name);
    field = go;
  }
  auto* filter = GetMeshComponent<engine::MeshFilter>(go->transform());
  auto* renderer = GetMeshComponent<engine::MeshRenderer>(go->transform());
  auto mesh = std::make_shared<Mesh>();
  mesh->set_name(name);
  mesh->set_vertices(std::move(vertices));
  mesh->set_triangles(std::move(triangles));
  mesh->RecalculateBounds();
  filter->set_sharedMesh(mesh);
  renderer->set_sharedMaterial(material);
  go->transform().SetParent(&transform(), true);
  return *mesh;
}

namespace {

// Two triangles per step between the first half (one edge) and the second half (the other edge).
std::vector<int> StripTriangles(int n) {
  std::vector<int> tris;
  tris.reserve(static_cast<size_t>(std::max(n - 1, 0)) * 6);
  for (int j = 0; j + 1 < n; ++j) {
    for (int k : {j, j + n, j + 1 + n, j, j + 1 + n, j + 1}) tris.push_back(k);
  }
  return tris;
}

// The wall's order: bottom edge first in each triangle, so it faces away from the road's middle.
std::vector<int> WallTriangles(int n) {
  std::vector<int> tris;
  tris.reserve(static_cast<size_t>(std::max(n - 1, 0)) * 6);
  for (int j = 0; j + 1 < n; ++j) {
    for (int k : {j + n, j, j + 1, j + n, j + 1, j + n + 1}) tris.push_back(k);
  }
  return tris;
}

}  // namespace

void Road::AddTopSurface(const std::shared_ptr<Material>& material) {
  const int n = static_cast<int>(_curveFrames->size());
  std::vector<Vector3> v(static_cast<size_t>(2 * n));
  for (int i = 0; i < n; ++i) {
    Vector3 r, u;
    Orientation(i, r, u);
    const Vector3& p = (*_curveFrames)[i].position;
    v[i] = p + r * (Width / 2) + u * Height;
    v[n + i] = p - r * (Width / 2) + u * Height;
  }
  PutSurface(_top, "Top", material, std::move(v), StripTriangles(n));
  // She walks on the top: its own triangles are its collider, on the layer rays look for.
  GameObject& top = *_top.Get();
  top.set_layer(engine::LayerMask::NameToLayer("Road"));
  auto* collider = GetMeshComponent<engine::MeshCollider>(top.transform());
  collider->sharedMesh = top.GetComponent<engine::MeshFilter>()->sharedMesh();
}

void Road::AddRightSurface(const std::shared_ptr<Material>& material) {
  const int n = static_cast<int>(_curveFrames->size());
  std::vector<Vector3> v(static_cast<size_t>(2 * n));
  for (int i = 0; i < n; ++i) {
    Vector3 r, u;
    Orientation(i, r, u);
    const Vector3 topEdge = (*_curveFrames)[i].position + r * (Width / 2) + u * Height;
    v[i] = topEdge;
    v[n + i] = topEdge - u * Height;
  }
  Mesh& mesh = PutSurface(_right, "Right", material, std::move(v), WallTriangles(n));
  mesh.RecalculateNormals();
  mesh.RecalculateBounds();
  mesh.RecalculateTangents();
}

void Road::AddLeftSurface(const std::shared_ptr<Material>& material) {
  const int n = static_cast<int>(_curveFrames->size());
  std::vector<Vector3> v(static_cast<size_t>(2 * n));
  for (int i = 0; i < n; ++i) {
    Vector3 r, u;
    Orientation(i, r, u);
    const Vector3 topEdge = (*_curveFrames)[i].position - r * (Width / 2) + u * Height;
    v[i] = topEdge;
    v[n + i] = topEdge - u * Height;
  }
  std::vector<int> tris = WallTriangles(n);
  std::reverse(tris.begin(), tris.end());  // the mirror image of the right wall faces left
  Mesh& mesh = PutSurface(_left, "Left", material, std::move(v), std::move(tris));
  mesh.RecalculateNormals();
  mesh.RecalculateBounds();
  mesh.RecalculateTangents();
}

void Road::AddFrontSurface(const std::shared_ptr<Material>& material) {
  Vector3 r, u;
  Orientation(0, r, u);
  const Vector3& p = _curveFrames->front().position;
  const Vector3 a = p - r * (Width / 2) + u * Height;
  const Vector3 b = p + r * (Width / 2) + u * Height;
  // The cap's lower edge follows the tilted up of the first step.
  std::vector<Vector3> v = {a, b, a - u * Height, b - u * Height};
  std::vector<int> tris = {3, 1, 0, 3, 0, 2};
  std::reverse(tris.begin(), tris.end());  // faces back, towards the road's approach
  PutSurface(_front, "Front", material, std::move(v), std::move(tris));
}

void Road::AddBackSurface(const std::shared_ptr<Material>& material) {
  const int n = static_cast<int>(_curveFrames->size());
  Vector3 r, u;
  Orientation(n - 1, r, u);
  const Vector3& p = _curveFrames->back().position;
  const Vector3 a = p - r * (Width / 2) + u * Height;
  const Vector3 b = p + r * (Width / 2) + u * Height;
  // The back cap's lower edge hangs straight down, whatever the slope of the last step.
  const Vector3 down(0, Height, 0);
  std::vector<Vector3> v = {a, b, a - down, b - down};
  PutSurface(_back, "Back", material, std::move(v), {3, 1, 0, 3, 0, 2});
}

void Road::AddLineSurface(const std::shared_ptr<Material>& material) {
  const int n = static_cast<int>(_curveFrames->size());
  const float lift = Height + kLineLift;
  if (LineLength <= 0)
    engine::Log::Warning("Road \"" + gameObject().name() +
                         "\": LineLength must be above 0 for the centre line texture to repeat; it is stretched once");
  // With no repeat length given, the texture runs once along the whole line instead of dividing by 0.
  const float repeat = LineLength > 0 ? LineLength : static_cast<float>(std::max(n - 1, 1));
  std::vector<Vector3> v(static_cast<size_t>(2 * n));
  std::vector<Vector2> uv(static_cast<size_t>(2 * n));
  for (int i = 0; i < n; ++i) {
    Vector3 r, u;
    Orientation(i, r, u);
    const Vector3& p = (*_curveFrames)[i].position;
    const float along = static_cast<float>(i) / repeat;
    v[i] = p + r * (LineWidth / 2) + u * lift;
    uv[i] = {1, along};
    v[n + i] = p - r * (LineWidth / 2) + u * lift;
    uv[n + i] = {0, along};
  }
  Mesh& mesh = PutSurface(_line, "Line", material, std::move(v), StripTriangles(n));
  mesh.set_uv(std::move(uv));
}

}  // namespace cw
