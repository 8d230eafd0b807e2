// What a shape query found on one face of a collider: the nearest pair of points between the
// query shape's core (a capsule's axis, a sphere's centre) and that face. `collider` is valid
// until the end of the frame, as for ray hits. Mesh faces carry their triangle; box and plane
// faces have triangleIndex -1. The face's corners come along, so a shape that moves can measure
// itself against the face again without another query.
#pragma once

#include "engine/math/Vector3.h"

namespace jw {

class Collider;

struct SurfaceContact {
  Vector3 point{};       // on the face, world space
  Vector3 queryPoint{};  // on the query's axis (or its centre), world space
  Vector3 normal{};      // the face's front side, world space, unit length (0 for a degenerate face)
  float distance = 0.0f; // between point and queryPoint; the shape overlaps the face where it is below its radius
  Collider* collider = nullptr;
  int triangleIndex = -1;
  Vector3 corners[3]{};  // the face's triangle, world space, wound as `normal` says
};

}  // namespace jw
