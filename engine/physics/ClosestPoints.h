// Closest points between points, segments and triangles, in whatever space the arguments are
// given. The shape queries of the colliders (Physics::CapsuleContacts) are built on these.
// Degenerate input is allowed: a segment may be a point, a triangle a segment or a point.
#pragma once

#include "engine/math/Vector3.h"

namespace jw {

// The point of triangle abc nearest to p.
Vector3 ClosestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c);

// The point of segment ab nearest to p.
Vector3 ClosestPointOnSegment(Vector3 p, Vector3 a, Vector3 b);

// The nearest pair of points of segments p0p1 and q0q1; returns their squared distance.
float ClosestPointsSegmentSegment(Vector3 p0, Vector3 p1, Vector3 q0, Vector3 q1, Vector3& onP, Vector3& onQ);

// The nearest pair of points of segment p0p1 and triangle abc; returns their squared distance
// (0 where the segment passes through the triangle, both points then being the crossing).
float ClosestPointsSegmentTriangle(Vector3 p0, Vector3 p1, Vector3 a, Vector3 b, Vector3 c, Vector3& onSegment,
                                   Vector3& onTriangle);

}  // namespace jw
