// Can someone standing near an object see a point of its surface? A point is seen when at
// least one of a fixed set of rays leaving it (over its normal's hemisphere, started a little
// off the surface) reaches an eye position without meeting a triangle of the scene first. Eye
// positions are points at one of the given eye heights, within `maxDistance` of the surface
// point, outside the keep-out footprint (where the viewer's body cannot stand) and seen at a
// view tilt the viewer can make. The floor is a plane at `floorY`: rays crossing it are blocked.
// Immutable after construction; safe to query from several threads; deterministic (the ray
// directions are a fixed spiral, no random numbers).
#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/Bvh.h"

namespace jw {

struct ViewerRegion {
  float floorY = 0.0f;
  std::vector<float> eyeHeights{1.4f};  // above floorY
  float maxDistance = 3.0f;              // from the surface point to the eye
  float maxLookDown = 55.0f;             // degrees below the horizon the eye can look
  float maxLookUp = 35.0f;               // degrees above it
  // Footprint (x and z only) an eye cannot be inside.
  float keepOutMinX = 0.0f, keepOutMaxX = 0.0f, keepOutMinZ = 0.0f, keepOutMaxZ = 0.0f;
};

class SurfaceVisibility {
 public:
  // `scene` must outlive this object. `directionCount` rays spread over the whole sphere; those
  // with a tilt the eye cannot make are dropped once, the rest are tried in order per query.
  SurfaceVisibility(const Bvh& scene, ViewerRegion region, int directionCount = 160);

  bool Visible(Vector3 point, Vector3 normal) const;
  // The same, telling which way the first free ray left (for tests and diagnostics).
  bool Visible(Vector3 point, Vector3 normal, Vector3& freeDirection) const;

  const std::vector<Vector3>& Directions() const { return directions; }

 private:
  // Distance along `d` from `p` to the nearest eye position, or < 0 when the ray reaches none.
  float EyeDistance(Vector3 p, Vector3 d) const;

  const Bvh& scene;
  ViewerRegion region;
  std::vector<Vector3> directions;
};

}  // namespace jw
