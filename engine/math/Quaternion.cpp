/*
 * Creates rotations from axes, Euler angles and directions, converts them back to angles, and
 * interpolates between them. Euler multiplies three AngleAxis results, and EulerAngles reads the
 * same Y, X, Z order back from matrix entries. RotateTowards measures with Angle and then steps
 * with Slerp. A quaternion and its negation are the same rotation, which Slerp and Angle both have
 * to allow for.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace jw {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const Vector3 n = axis.Normalized();
  // Normalized returns zero for a very short axis; with no axis to turn about, the result is no
  // rotation.
  if (n.SqrMagnitude() == 0.0f) return Identity();
  // A quaternion stores the half angle: 90 degrees about Y gives y and w of about 0.707.
  const float half = degrees * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // Z first, then X, then Y: q = qy * qx * qz.
  return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) *
         AngleAxis(zDeg, Vector3::Forward());
}

Quaternion Quaternion::Normalized() const {
  const float m = std::sqrt(x * x + y * y + z * z + w * w);
  // Too short to divide by; the fallback keeps the result a unit quaternion.
  if (m < 1.0e-12f) return Identity();
  return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::EulerAngles() const {
  // In double: near a pitch of 90 degrees yaw and roll are told apart by matrix entries of the
  // size of cos(pitch), which float products would drown in rounding.
  double qx = x, qy = y, qz = z, qw = w;
  const double m = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
  if (m < 1.0e-12) return {0.0f, 0.0f, 0.0f};
  qx /= m, qy /= m, qz /= m, qw /= m;
  // Rotation matrix entries of R = Ry * Rx * Rz.
  const double m00 = 1 - 2 * (qy * qy + qz * qz);
  const double m02 = 2 * (qx * qz + qw * qy);
  const double m10 = 2 * (qx * qy + qw * qz);
  const double m11 = 1 - 2 * (qx * qx + qz * qz);
  const double m12 = 2 * (qy * qz - qw * qx);
  const double m20 = 2 * (qx * qz - qw * qy);
  const double m22 = 1 - 2 * (qx * qx + qy * qy);
  // m02 and m22 are cos(pitch) times the sine and cosine of yaw, so their length is cos(pitch). It
  // is not negative, which limits pitch to -90..90 before wrapping.
  const double cosPitch = std::hypot(m02, m22);
  const double ex = std::atan2(-m12, cosPitch);
  double ey, ez;
  if (cosPitch > 1.0e-9) {
    // The common factor cos(pitch) cancels inside atan2, so it need not be divided out.
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Exactly straight up or down (to double precision): only yaw minus roll is defined, and
    // roll folds into yaw.
    ey = std::atan2(-m20, m00);
    ez = 0.0;
  }
  constexpr double kDeg = 180.0 / 3.14159265358979323846;
  // Wrapping makes the angles non-negative: a pitch of -30 is returned as 330.
  return {Mathf::Repeat360(static_cast<float>(ex * kDeg)), Mathf::Repeat360(static_cast<float>(ey * kDeg)),
          Mathf::Repeat360(static_cast<float>(ez * kDeg))};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0.0f) return Identity();
  // In these left-handed axes up x forward is right: (0, 1, 0) x (0, 0, 1) = (1, 0, 0). Reversing
  // the operands would mirror the frame.
  Vector3 r = Vector3::Cross(up, f);
  if (r.SqrMagnitude() < 1.0e-10f) {
    // Forward parallel to up: pick any perpendicular right.
    r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::Up() : Vector3::Forward(), f);
  }
  // up need be neither unit length nor perpendicular to forward. Once r is normalised, f x r gives
  // a unit u that is square to both.
  r = r.Normalized();
  const Vector3 u = Vector3::Cross(f, r);
  // Columns are right, up, forward.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  // The trace equals 4w² - 1. When it is not positive, w may be near zero, so the branches below
  // solve for the largest of x, y and z first and divide by four times that value. Looking along
  // (0, 0, -1) with up (0, 1, 0) gives trace -1 and m11 = 1; the m11 branch gets s = 4 and y = 1,
  // a half turn about Y.
  const float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.Normalized();
  const Vector3 b = to.Normalized();
  const float d = Vector3::Dot(a, b);
  // Nearly parallel directions need no turn. A zero input does not stop here: it gives d = 0 and c
  // = 0, which also ends as identity.
  if (d > 0.999999f) return Identity();
  // For opposite directions both the cross product and 1 + d vanish, so an axis perpendicular to a
  // is chosen; Up takes over when a lies along X.
  if (d < -0.999999f) {
    Vector3 axis = Vector3::Cross(Vector3::Right(), a);
    if (axis.SqrMagnitude() < 1.0e-6f) axis = Vector3::Cross(Vector3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  const Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin(angle) and w is 1 + cos(angle), which is the half-angle
  // quaternion up to its length. At 90 degrees both are 1 and normalise to 0.707, the sine and
  // cosine of 45.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  float cosTheta = Dot(a, b);
  if (cosTheta < 0.0f) {
    // Negating b keeps its rotation but makes the blend take the shorter arc.
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  // sin(theta) nears zero for close rotations, so a straight blend, brought back to unit length,
  // replaces the division.
  if (cosTheta > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .Normalized();
  }
  const float theta = std::acos(cosTheta);
  // Unit inputs are assumed: these weights then give a unit result, and nothing normalises it
  // afterwards.
  const float sa = std::sin((1.0f - t) * theta) / std::sin(theta);
  const float sb = std::sin(t * theta) / std::sin(theta);
  return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The absolute value makes q and -q count as equal, so the angle lies in 0..180. Rounding can
  // push it just above 1, where acos would return NaN, hence the limit below.
  const float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
  return 2.0f * std::acos(d > 1.0f ? 1.0f : d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  const float angle = Angle(from, to);
  // Avoids dividing by a zero angle.
  if (angle == 0.0f) return to;
  // Rotations 90 degrees apart with a limit of 30 give t = 1/3. A negative limit is clamped to 0
  // by Slerp and stays at from.
  return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
}

}  // namespace jw
