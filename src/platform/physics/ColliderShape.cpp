/*
 * Answers ray casts and bounds for the four shape kinds straight from their numbers, without the
 * physics engine. Box and mesh rays are taken into the shape's own space and the normal is turned
 * back; spheres and capsules are solved in world space with SphereEntry as the shared step.
 * Raycast relies on a unit direction and a unit rotation, and writes its outputs only on a hit.
 */
#include "platform/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/Mesh.h"

namespace engine {
namespace {

Vector3 Axis(int direction) {
  Vector3 a{0, 0, 0};
  a[std::clamp(direction, 0, 2)] = 1;
  return a;
}

// Entry time of a ray into a ball, for an origin outside it; negative when it misses.
float SphereEntry(const Vector3& origin, const Vector3& dir, const Vector3& center, float radius) {
  const Vector3 oc = origin - center;
  // With a unit dir the quadratic's leading factor is 1. From (0, 0, -5) along +z at a ball of
  // radius 1 at the origin, b = -5, c = 24 and disc = 1, so the entry is at 4.
  const float b = glm::dot(oc, dir);
  const float c = glm::dot(oc, oc) - radius * radius;
  const float disc = b * b - c;
  if (disc < 0) return -1;
  // The smaller root is the entry; for a ball behind the origin it is negative, which callers read
  // as a miss.
  return -b - std::sqrt(disc);
}

float DistanceToSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
  const Vector3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // Clamping holds the nearest point between the ends. A segment of zero length, as in a capsule
  // that is a ball, uses a itself.
  const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// A mesh's scale, kept off zero so that points can be taken back into mesh space.
Vector3 SafeScale(const Vector3& s) {
  constexpr float kTiny = 1e-6f;
  return glm::max(glm::abs(s), Vector3(kTiny));
}

// The nearest triangle a ray meets, in mesh space (Moller-Trumbore, both faces); t is in units of
// the direction given.
bool RayMesh(const Mesh& mesh, const Vector3& o, const Vector3& d, float maxT, float& bestT, Vector3& bestN) {
  const std::vector<Vector3>& v = mesh.vertices();
  const std::vector<int>& tri = mesh.triangles();
  const int n = static_cast<int>(v.size());
  bool hit = false;
  // The search starts at the range limit, so bestT holds maxT on a miss and only the return value
  // tells whether something was hit.
  bestT = maxT;
  for (size_t k = 0; k + 2 < tri.size(); k += 3) {
    const int i0 = tri[k], i1 = tri[k + 1], i2 = tri[k + 2];
    // Triangles with an index outside the vertex array are skipped; the loop condition likewise
    // ignores an incomplete last triple.
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) continue;
    const Vector3 e1 = v[i1] - v[i0], e2 = v[i2] - v[i0];
    const Vector3 p = glm::cross(d, e2);
    const float det = glm::dot(e1, p);
    // Near zero the ray runs parallel to the triangle or the triangle has no area, and the
    // division below would blow up. Testing the absolute value lets both faces count.
    if (std::abs(det) < 1e-12f) continue;
    const float inv = 1.0f / det;
    const Vector3 s = o - v[i0];
    const float u = glm::dot(s, p) * inv;
    if (u < 0 || u > 1) continue;
    const Vector3 q = glm::cross(s, e1);
    const float w = glm::dot(d, q) * inv;
    // u and w are weights of the second and third corner; the point is inside when neither is
    // negative and their sum is at most 1.
    if (w < 0 || u + w > 1) continue;
    const float t = glm::dot(e2, q) * inv;
    if (t < 0 || t > bestT) continue;
    bestT = t;
    // Neither normalized nor turned to the ray: its side depends on the winding, and the caller
    // settles both.
    bestN = glm::cross(e1, e2);
    hit = true;
  }
  return hit;
}

}  // namespace

