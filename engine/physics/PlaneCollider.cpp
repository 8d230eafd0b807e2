/*
 * Answers ray casts, face queries and bounds for a flat, axis-aligned rectangle in the collider's
 * local space. The three agree on one rule: an axis of `size` that is not positive has no limit on
 * that side alone, so the plane can be a strip that is endless one way.
 */
#include "engine/physics/PlaneCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jw {

bool PlaneCollider::RaycastLocal(Vector3 origin, Vector3 direction, float maxT, LocalHit& hit) const {
  if (direction.y == 0.0f) return false;
  const float t = (center.y - origin.y) / direction.y;
  // Written as a negation so a NaN `t` counts as a miss too; `hit` stays untouched on every miss.
  if (!(t >= 0.0f) || t > maxT) return false;
  const Vector3 p = origin + direction * t;
  if (size.x > 0.0f && std::fabs(p.x - center.x) > size.x * 0.5f) return false;
  if (size.y > 0.0f && std::fabs(p.z - center.z) > size.y * 0.5f) return false;
  hit.t = t;
  hit.normal = {0.0f, direction.y > 0.0f ? -1.0f : 1.0f, 0.0f};
  hit.triangleIndex = -1;
  hit.uv = {};
  return true;
}

void PlaneCollider::TrianglesNear(const Bounds& box, const TriangleVisitor& visit) const {
  if (center.y < box.min.y || center.y > box.max.y) return;
  // An unbounded side is cut to the query's box: nothing beyond it can be near.
  float x0 = box.min.x, x1 = box.max.x, z0 = box.min.z, z1 = box.max.z;
  if (size.x > 0.0f) {
    x0 = std::max(x0, center.x - size.x * 0.5f);
    x1 = std::min(x1, center.x + size.x * 0.5f);
  }
  if (size.y > 0.0f) {
    z0 = std::max(z0, center.z - size.y * 0.5f);
    z1 = std::min(z1, center.z + size.y * 0.5f);
  }
  if (x0 > x1 || z0 > z1) return;
  const float y = center.y;
  // Fronts up (+Y).
  visit(-1, {x0, y, z0}, {x0, y, z1}, {x1, y, z1});
  visit(-1, {x0, y, z0}, {x1, y, z1}, {x1, y, z0});
}

Bounds PlaneCollider::LocalBounds() const {
  // A quarter of the float range, so the box's full width, half the range, still fits without
  // overflowing to infinity.
  const float big = std::numeric_limits<float>::max() * 0.25f;
  const float hx = size.x > 0.0f ? size.x * 0.5f : big;
  const float hz = size.y > 0.0f ? size.y * 0.5f : big;
  return {{center.x - hx, center.y, center.z - hz}, {center.x + hx, center.y, center.z + hz}};
}

}  // namespace jw
