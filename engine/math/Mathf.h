// Scalar helpers shared by every engine module. Angles are in degrees unless a name says otherwise.
#pragma once

#include <algorithm>
#include <cmath>

namespace jw {

// Collects stateless scalar functions for limiting, blending, angles and rounding. Lerp and
// InverseLerp limit their fraction through Clamp01, and DeltaAngle builds on the wrapping of
// Repeat360.
struct Mathf {
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  static constexpr float Epsilon = 1.0e-6f;

  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Also works for a falling range: InverseLerp(10, 0, 2.5) is 0.75. Equal ends give 0 instead of
  // a division by zero.
  static float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
  static float MoveTowards(float current, float target, float maxDelta) {
    // Landing on the target here prevents overshoot: from 8 towards 10 by 3 gives 10, not 11.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
  }
  // Wraps to [0, 360).
  static float Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -30 becomes 330 here.
    if (r < 0.0f) r += 360.0f;
    // Adding 360 to a tiny negative remainder can round to 360 itself, which lies outside the
    // range.
    return r >= 360.0f ? 0.0f : r;
  }
  // Shortest signed difference from a to b, in (-180, 180].
  static float DeltaAngle(float a, float b) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, returned as -20.
    float d = Repeat360(b - a);
    return d > 180.0f ? d - 360.0f : d;
  }
  static bool Approximately(float a, float b) {
    // The tolerance is relative for magnitudes above 1 and stays at 1e-6 below that.
    return std::fabs(a - b) < std::max(1.0e-6f * std::max(std::fabs(a), std::fabs(b)), 1.0e-6f);
  }
  // lround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
  static int RoundToInt(float v) { return static_cast<int>(std::lround(v)); }
  static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
  static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
  static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
};

}  // namespace jw
