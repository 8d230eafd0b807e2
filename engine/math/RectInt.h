// Integer rectangle of pixels: x, y is the first column and row; width and height may be 0 (empty).
#pragma once

#include <algorithm>

namespace jw {

struct RectInt {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
  constexpr int XMax() const { return x + width; }
  constexpr int YMax() const { return y + height; }
  constexpr long long Area() const { return IsEmpty() ? 0 : static_cast<long long>(width) * height; }
  constexpr bool operator==(const RectInt&) const = default;

  // Smallest rectangle holding both (an empty side is ignored).
  static RectInt Union(const RectInt& a, const RectInt& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.XMax(), b.XMax());
    const int y1 = std::max(a.YMax(), b.YMax());
    return {x0, y0, x1 - x0, y1 - y0};
  }
  // Overlap of both; empty when they do not meet.
  static RectInt Intersect(const RectInt& a, const RectInt& b) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.XMax(), b.XMax());
    const int y1 = std::min(a.YMax(), b.YMax());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
  }
};

}  // namespace jw
