// Four-component float vector (homogeneous points, shader parameters).
#pragma once

#include "engine/math/Vector3.h"

namespace jw {

// Carries four floats with no arithmetic of its own, and converts from a Vector3 plus w.
struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
  // Drops w without dividing by it.
  constexpr Vector3 XYZ() const { return {x, y, z}; }
  constexpr bool operator==(const Vector4&) const = default;
};

}  // namespace jw
