// A half-line: origin plus a unit direction. Distances along it are world units.
#pragma once

#include "engine/math/Vector3.h"

namespace jw {

struct Ray {
  Vector3 origin{};
  Vector3 direction{0.0f, 0.0f, 1.0f};

  constexpr Ray() = default;
  // The direction is normalised; a zero direction stays zero (such a ray hits nothing).
  Ray(Vector3 o, Vector3 d) : origin(o), direction(d.Normalized()) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace jw
