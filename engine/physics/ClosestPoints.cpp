#include "engine/physics/ClosestPoints.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jw {

namespace {

// A triangle too thin for its own plane: its area is a rounding of its edges' lengths.
bool Degenerate(Vector3 ab, Vector3 ac) {
  const float area2 = Vector3::Cross(ab, ac).SqrMagnitude();
  return !(area2 > 1e-12f * ab.SqrMagnitude() * ac.SqrMagnitude());
}

// Nearest point of the three edges of abc (for triangles without a usable plane).
Vector3 ClosestPointOnEdges(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
  Vector3 best = ClosestPointOnSegment(p, a, b);
  float bestD = (best - p).SqrMagnitude();
  for (const Vector3 q : {ClosestPointOnSegment(p, b, c), ClosestPointOnSegment(p, c, a)}) {
    const float d = (q - p).SqrMagnitude();
    if (d < bestD) {
      bestD = d;
      best = q;
    }
  }
  return best;
}

}  // namespace

Vector3 ClosestPointOnSegment(Vector3 p, Vector3 a, Vector3 b) {
  const Vector3 ab = b - a;
  const float length2 = ab.SqrMagnitude();
  if (!(length2 > 0.0f)) return a;
  const float t = std::clamp(Vector3::Dot(p - a, ab) / length2, 0.0f, 1.0f);
  return a + ab * t;
}

// The Voronoi regions of the corners, then of the edges, then the face (Ericson, Real-Time
// Collision Detection, 5.1.5).
Vector3 ClosestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
  const Vector3 ab = b - a, ac = c - a;
  if (Degenerate(ab, ac)) return ClosestPointOnEdges(p, a, b, c);
  const Vector3 ap = p - a;
  const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  const Vector3 bp = p - b;
  const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
  const Vector3 cp = p - c;
  const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const float denom = 1.0f / (va + vb + vc);
  // Inside the face; rounding may put a point a hair outside, which the clamp to the edges of
  // the regions above already bounds.
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// Ericson 5.1.9: the parameters on both lines, clamped to the segments in turn.
float ClosestPointsSegmentSegment(Vector3 p0, Vector3 p1, Vector3 q0, Vector3 q1, Vector3& onP, Vector3& onQ) {
  const Vector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  const float a = d1.SqrMagnitude(), e = d2.SqrMagnitude(), f = Vector3::Dot(d2, r);
  float s = 0.0f, t = 0.0f;
  if (!(a > 0.0f) && !(e > 0.0f)) {
    onP = p0;
    onQ = q0;
    return (p0 - q0).SqrMagnitude();
  }
  if (!(a > 0.0f)) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = Vector3::Dot(d1, r);
    if (!(e > 0.0f)) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = Vector3::Dot(d1, d2);
      const float denom = a * e - b * b;
      // Parallel segments (denom 0) take any s; 0 and the clamps below find the nearest pair.
      s = denom > 0.0f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  onP = p0 + d1 * s;
  onQ = q0 + d2 * t;
  return (onP - onQ).SqrMagnitude();
}

float ClosestPointsSegmentTriangle(Vector3 p0, Vector3 p1, Vector3 a, Vector3 b, Vector3 c, Vector3& onSegment,
                                   Vector3& onTriangle) {
  const Vector3 ab = b - a, ac = c - a;
  float best = std::numeric_limits<float>::infinity();
  const auto take = [&](Vector3 s, Vector3 t) {
    const float d = (s - t).SqrMagnitude();
    if (d < best) {
      best = d;
      onSegment = s;
      onTriangle = t;
    }
  };
  if (!Degenerate(ab, ac)) {
    // A segment through the face: distance 0 at the crossing.
    const Vector3 n = Vector3::Cross(ab, ac);
    const float s0 = Vector3::Dot(n, p0 - a), s1 = Vector3::Dot(n, p1 - a);
    if (((s0 <= 0.0f && s1 >= 0.0f) || (s0 >= 0.0f && s1 <= 0.0f)) && s0 != s1) {
      const Vector3 q = p0 + (p1 - p0) * (s0 / (s0 - s1));
      const bool inside = Vector3::Dot(Vector3::Cross(b - a, q - a), n) >= 0.0f &&
                          Vector3::Dot(Vector3::Cross(c - b, q - b), n) >= 0.0f &&
                          Vector3::Dot(Vector3::Cross(a - c, q - c), n) >= 0.0f;
      if (inside) {
        onSegment = q;
        onTriangle = q;
        return 0.0f;
      }
    }
    // Otherwise the nearest pair has an end of the segment or an edge of the triangle in it.
    take(p0, ClosestPointOnTriangle(p0, a, b, c));
    take(p1, ClosestPointOnTriangle(p1, a, b, c));
  }
  Vector3 s, t;
  const Vector3 corners[3] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    ClosestPointsSegmentSegment(p0, p1, corners[i], corners[(i + 1) % 3], s, t);
    take(s, t);
  }
  return best;
}

}  // namespace jw
