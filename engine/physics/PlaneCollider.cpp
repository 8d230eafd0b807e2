/*
 * Intersects a local-space ray with a flat rectangle by solving for the plane's height, then
 * rejecting points outside each limited axis.
 */
#include "engine/physics/PlaneCollider.h"

#include <cmath>
#include <limits>

namespace jw {

bool PlaneCollider::RaycastLocal(Vector3 origin, Vector3 direction, float maxT, LocalHit& hit) const {
  if (direction.y == 0.0f) return false;
  const float t = (center.y - origin.y) / direction.y;
  // Written negated so that a NaN distance is rejected too.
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

Bounds PlaneCollider::LocalBounds() const {
  // A quarter of the largest float, so the full width of an unbounded axis, twice this, does not
  // overflow.
  const float big = std::numeric_limits<float>::max() * 0.25f;
  const float hx = size.x > 0.0f ? size.x * 0.5f : big;
  const float hz = size.y > 0.0f ? size.y * 0.5f : big;
  return {{center.x - hx, center.y, center.z - hz}, {center.x + hx, center.y, center.z + hz}};
}

}  // namespace jw
