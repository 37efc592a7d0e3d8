// Road: turns a few hand-placed path nodes into the raised, winding road of a level. An open
// Catmull-Rom spline is laid through PathNodes and sampled NodeCount times (evenly in spline
// parameter); from the samples six child meshes are built, in world coordinates: the top, the two
// side walls, the front and back caps and a centre line strip just above the top.
//
// The road is built once, when its object is created (Awake), and on demand by PreviewMesh() for a
// level designer. Nothing rebuilds it during play. The top carries a MeshCollider of its own
// triangles on the "Road" layer, so that the player stands and walks on it and rays down find it;
// the walls, caps and line have none (her lane's bounds keep her on the road).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/ObjectRef.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/spline/CatmullRomSpline.h"
#include "platform/spline/CurveFrame.h"

namespace cw {

class Road : public engine::Component {
 public:
  // Level data (a new Road sets nothing).
  int NodeCount = 0;        // samples along the spline; vertex pairs per long surface
  float Width = 0;          // full width of the top
  float Height = 0;         // height of the top above the spline
  float LineWidth = 0;      // full width of the centre line
  float LineLength = 0;     // samples over which the line texture repeats once
  std::vector<engine::Vector3> PathNodes;  // world positions, in road order; at least 2
  std::shared_ptr<engine::Material> TopMaterial;
  std::shared_ptr<engine::Material> ForntMaterial;  // both end caps
  std::shared_ptr<engine::Material> LeftMaterial;   // both side walls
  std::shared_ptr<engine::Material> LineMaterial;

  // Registers "Road" and its level data fields for scene files.
  static void Register();

  void Awake() override;

  // The full build for a designer: checks the nodes and fills empty materials with the packaged
  // defaults "Top", "Front", "Right" and "Line".
  void PreviewMesh();
  // Switches every direct child of the road off (the next build switches them on again).
  void Hide();

  // The build's state, readable by tools and tests.
  const std::vector<engine::CurveFrame>& curveFrames() const;
  const std::shared_ptr<engine::CatmullRomSpline>& spline() const { return _cubicSpline3; }
  engine::GameObject* top() const { return _top.Get(); }
  engine::GameObject* front() const { return _front.Get(); }
  engine::GameObject* back() const { return _back.Get(); }
  engine::GameObject* left() const { return _left.Get(); }
  engine::GameObject* right() const { return _right.Get(); }
  engine::GameObject* line() const { return _line.Get(); }
  engine::Transform* refer() const { return _refer.Get(); }

  // The component of type T on t's object, added if there is none.
  template <class T>
  static T* GetMeshComponent(engine::Transform& t) {
    if (T* found = t.gameObject().GetComponent<T>()) return found;
    return t.gameObject().AddComponent<T>();
  }

 private:
  void FillNodeList();
  void FindOrMakeRefer();
  // Whether the samples can make surfaces; says why not.
  bool CanBuildSurfaces() const;
  void BuildSurfaces();
  void SwitchChildrenOn();

  void AddTopSurface(const std::shared_ptr<engine::Material>& material);
  void AddFrontSurface(const std::shared_ptr<engine::Material>& material);
  void AddBackSurface(const std::shared_ptr<engine::Material>& material);
  void AddRightSurface(const std::shared_ptr<engine::Material>& material);
  void AddLeftSurface(const std::shared_ptr<engine::Material>& material);
  void AddLineSurface(const std::shared_ptr<engine::Material>& material);

  // Right and up at sample i, from the reference transform (see Road.cpp).
  void Orientation(int i, engine::Vector3& right, engine::Vector3& up);
  // The surface object in field (made if missing) with a new mesh of these vertices and triangles.
  engine::Mesh& PutSurface(engine::ObjectRef<engine::GameObject>& field, const char* name,
                           const std::shared_ptr<engine::Material>& material, std::vector<engine::Vector3> vertices,
                           std::vector<int> triangles);

  std::shared_ptr<engine::CatmullRomSpline> _cubicSpline3;
  std::optional<std::vector<engine::CurveFrame>> _curveFrames;
  engine::ObjectRef<engine::GameObject> _top, _front, _back, _left, _right, _line;
  engine::ObjectRef<engine::Transform> _refer;
};

}  // namespace cw
