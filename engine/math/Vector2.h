// Two-component float vector (screen points, texture coordinates, stick input).
#pragma once

#include <cmath>

namespace jw {

// Small value type: the binary operators and static helpers return new vectors, while the compound
// assignments change the object in place. Equality compares components exactly, with no tolerance
// for rounding.
struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 One() { return {1.0f, 1.0f}; }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vector2&) const = default;

  float Magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  // A length of 1e-5 or less gives the zero vector instead of dividing by almost nothing, so the
  // result is not always of unit length.
  Vector2 Normalized() const {
    const float m = Magnitude();
    return m > 1.0e-5f ? Vector2{x / m, y / m} : Vector2{};
  }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
    // Comparing squares leaves the square root to vectors that need shortening: (3, 4) with
    // maxLength 2 has 25 > 4 and becomes (0.6, 0.8) * 2 = (1.2, 1.6).
    const float sq = v.SqrMagnitude();
    if (sq <= maxLength * maxLength) return v;
    return v.Normalized() * maxLength;
  }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    // Clamping keeps the result between a and b; t = 1.5 counts as 1.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return a + (b - a) * t;
  }
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

}  // namespace jw
