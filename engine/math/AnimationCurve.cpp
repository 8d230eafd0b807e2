/*
 * Builds float curves from a key list sorted by time and samples them. The constructor and AddKey
 * keep the order that the binary searches rely on, and the factory functions differ in the
 * tangents they hand to the constructor. Evaluate finds the two keys around a time and blends
 * their values with the tangents that face each other.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>

namespace jw {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) {
  // Stable, so keys that share a time keep the order they were given in; the later one then starts
  // the next segment, which makes a step.
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Two keys at the same time would divide by zero, so the slope falls back to 0.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

int AnimationCurve::AddKey(Keyframe key) {
  // upper_bound puts the new key after existing keys of the same time.
  const auto it = std::upper_bound(keys.begin(), keys.end(), key.time,
                                   [](float t, const Keyframe& k) { return t < k.time; });
  const auto at = keys.insert(it, key);  // may reallocate: take begin() only afterwards
  return static_cast<int>(at - keys.begin());
}

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // For a time strictly between the first and last key, hi is neither begin nor end, so both
  // neighbours exist.
  const auto hi = std::upper_bound(keys.begin(), keys.end(), time,
                                   [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *hi;
  const Keyframe& a = *(hi - 1);
  const float dt = b.time - a.time;
  if (dt <= 0.0f) return b.value;
  const float t = (time - a.time) / dt;
  const float t2 = t * t;
  const float t3 = t2 * t;
  // Hermite weights: at t = 0.5 they are 0.5, 0.125, 0.5 and -0.125, so an ease from 0 to 10 gives
  // 5. The factor dt below turns tangents per unit of time into tangents per segment.
  const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
  const float h10 = t3 - 2.0f * t2 + t;
  const float h01 = -2.0f * t3 + 3.0f * t2;
  const float h11 = t3 - t2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace jw
