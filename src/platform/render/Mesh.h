// Mesh: triangle geometry on the CPU. Vertex attributes are parallel arrays (vertices, normals,
// uv, colors, tangents); triangles index them three at a time, clockwise seen from the front.
// Every change bumps version(), so the renderer re-uploads a mesh that was rebuilt. Meshes are
// shared (std::shared_ptr<Mesh>) between the filters that show them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/render/Bounds.h"
#include "platform/resources/Asset.h"

namespace engine {

enum class PrimitiveType { Quad, Plane, Cube, Sphere, Cylinder };

class Mesh : public Asset {
 public:
  Mesh() = default;

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector4>& colors() const { return colors_; }
  const std::vector<Vector4>& tangents() const { return tangents_; }

  void set_vertices(std::vector<Vector3> v) { vertices_ = std::move(v); Touch(); }
  // Indices outside the vertex array are refused at upload (the mesh then draws nothing).
  void set_triangles(std::vector<int> t) { triangles_ = std::move(t); Touch(); }
  void set_uv(std::vector<Vector2> v) { uv_ = std::move(v); Touch(); }
  void set_normals(std::vector<Vector3> v) { normals_ = std::move(v); Touch(); }
  void set_colors(std::vector<Vector4> v) { colors_ = std::move(v); Touch(); }
  void set_tangents(std::vector<Vector4> v) { tangents_ = std::move(v); Touch(); }

  // In-place edits; each bumps the version.
  std::vector<Vector3>& MutableVertices() { Touch(); return vertices_; }
  std::vector<int>& MutableTriangles() { Touch(); return triangles_; }
  std::vector<Vector2>& MutableUv() { Touch(); return uv_; }
  std::vector<Vector3>& MutableNormals() { Touch(); return normals_; }
  std::vector<Vector4>& MutableColors() { Touch(); return colors_; }

  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }

  void Clear();
  // Smooth normals: each vertex gets the area-weighted sum of the normals of its triangles,
  // the front of a clockwise triangle seen in a left-handed world.
  void RecalculateNormals();
  void RecalculateBounds();
  // Needs normals and uv; tangents get w = +-1 for the bitangent's side.
  void RecalculateTangents();
  const Bounds& bounds() const { return bounds_; }

  // True when every index lies inside the vertex array and the index count is a multiple of 3,
  // and every non-empty attribute array matches the vertex count.
  bool IsValid(std::string* why = nullptr) const;

  // Changes whenever the geometry does; the renderer compares it with what it uploaded.
  std::uint64_t version() const { return version_; }
  // The renderer's GPU copy, opaque to everyone else.
  std::shared_ptr<void> gpu;

  // Unit-sized shapes centred at the origin (the plane is 10x10 in x/z, facing +y; the quad 1x1
  // in x/y facing -z, towards a camera that looks along +z).
  static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);
  // The shared primitive of a type (built once).
  static std::shared_ptr<Mesh> Primitive(PrimitiveType type);
  // "Quad", "Plane", "Cube", "Sphere", "Cylinder"; false for any other name.
  static bool ParsePrimitive(const std::string& name, PrimitiveType& out);

 private:
  void Touch();

  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
  std::vector<Vector2> uv_;
  std::vector<Vector3> normals_;
  std::vector<Vector4> colors_;
  std::vector<Vector4> tangents_;
  Bounds bounds_;
  std::uint64_t version_ = 1;
};

}  // namespace engine
