// A float curve: keys of (time, value) with in and out tangents, evaluated as cubic Hermite
// segments. Before the first key and after the last the end values hold. Used for authored
// tuning (for example the splash width over the jet's distance).
#pragma once

#include <vector>

namespace jw {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keyframes);

  // Straight line from (t0, v0) to (t1, v1): tangents set to the slope.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  // An empty curve evaluates to 0.
  float Evaluate(float time) const;

  // Keeps keys sorted by time; returns the new key's index.
  int AddKey(Keyframe key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
  const std::vector<Keyframe>& Keys() const { return keys; }
  int Length() const { return static_cast<int>(keys.size()); }

 private:
  std::vector<Keyframe> keys;
};

}  // namespace jw
