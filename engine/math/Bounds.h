// Axis-aligned box given by its corners. A default box is empty (min > max) and grows with
// Encapsulate.
#pragma once

#include <limits>

#include "engine/math/Vector3.h"

namespace jw {

struct Bounds {
  Vector3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector3 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 lo, Vector3 hi) : min(lo), max(hi) {}
  static constexpr Bounds FromCenterSize(Vector3 center, Vector3 size) {
    return {center - size * 0.5f, center + size * 0.5f};
  }

  constexpr bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
  constexpr Vector3 Center() const { return (min + max) * 0.5f; }
  constexpr Vector3 Size() const { return IsEmpty() ? Vector3{} : max - min; }
  constexpr Vector3 Extents() const { return Size() * 0.5f; }

  void Encapsulate(Vector3 p) {
    min = Vector3::Min(min, p);
    max = Vector3::Max(max, p);
  }
  void Encapsulate(const Bounds& b) {
    if (b.IsEmpty()) return;
    min = Vector3::Min(min, b.min);
    max = Vector3::Max(max, b.max);
  }
  constexpr bool Contains(Vector3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
  // Half the surface area (the SAH cost only needs a value proportional to it).
  constexpr float HalfArea() const {
    if (IsEmpty()) return 0.0f;
    const Vector3 d = max - min;
    return d.x * d.y + d.y * d.z + d.z * d.x;
  }
};

}  // namespace jw
