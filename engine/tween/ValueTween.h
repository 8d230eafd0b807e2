// A tween of one value read with a getter and written with a setter: the building block of
// every property tween (position, scale, colour, alpha, fill, ...). The start value is read
// on the tween's first step unless From() fixed it.
#pragma once

#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace jw {

// Unclamped, so overshooting eases (back, elastic) go past the end value.
inline float TweenLerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 TweenLerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
inline Vector3 TweenLerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
inline Color TweenLerp(Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); }

template <class T>
class ValueTween : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;
  // Adjusts (start, end) once the start is known (shortest-way rotation).
  using Prepare = std::function<void(T& start, T& end)>;

  ValueTween(Getter g, Setter s, T endValue, float seconds)
      : Tween(seconds), getter(std::move(g)), setter(std::move(s)), end(endValue) {}

  ValueTween& From(T startValue) {
    start = startValue;
    hasFrom = true;
    return *this;
  }
  ValueTween& SetPrepare(Prepare p) {
    prepare = std::move(p);
    return *this;
  }
  T StartValue() const { return start; }
  T EndValue() const { return end; }

 protected:
  void Startup() override {
    if (!hasFrom && getter) start = getter();
    if (prepare) prepare(start, end);
  }
  void ApplyLocal(float localTime, int loopIndex, bool) override {
    if (setter) setter(TweenLerp(start, end, EasedFraction(localTime, loopIndex)));
  }

 private:
  Getter getter;
  Setter setter;
  T start{};
  T end{};
  bool hasFrom = false;
  Prepare prepare;
};

}  // namespace jw
