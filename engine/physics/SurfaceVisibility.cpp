#include "engine/physics/SurfaceVisibility.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jw {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kStartOffset = 0.004f;  // off the surface, so a ray does not hit its own triangle
constexpr float kMinCosine = 0.05f;     // grazing rays say little about the surface
}  // namespace

SurfaceVisibility::SurfaceVisibility(const Bvh& sceneBvh, ViewerRegion viewer, int directionCount)
    : scene(sceneBvh), region(std::move(viewer)) {
  const float maxUp = std::sin(region.maxLookDown * kPi / 180.0f);  // eye above the point
  const float maxDown = -std::sin(region.maxLookUp * kPi / 180.0f);
  const int n = std::max(8, directionCount);
  const float golden = kPi * (3.0f - std::sqrt(5.0f));
  for (int i = 0; i < n; ++i) {
    const float y = 1.0f - (2.0f * (static_cast<float>(i) + 0.5f)) / static_cast<float>(n);
    if (y > maxUp || y < maxDown) continue;
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    const float a = golden * static_cast<float>(i);
    directions.push_back({r * std::cos(a), y, r * std::sin(a)});
  }
}

float SurfaceVisibility::EyeDistance(Vector3 p, Vector3 d) const {
  // Where the ray leaves the keep-out footprint (it may start inside it).
  float tIn = 0.0f, tOut = std::numeric_limits<float>::max();
  const auto slab = [&](float o, float dir, float lo, float hi) {
    if (std::fabs(dir) < 1e-8f) {
      if (o < lo || o > hi) tOut = -1.0f;  // never inside
      return;
    }
    float a = (lo - o) / dir, b = (hi - o) / dir;
    if (a > b) std::swap(a, b);
    tIn = std::max(tIn, a);
    tOut = std::min(tOut, b);
  };
  slab(p.x, d.x, region.keepOutMinX, region.keepOutMaxX);
  slab(p.z, d.z, region.keepOutMinZ, region.keepOutMaxZ);
  float best = -1.0f;
  for (float h : region.eyeHeights) {
    const float eyeY = region.floorY + h;
    if (std::fabs(d.y) < 1e-6f) continue;  // level rays never change height
    const float t = (eyeY - p.y) / d.y;
    if (t <= 0.0f || t > region.maxDistance) continue;
    const bool inside = tOut >= tIn && t >= tIn && t <= tOut;
    if (inside) continue;
    if (best < 0.0f || t < best) best = t;
  }
  return best;
}

bool SurfaceVisibility::Visible(Vector3 point, Vector3 normal) const {
  Vector3 unused;
  return Visible(point, normal, unused);
}

bool SurfaceVisibility::Visible(Vector3 point, Vector3 normal, Vector3& freeDirection) const {
  const Vector3 n = normal.Normalized();
  const Vector3 start = point + n * kStartOffset;
  for (const Vector3& d : directions) {
    if (Vector3::Dot(d, n) < kMinCosine) continue;
    const float t = EyeDistance(start, d);
    if (t < 0.0f) continue;
    // The floor: eye heights sit above it, but a ray from below it never comes up.
    if (start.y < region.floorY) continue;
    Bvh::Hit hit;
    if (!scene.Empty() && scene.Raycast(start, d, t, hit)) continue;
    freeDirection = d;
    return true;
  }
  return false;
}

}  // namespace jw
