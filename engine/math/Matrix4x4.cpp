/*
 * Builds transform, projection and view matrices with glm and applies them to points and
 * directions. The Multiply functions differ in the w they feed in and in what they do with the w
 * that comes out. LookAtView is TRS inverted, so both share one convention for rotation.
 */
#include "engine/math/Matrix4x4.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

namespace jw {

Matrix4x4 Matrix4x4::TRS(Vector3 p, Quaternion r, Vector3 s) {
  // The glm constructor takes w first, unlike the x, y, z, w order used here.
  const glm::quat q(r.w, r.x, r.y, r.z);
  glm::mat4 out = glm::mat4_cast(q);
  // Scaling the columns of the rotation equals R * S: a point is scaled, then rotated, then moved
  // by column 3.
  out[0] *= s.x;
  out[1] *= s.y;
  out[2] *= s.z;
  out[3] = glm::vec4(p.x, p.y, p.z, 1.0f);
  return {out};
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
  // Left-handed view space (+Z forward) into OpenGL clip space.
  return {glm::perspectiveLH_NO(glm::radians(fovYDegrees), aspect, zNear, zFar)};
}

Matrix4x4 Matrix4x4::LookAtView(Vector3 position, Quaternion rotation) {
  // The view matrix undoes the camera's own placement: with a camera at (0, 0, -5) and no
  // rotation, the world origin lands at z = 5.
  return TRS(position, rotation, Vector3::One()).Inverse();
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  const glm::vec4 r = m * glm::vec4(v.x, v.y, v.z, v.w);
  return {r.x, r.y, r.z, r.w};
}

Matrix4x4 Matrix4x4::Inverse() const { return {glm::inverse(m)}; }
Matrix4x4 Matrix4x4::Transposed() const { return {glm::transpose(m)}; }

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const glm::vec4 r = m * glm::vec4(p.x, p.y, p.z, 1.0f);
  // A w of 0 has no finite point to divide out, so the coordinates are returned undivided.
  const float iw = r.w != 0.0f ? 1.0f / r.w : 1.0f;
  return {r.x * iw, r.y * iw, r.z * iw};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  const glm::vec4 r = m * glm::vec4(p.x, p.y, p.z, 1.0f);
  return {r.x, r.y, r.z};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  // With w = 0 the translation column contributes nothing.
  const glm::vec4 r = m * glm::vec4(v.x, v.y, v.z, 0.0f);
  return {r.x, r.y, r.z};
}

}  // namespace jw
