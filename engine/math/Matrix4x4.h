// 4 x 4 float matrix for transforms (column vectors: p' = M * p). Backed by glm.
#pragma once

#include <glm/mat4x4.hpp>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace jw {

struct Matrix4x4 {
  glm::mat4 m{1.0f};

  static Matrix4x4 Identity() { return {}; }
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  // View matrix of a camera at `position` looking along its rotation's forward.
  static Matrix4x4 LookAtView(Vector3 position, Quaternion rotation);

  Matrix4x4 operator*(const Matrix4x4& o) const { return {m * o.m}; }
  Vector4 operator*(Vector4 v) const;
  Matrix4x4 Inverse() const;
  Matrix4x4 Transposed() const;
  Vector3 MultiplyPoint(Vector3 p) const;      // with perspective divide
  Vector3 MultiplyPoint3x4(Vector3 p) const;   // affine only
  Vector3 MultiplyVector(Vector3 v) const;     // no translation
  const float* Data() const { return &m[0][0]; }
};

}  // namespace jw
