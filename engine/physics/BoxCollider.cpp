/*
 * Intersects a local-space ray with a box by clipping it against the three pairs of faces. The ray
 * is inside the box between the latest entry and the earliest exit, and the axis of that entry
 * gives the normal.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <limits>

namespace jw {

bool BoxCollider::RaycastLocal(Vector3 origin, Vector3 direction, float maxT, LocalHit& hit) const {
  // A negative size describes the same box as its absolute value.
  const Vector3 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
  float tmin = -std::numeric_limits<float>::infinity();
  float tmax = std::numeric_limits<float>::infinity();
  int axisIn = -1;
  for (int a = 0; a < 3; ++a) {
    const float lo = center[a] - half[a];
    const float hi = center[a] + half[a];
    // A parallel ray would divide by zero; it misses if it starts outside this pair of faces, and
    // otherwise the pair sets no limit.
    if (direction[a] == 0.0f) {
      if (origin[a] < lo || origin[a] > hi) return false;
      continue;
    }
    float t1 = (lo - origin[a]) / direction[a];
    float t2 = (hi - origin[a]) / direction[a];
    if (t1 > t2) std::swap(t1, t2);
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
  // The normal points against the ray: from z = -5 along +Z, a unit box at the origin is hit at t
  // = 4.5 with normal -Z.
  n[axisIn] = direction[axisIn] > 0.0f ? -1.0f : 1.0f;
  hit.normal = n;
  hit.triangleIndex = -1;
  hit.uv = {};
  return true;
}

Bounds BoxCollider::LocalBounds() const {
  const Vector3 s{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
  return Bounds::FromCenterSize(center, s);
}

}  // namespace jw
