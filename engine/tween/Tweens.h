// Making tweens: each call creates a playing tween (registered with the current engine's
// TweenManager) and returns it for further settings:
//   Tweens::Scale(t, 1.2f, 0.5f)->SetLoops(-1, LoopType::Yoyo);
//   auto s = Tweens::Sequence(); s->Append(Tweens::MoveLocal(t, {0, 10, 0}, 1)); s->AppendCallback(done);
// Transform tweens are tagged with the Transform (Kill(&transform)); interface tweens with the
// component (Kill(&image)). Every tween stops by itself once its object is freed.
#pragma once

#include <functional>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenSequence.h"
#include "engine/tween/ValueTween.h"

namespace jw {

class Transform;
class Graphic;
class Image;
class CanvasGroup;
class RectTransform;

// Hands a new tween to the current engine's manager.
void RegisterTween(const TweenPtr& t);

struct Tweens {
  template <class T>
  static std::shared_ptr<ValueTween<T>> To(std::function<T()> getter, std::function<void(const T&)> setter, T end, float seconds);
  // A value from `from` to `to`, handed to `onValue` every step.
  static std::shared_ptr<ValueTween<float>> Value(float from, float to, float seconds, std::function<void(float)> onValue);

  static std::shared_ptr<ValueTween<Vector3>> Move(Transform& t, Vector3 worldEnd, float seconds);
  static std::shared_ptr<ValueTween<Vector3>> MoveLocal(Transform& t, Vector3 localEnd, float seconds);
  static std::shared_ptr<ValueTween<Vector3>> Scale(Transform& t, Vector3 end, float seconds);
  static std::shared_ptr<ValueTween<Vector3>> Scale(Transform& t, float uniformEnd, float seconds);
  // Euler degrees, each axis the short way round.
  static std::shared_ptr<ValueTween<Vector3>> Rotate(Transform& t, Vector3 worldEulerEnd, float seconds);
  static std::shared_ptr<ValueTween<Vector3>> RotateLocal(Transform& t, Vector3 localEulerEnd, float seconds);

  static std::shared_ptr<ValueTween<Color>> ColorTo(Graphic& g, Color end, float seconds);
  static std::shared_ptr<ValueTween<float>> Fade(Graphic& g, float alphaEnd, float seconds);
  static std::shared_ptr<ValueTween<float>> Fade(CanvasGroup& g, float alphaEnd, float seconds);
  static std::shared_ptr<ValueTween<float>> FillAmount(Image& image, float end, float seconds);
  static std::shared_ptr<ValueTween<Vector2>> AnchorPos(RectTransform& r, Vector2 end, float seconds);

  static std::shared_ptr<TweenSequence> Sequence();

  // Stops the top-level tweens tagged with `target` (completing them first when asked).
  static int Kill(const void* target, bool complete = false);
  static int KillAll(bool complete = false);
  static bool IsTweening(const void* target);
};

template <class T>
std::shared_ptr<ValueTween<T>> Tweens::To(std::function<T()> getter, std::function<void(const T&)> setter, T end, float seconds) {
  auto t = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, seconds);
  RegisterTween(t);
  return t;
}

}  // namespace jw