bool ColliderShape::Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, float& distance,
                            Vector3& normal) const {
  switch (kind) {
    case Kind::Box: {
      const Quaternion inv = glm::conjugate(rotation);
      const Vector3 o = inv * (origin - position);
      const Vector3 d = inv * dir;
      // The ray is inside the box where its intervals between the three pairs of faces overlap:
      // tNear is the latest entry, tFar the earliest exit. With half extents 0.5, from (0, 0, -3)
      // along +z, only z counts, giving 2.5 and 3.5: a hit at 2.5 with normal -z.
      float tNear = -std::numeric_limits<float>::infinity();
      float tFar = std::numeric_limits<float>::infinity();
      int axis = -1;
      float sign = 0;
      for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
          // A ray parallel to a pair of faces either stays between them, and they set no limit, or
          // can never meet the box.
          if (std::abs(o[i]) > halfExtents[i]) return false;
          continue;
        }
        float t1 = (-halfExtents[i] - o[i]) / d[i];
        float t2 = (halfExtents[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) {
          tNear = t1;
          axis = i;
          sign = d[i] > 0 ? -1.0f : 1.0f;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
      }
      // Starting inside (or the box behind) is no hit.
      if (axis < 0 || tNear < 0 || tNear > maxDistance) return false;
      Vector3 n{0, 0, 0};
      n[axis] = sign;
      distance = tNear;
      normal = rotation * n;
      return true;
    }
    case Kind::Sphere: {
      const Vector3 oc = origin - position;
      // An origin exactly on the surface is not inside and goes on to the entry test.
      if (glm::dot(oc, oc) < radius * radius) return false;
      const float t = SphereEntry(origin, dir, position, radius);
      if (t < 0 || t > maxDistance) return false;
      distance = t;
      normal = glm::normalize(origin + dir * t - position);
      return true;
    }
    case Kind::Capsule: {
      // Half the length of the core segment between the two ball centres: height 2 and radius 0.5
      // give 0.5.
      const float half = std::max(height * 0.5f - radius, 0.0f);
      const Vector3 axisWorld = rotation * Axis(direction);
      const Vector3 a = position - axisWorld * half;
      const Vector3 b = position + axisWorld * half;
      if (DistanceToSegment(origin, a, b) < radius) return false;
      // The first entry into the union of the side and the two end balls.
      float best = std::numeric_limits<float>::infinity();
      Vector3 bestNormal{0, 0, 0};
      const Vector3 ba = b - a;
      const float baba = glm::dot(ba, ba);
      // With a core of no length there is no side, and the end balls alone decide.
      if (baba > 1e-12f) {
        const Vector3 oa = origin - a;
        const float bard = glm::dot(ba, dir);
        const float baoa = glm::dot(ba, oa);
        // The quadratic for an endless cylinder, multiplied through by baba so that the axis need
        // not be normalized. qa goes to zero for a ray along the axis, which can only enter
        // through an end ball.
        const float qa = baba - bard * bard;
        const float qb = baba * glm::dot(dir, oa) - baoa * bard;
        const float qc = baba * glm::dot(oa, oa) - baoa * baoa - radius * radius * baba;
        const float h = qb * qb - qa * qc;
        if (qa > 1e-12f && h >= 0) {
          const float t = (-qb - std::sqrt(h)) / qa;
          const float y = baoa + t * bard;
          // y runs from 0 at a to baba at b; outside that range the cylinder hit lies beyond the
          // side and is dropped in favour of the balls.
          if (t >= 0 && y > 0 && y < baba) {
            best = t;
            const Vector3 p = origin + dir * t;
            bestNormal = glm::normalize(p - (a + ba * (y / baba)));
          }
        }
      }
      for (const Vector3& c : {a, b}) {
        const float t = SphereEntry(origin, dir, c, radius);
        // A ball's entry hidden within the cylinder comes later than the side's, so keeping the
        // smallest t finds the true outer surface.
        if (t >= 0 && t < best) {
          best = t;
          bestNormal = glm::normalize(origin + dir * t - c);
        }
      }
      if (!std::isfinite(best) || best > maxDistance) return false;
      distance = best;
      normal = bestNormal;
      return true;
    }
    case Kind::Mesh: {
      if (!mesh) return false;
      // Into mesh space: the affine map keeps the ray's parameter, so t is the world distance.
      const Quaternion inv = glm::conjugate(rotation);
      const Vector3 scale = SafeScale(meshScale);
      const Vector3 o = (inv * (origin - position)) / scale;
      // Left unnormalized on purpose: its length carries the scale, and normalizing it would turn
      // t into a mesh-space distance.
      const Vector3 d = (inv * dir) / scale;
      float t = 0;
      Vector3 n;
      if (!RayMesh(*mesh, o, d, maxDistance, t, n)) return false;
      // Normals divide by the scale where points multiply: at scale (2, 1, 1) a slope normal (1,
      // 1, 0) becomes (0.5, 1, 0), which stays perpendicular to the stretched surface.
      Vector3 worldNormal = rotation * (n / scale);
      const float len = glm::length(worldNormal);
      worldNormal = len > 0 ? worldNormal / len : -dir;
      if (glm::dot(worldNormal, dir) > 0) worldNormal = -worldNormal;
      distance = t;
      normal = worldNormal;
      return true;
    }
  }
  return false;
}

Bounds ColliderShape::WorldBounds() const {
  Bounds out;
  out.center = position;
  switch (kind) {
    case Kind::Box: {
      // r[k] is the box's local axis k in the world, and each world extent sums the three axes'
      // reach along it. A unit cube turned 45 degrees about y gets an x extent of about 0.707.
      const glm::mat3 r = glm::mat3_cast(rotation);
      for (int i = 0; i < 3; ++i)
        out.extents[i] =
            std::abs(r[0][i]) * halfExtents.x + std::abs(r[1][i]) * halfExtents.y + std::abs(r[2][i]) * halfExtents.z;
      break;
    }
    case Kind::Sphere:
      out.extents = Vector3(radius);
      break;
    case Kind::Capsule: {
      const float half = std::max(height * 0.5f - radius, 0.0f);
      const Vector3 axisWorld = rotation * Axis(direction);
      // The core segment's reach along each axis, plus the ball's radius in all directions.
      out.extents = glm::abs(axisWorld) * half + Vector3(radius);
      break;
    }
    case Kind::Mesh: {
      out.extents = Vector3(0);
      // Without vertices the bounds are a point at position; going on would leave lo and hi at
      // their inverted starting values.
      if (!mesh || mesh->vertices().empty()) break;
      Vector3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
      for (const Vector3& v : mesh->vertices()) {
        lo = glm::min(lo, v * meshScale);
        hi = glm::max(hi, v * meshScale);
      }
      // The local box turned into the world: its centre moves, its extents spread over the axes.
      const Vector3 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
      const glm::mat3 r = glm::mat3_cast(rotation);
      // Mesh vertices need not be centred on the object's origin, so the box's centre is offset
      // from position.
      out.center = position + rotation * c;
      for (int i = 0; i < 3; ++i) out.extents[i] = std::abs(r[0][i]) * e.x + std::abs(r[1][i]) * e.y + std::abs(r[2][i]) * e.z;
      break;
    }
  }
  return out;
}

}  // namespace engine
