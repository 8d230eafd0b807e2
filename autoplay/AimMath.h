// Headings and tilts of directions as the player's head reads them (Euler degrees: yaw to the
// right of +Z, pitch down positive), and the player's rig as the autoplay assumes it.
#pragma once

#include <cmath>

#include "engine/math/Vector3.h"

namespace autoplay {

inline constexpr float kRadToDeg = 57.2957795f;
inline constexpr float kDegToRad = 1.0f / kRadToDeg;
// Standing eye heights above the floor (the body floats 1 above it, the head sits on top).
inline constexpr float kBodyAboveFloor = 1.0f;
inline constexpr float kHeadStanding = 0.4f;
inline constexpr float kHeadCrouched = -0.2f;

inline float WrapDegrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0.0f) a += 360.0f;
  return a - 180.0f;
}

inline float YawOf(jw::Vector3 d) { return std::atan2(d.x, d.z) * kRadToDeg; }
inline float PitchOf(jw::Vector3 d) {
  const float h = std::sqrt(d.x * d.x + d.z * d.z);
  return -std::atan2(d.y, h) * kRadToDeg;  // down is positive, as the head's Euler x
}

inline jw::Vector3 Flat(jw::Vector3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace autoplay
