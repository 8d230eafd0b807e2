/*
 * Answers ray and nearby-triangle queries for a box in its local space. The ray test intersects
 * the ray's entry and exit intervals over the three axes, while the triangle query rejects by
 * bounds and then hands out the box's faces. Both use the absolute size, so a negative size
 * describes the same box.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <limits>

namespace jw {

bool BoxCollider::RaycastLocal(Vector3 origin, Vector3 direction, float maxT, LocalHit& hit) const {
  const Vector3 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
  float tmin = -std::numeric_limits<float>::infinity();
  float tmax = std::numeric_limits<float>::infinity();
  int axisIn = -1;
  for (int a = 0; a < 3; ++a) {
    const float lo = center[a] - half[a];
    const float hi = center[a] + half[a];
    // A ray parallel to this slab can't be divided through; it misses when outside and otherwise
    // leaves the interval unchanged.
    if (direction[a] == 0.0f) {
      if (origin[a] < lo || origin[a] > hi) return false;
      continue;
    }
    float t1 = (lo - origin[a]) / direction[a];
    float t2 = (hi - origin[a]) / direction[a];
    if (t1 > t2) std::swap(t1, t2);
    // The latest entry decides the face hit; on a tie the earlier axis stays.
    if (t1 > tmin) {
      tmin = t1;
      axisIn = a;
    }
    if (t2 < tmax) tmax = t2;
    if (tmin > tmax) return false;
  }
  // Starting inside (or behind) the box: no hit, as for any solid collider.
  if (axisIn < 0 || tmin < 0.0f || tmin > maxT) return false;
  hit.t = tmin;
  Vector3 n{};
  // The normal opposes the ray: from z = -5 along +z, a size 2 box at the origin gives t = 4 and
  // normal (0, 0, -1).
  n[axisIn] = direction[axisIn] > 0.0f ? -1.0f : 1.0f;
  hit.normal = n;
  hit.triangleIndex = -1;
  hit.uv = {};
  return true;
}

void BoxCollider::TrianglesNear(const Bounds& box, const TriangleVisitor& visit) const {
  const Bounds self = LocalBounds();
  if (self.min.x > box.max.x || self.min.y > box.max.y || self.min.z > box.max.z || self.max.x < box.min.x ||
      self.max.y < box.min.y || self.max.z < box.min.z) {
    return;
  }
  // Bits 0, 1 and 2 of i pick max over min for x, y and z, so corner 5 is (max, min, max).
  const auto corner = [&](int i) {
    return Vector3{(i & 1) ? self.max.x : self.min.x, (i & 2) ? self.max.y : self.min.y, (i & 4) ? self.max.z : self.min.z};
  };
  // Two triangles a face, wound so their fronts face out: -x, +x, -y, +y, -z, +z.
  static constexpr int kFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
  for (const auto& f : kFaces) {
    visit(-1, corner(f[0]), corner(f[1]), corner(f[2]));
    visit(-1, corner(f[0]), corner(f[2]), corner(f[3]));
  }
}

Bounds BoxCollider::LocalBounds() const {
  const Vector3 s{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
  return Bounds::FromCenterSize(center, s);
}

}  // namespace jw
