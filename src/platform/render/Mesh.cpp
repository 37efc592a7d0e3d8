/*
 * Keeps the vertex arrays of a mesh, derives normals, tangents and bounds from them, and builds
 * the primitive shapes. The derived data is not refreshed by the setters: after moving vertices, a
 * caller recalculates normals first, then tangents, which read the normals, and bounds at any
 * point. CreatePrimitive picks a builder, which fills local arrays and moves them into a new mesh,
 * and then computes the bounds. Primitive caches one such mesh per type.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace engine {

// The counter only grows, so a reader that remembers the last value it saw can detect a change
// with one comparison.
void Mesh::Touch() { ++version_; }

// Empties the geometry but lets the version count on instead of restarting it, so the emptied mesh
// still differs from what was uploaded before. The gpu pointer is left alone.
void Mesh::Clear() {
  vertices_.clear();
  triangles_.clear();
  uv_.clear();
  normals_.clear();
  colors_.clear();
  tangents_.clear();
  bounds_ = {};
  Touch();
}

// Stops at the first fault and writes its reason to why, which may be null. An empty attribute
// array passes, since it means that the attribute is absent. A mesh with no vertices and no
// triangles is valid as well.
bool Mesh::IsValid(std::string* why) const {
  auto fail = [why](const char* text) {
    if (why) *why = text;
    return false;
  };
  if (triangles_.size() % 3 != 0) return fail("the triangle index count is not a multiple of 3");
  const int n = vertexCount();
  for (int i : triangles_)
    if (i < 0 || i >= n) return fail("a triangle index lies outside the vertex array");
  const auto sized = [n](const auto& v) { return v.empty() || static_cast<int>(v.size()) == n; };
  if (!sized(uv_) || !sized(normals_) || !sized(colors_) || !sized(tangents_))
    return fail("an attribute array does not match the vertex count");
  return true;
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> normals(vertices_.size(), Vector3(0));
  const int n = vertexCount();
  // Testing t + 2 skips an incomplete last triple, and avoids the unsigned underflow that size() -
  // 2 would have on an empty array.
  for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    const int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
    // A bad index drops only its own triangle, so this can run on a mesh that IsValid would
    // refuse.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    // For a triangle clockwise from its front in this left-handed world, cross(b - a, c - a)
    // points out of the front.
    const Vector3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    // The cross product is as long as twice the triangle's area, so adding it before normalizing
    // gives larger triangles more weight.
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  for (Vector3& v : normals) {
    const float len = glm::length(v);
    // Vertices that no triangle uses, or whose faces cancel out, get straight up rather than a
    // division by zero.
    v = len > 1e-12f ? v / len : Vector3(0, 1, 0);
  }
  normals_ = std::move(normals);
  Touch();
}

// An empty mesh gets default bounds. The version is not bumped here.
void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from a real vertex rather than from zero keeps the origin out of the box when the
  // mesh lies away from it.
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (const Vector3& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateTangents() {
  const size_t n = vertices_.size();
  // Without a uv and a normal for each vertex there is nothing to derive from, so the existing
  // tangents and the version stay as they were.
  if (uv_.size() != n || normals_.size() != n) return;
  std::vector<Vector3> tan(n, Vector3(0)), bit(n, Vector3(0));
  for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    const int i0 = triangles_[t], i1 = triangles_[t + 1], i2 = triangles_[t + 2];
    if (i0 < 0 || i1 < 0 || i2 < 0 || static_cast<size_t>(std::max({i0, i1, i2})) >= n) continue;
    const Vector3 e1 = vertices_[i1] - vertices_[i0], e2 = vertices_[i2] - vertices_[i0];
    const Vector2 d1 = uv_[i1] - uv_[i0], d2 = uv_[i2] - uv_[i0];
    // Solves for the directions in which u and v grow across the triangle. For the quad's first
    // triangle e1 = (0,1,0), e2 = (1,1,0), d1 = (0,1) and d2 = (1,1), so det = -1, sdir = (1,0,0)
    // and tdir = (0,1,0).
    const float det = d1.x * d2.y - d2.x * d1.y;
    // The uv corners lie on one line or coincide, so the triangle has no usable direction and
    // dividing by det would blow up.
    if (std::fabs(det) < 1e-12f) continue;
    const float r = 1.0f / det;
    const Vector3 sdir = (e1 * d2.y - e2 * d1.y) * r;
    const Vector3 tdir = (e2 * d1.x - e1 * d2.x) * r;
    for (int i : {i0, i1, i2}) {
      tan[i] += sdir;
      bit[i] += tdir;
    }
  }
  // This default stays for vertices that gathered no usable tangent.
  tangents_.assign(n, Vector4(1, 0, 0, 1));
  for (size_t i = 0; i < n; ++i) {
    const Vector3& nrm = normals_[i];
    // Removes the part along the normal, because an averaged tangent need not be perpendicular to
    // it. The normals must have unit length for this to work.
    Vector3 t = tan[i] - nrm * glm::dot(nrm, tan[i]);
    const float len = glm::length(t);
    if (len < 1e-12f) continue;
    t /= len;
    // Records whether cross(normal, tangent) points along growing v or against it. On the quad the
    // normal is (0,0,-1) and the tangent (1,0,0), so the cross product is (0,-1,0), v grows along
    // +y, and w is -1.
    const float w = glm::dot(glm::cross(nrm, t), bit[i]) < 0 ? -1.0f : 1.0f;
    tangents_[i] = Vector4(t, w);
  }
  Touch();
}

namespace {

// Adds a quad a, b, c, d given clockwise as seen from its front.
void AddQuad(std::vector<int>& tris, int a, int b, int c, int d) {
  // Splits along the diagonal from a to c; both halves keep the clockwise order.
  tris.insert(tris.end(), {a, b, c, a, c, d});
}

// Gives each face its own four corners, 24 vertices in all, because corners shared between faces
// could hold only one normal and the edges would look rounded.
std::shared_ptr<Mesh> MakeBox() {
  auto m = std::make_shared<Mesh>();
  std::vector<Vector3> v;
  std::vector<Vector3> nrm;
  std::vector<Vector2> uv;
  std::vector<int> t;
  // Each face: normal, then two in-face axes u (right) and w (up) as seen from outside.
  const std::array<std::array<Vector3, 3>, 6> faces = {{
      {Vector3(0, 0, -1), Vector3(1, 0, 0), Vector3(0, 1, 0)},
      {Vector3(0, 0, 1), Vector3(-1, 0, 0), Vector3(0, 1, 0)},
      {Vector3(1, 0, 0), Vector3(0, 0, 1), Vector3(0, 1, 0)},
      {Vector3(-1, 0, 0), Vector3(0, 0, -1), Vector3(0, 1, 0)},
      {Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)},
      {Vector3(0, -1, 0), Vector3(1, 0, 0), Vector3(0, 0, -1)},
  }};
  for (const auto& f : faces) {
    const int base = static_cast<int>(v.size());
    const Vector3 c = f[0] * 0.5f, u = f[1] * 0.5f, w = f[2] * 0.5f;
    // For the first face c = (0,0,-0.5), u = (0.5,0,0) and w = (0,0.5,0), which puts bl at
    // (-0.5,-0.5,-0.5) and tr at (0.5,0.5,-0.5).
    v.insert(v.end(), {c - u - w, c - u + w, c + u + w, c + u - w});  // bl, tl, tr, br
    nrm.insert(nrm.end(), 4, f[0]);
    uv.insert(uv.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
    AddQuad(t, base, base + 1, base + 2, base + 3);
  }
  m->set_vertices(std::move(v));
  m->set_normals(std::move(nrm));
  m->set_uv(std::move(uv));
  m->set_triangles(std::move(t));
  return m;
}

// Lays out (cells + 1) squared vertices centred on the origin; cells must be at least 1, as it is
// a divisor. The plane's 10 cells over size 10 give 121 vertices one unit apart, from -5 to 5.
std::shared_ptr<Mesh> MakeGrid(float size, int cells, bool plane) {
  auto m = std::make_shared<Mesh>();
  std::vector<Vector3> v;
  std::vector<Vector2> uv;
  std::vector<int> t;
  for (int j = 0; j <= cells; ++j) {
    for (int i = 0; i <= cells; ++i) {
      const float x = (static_cast<float>(i) / cells - 0.5f) * size;
      const float y = (static_cast<float>(j) / cells - 0.5f) * size;
      v.push_back(plane ? Vector3(x, 0, y) : Vector3(x, y, 0));
      uv.emplace_back(static_cast<float>(i) / cells, static_cast<float>(j) / cells);
    }
  }
  const int row = cells + 1;
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      // With 10 cells a row holds 11 vertices, so cell i = 2, j = 1 has bl = 13, tl = 24, tr = 25
      // and br = 14.
      const int bl = j * row + i, tl = bl + row, tr = tl + 1, br = bl + 1;
      // The plane faces +y (seen from above, +z is "up" on screen); the quad faces -z.
      AddQuad(t, bl, tl, tr, br);
    }
  m->set_vertices(std::move(v));
  m->set_uv(std::move(uv));
  m->set_triangles(std::move(t));
  m->RecalculateNormals();
  return m;
}

// Builds a sphere of radius 0.5 from rows of latitude. Each row repeats its first point at the
// end, so that u can reach 1 at the seam instead of running back to 0 across the last segment.
std::shared_ptr<Mesh> MakeSphere(int rings, int segments) {
  auto m = std::make_shared<Mesh>();
  std::vector<Vector3> v;
  std::vector<Vector3> nrm;
  std::vector<Vector2> uv;
  std::vector<int> t;
  constexpr float kPi = 3.14159265358979f;
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * static_cast<float>(r) / rings;  // 0 at the bottom
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2 * kPi * static_cast<float>(s) / segments;
      const Vector3 p(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
      v.push_back(p * 0.5f);
      // On a sphere about the origin the unit position is also the outward normal.
      nrm.push_back(p);
      uv.emplace_back(static_cast<float>(s) / segments, static_cast<float>(r) / rings);
    }
  }
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const int a = r * row + s, b = a + row, c = b + 1, d = a + 1;
      // Seen from outside, theta grows to the right and r upwards. The rows at the poles are
      // one point each, so there only one triangle of the quad has an area.
      if (r < rings - 1) t.insert(t.end(), {a, b, c});
      // In the bottom row a and d are both the pole, so this triangle would be flat; in the top
      // row b and c are, which rules out the other one.
      if (r > 0) t.insert(t.end(), {a, c, d});
    }
  m->set_vertices(std::move(v));
  m->set_normals(std::move(nrm));
  m->set_uv(std::move(uv));
  m->set_triangles(std::move(t));
  return m;
}

// Builds a cylinder of radius 0.5 reaching from y = -1 to y = 1, so it is two units high.
std::shared_ptr<Mesh> MakeCylinder(int segments) {
  auto m = std::make_shared<Mesh>();
  std::vector<Vector3> v;
  std::vector<Vector3> nrm;
  std::vector<Vector2> uv;
  std::vector<int> t;
  constexpr float kPi = 3.14159265358979f;
  for (int s = 0; s <= segments; ++s) {
    const float theta = 2 * kPi * static_cast<float>(s) / segments;
    const Vector3 dir(std::cos(theta), 0, std::sin(theta));
    v.push_back(dir * 0.5f + Vector3(0, -1, 0));
    v.push_back(dir * 0.5f + Vector3(0, 1, 0));
    nrm.insert(nrm.end(), 2, dir);
    uv.emplace_back(static_cast<float>(s) / segments, 0.0f);
    uv.emplace_back(static_cast<float>(s) / segments, 1.0f);
  }
  for (int s = 0; s < segments; ++s) {
    // Vertices come in bottom and top pairs: s = 1 gives a = 2, b = 3, c = 5 and d = 4.
    const int a = 2 * s, b = a + 1, c = a + 3, d = a + 2;
    AddQuad(t, a, b, c, d);
  }
  // The caps repeat the rim points because their normals point along y, while those of the side
  // point outwards.
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap == 0 ? -1.0f : 1.0f;
    const Vector3 n(0, y, 0);
    const int centre = static_cast<int>(v.size());
    v.emplace_back(0, y, 0);
    nrm.push_back(n);
    uv.emplace_back(0.5f, 0.5f);
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2 * kPi * static_cast<float>(s) / segments;
      v.emplace_back(std::cos(theta) * 0.5f, y, std::sin(theta) * 0.5f);
      nrm.push_back(n);
      uv.emplace_back(0.5f + std::cos(theta) * 0.5f, 0.5f + std::sin(theta) * 0.5f);
    }
    for (int s = 0; s < segments; ++s) {
      // Growing theta runs counterclockwise seen from above, so the top cap swaps a and b to stay
      // clockwise from its front.
      const int a = centre + 1 + s, b = a + 1;
      if (cap == 1)
        t.insert(t.end(), {centre, b, a});
      else
        t.insert(t.end(), {centre, a, b});
    }
  }
  m->set_vertices(std::move(v));
  m->set_normals(std::move(nrm));
  m->set_uv(std::move(uv));
  m->set_triangles(std::move(t));
  return m;
}

}  // namespace

// Returns a new mesh on each call, which the caller may edit freely, unlike the one from
// Primitive.
std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
  std::shared_ptr<Mesh> m;
  switch (type) {
    case PrimitiveType::Quad: m = MakeGrid(1.0f, 1, false); break;
    case PrimitiveType::Plane: m = MakeGrid(10.0f, 10, true); break;
    case PrimitiveType::Cube: m = MakeBox(); break;
    case PrimitiveType::Sphere: m = MakeSphere(12, 24); break;
    case PrimitiveType::Cylinder: m = MakeCylinder(24); break;
  }
  m->RecalculateBounds();
  return m;
}

// The map keeps its own reference, so a shape outlives its last user. Editing the returned mesh
// changes it for everyone who shows that primitive.
std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
  static std::map<PrimitiveType, std::shared_ptr<Mesh>> shared;
  auto& slot = shared[type];
  if (!slot) slot = CreatePrimitive(type);
  return slot;
}

// The match is exact and case-sensitive; out is written only on success.
bool Mesh::ParsePrimitive(const std::string& name, PrimitiveType& out) {
  static const std::pair<const char*, PrimitiveType> kNames[] = {
      {"Quad", PrimitiveType::Quad},     {"Plane", PrimitiveType::Plane},
      {"Cube", PrimitiveType::Cube},     {"Sphere", PrimitiveType::Sphere},
      {"Cylinder", PrimitiveType::Cylinder}};
  for (const auto& [n, t] : kNames)
    if (name == n) {
      out = t;
      return true;
    }
  return false;
}

}  // namespace engine
