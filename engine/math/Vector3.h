// Three-component float vector. World axes: +X right, +Y up, +Z forward (left-handed).
#pragma once

#include <cmath>

namespace jw {

// Provides value-type vector arithmetic plus the geometric helpers built on it. The operators and
// component-wise functions do no checking, while the functions that divide by a length handle a
// near-zero one themselves and return a defined value. Lengths, distances and angles come from
// SqrMagnitude, Magnitude and Dot.
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  // Exact comparison without tolerance; results of different calculations may differ in the last
  // bits.
  constexpr bool operator==(const Vector3&) const = default;
  // Lets loops run over the axes. An index other than 0 or 1 selects z, with no range check.
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 Normalized() const {
    const float m = Magnitude();
    // Vectors of length 1e-5 or less become exactly zero rather than a direction made of rounding
    // noise. Callers such as Quaternion::AngleAxis test for that zero.
    return m > 1.0e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
  }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, since swapping the operands flips the sign: Cross(Right, Up) is Forward.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // Component-wise product, not a dot product.
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return a + (b - a) * t;
  }
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    const Vector3 d = target - current;
    const float m = d.Magnitude();
    // Returning the target avoids overshoot. The separate test for 0 matters when maxDelta is
    // negative: the first test then fails and the division below would be by zero.
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
  }
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 normal) {
    const float sq = normal.SqrMagnitude();
    // A near-zero normal defines no plane, so v comes back unchanged.
    if (sq < 1.0e-12f) return v;
    // Dividing by the squared length lets the normal have other lengths than 1: v = (1, 2, 3) with
    // normal (0, 2, 0) gives (1, 0, 3).
    return v - normal * (Dot(v, normal) / sq);
  }
  // A comparison with NaN is false, so a NaN component on either side selects b's. Min and Max
  // therefore skip a NaN in a but pass on one in b.
  static constexpr Vector3 Min(Vector3 a, Vector3 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  static constexpr Vector3 Max(Vector3 a, Vector3 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }
  // Unsigned angle in degrees.
  static float Angle(Vector3 a, Vector3 b) {
    // One root of the product of squares replaces two separate lengths.
    const float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (d < 1.0e-15f) return 0.0f;
    float c = Dot(a, b) / d;
    // Rounding can leave the cosine slightly outside -1..1, where acos returns NaN.
    c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
    return std::acos(c) * 57.29577951308232f;
  }
};

// Allows the scalar on the left as well.
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace jw
