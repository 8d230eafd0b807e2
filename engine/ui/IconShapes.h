// The vocabulary icon paints are written in (IconAtlas): signed distances and point tests in an
// icon's square, -1..1 on both axes, y up. A distance is negative inside the shape.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>

namespace jw::icon {

struct Point {
  float x, y;
};

// Distances here are at most a few units, so the plain square root is exact enough and far
// cheaper than hypot's overflow-safe path (which took a third of an atlas's time).
inline float Length(float x, float y) { return std::sqrt(x * x + y * y); }

inline float Circle(Point p, Point c, float r) { return Length(p.x - c.x, p.y - c.y) - r; }

// A box of half-size `half` around `c`, its corners rounded by `radius`.
inline float Box(Point p, Point c, Point half, float radius = 0.0f) {
  const float dx = std::fabs(p.x - c.x) - half.x + radius;
  const float dy = std::fabs(p.y - c.y) - half.y + radius;
  const float ox = std::max(dx, 0.0f), oy = std::max(dy, 0.0f);
  return Length(ox, oy) + std::min(std::max(dx, dy), 0.0f) - radius;
}

// A stroke from `a` to `b` with round ends.
inline float Segment(Point p, Point a, Point b, float halfWidth) {
  const float bx = b.x - a.x, by = b.y - a.y;
  const float t = std::clamp(((p.x - a.x) * bx + (p.y - a.y) * by) / (bx * bx + by * by), 0.0f, 1.0f);
  return Length(p.x - a.x - bx * t, p.y - a.y - by * t) - halfWidth;
}

// Even-odd rule.
inline bool InPolygon(Point p, std::span<const Point> poly) {
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x) {
      inside = !inside;
    }
  }
  return inside;
}

struct Turn {
  float c, s;
};
inline Turn TurnOf(float degrees) {
  const float a = degrees * 3.14159265f / 180.0f;
  return {std::cos(a), std::sin(a)};
}
inline Point Rotate(Point p, Turn t) { return {p.x * t.c - p.y * t.s, p.x * t.s + p.y * t.c}; }

}  // namespace jw::icon
