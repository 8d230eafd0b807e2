// Making tweens: each call creates a playing tween (registered with the current engine's
// TweenManager) and returns it for further settings:
//   Tweens::Scale(t, 1.2f, 0.5f)->SetLoops(-1, LoopType::Yoyo);
//   auto s = Tweens::Sequence(); s->Append(Tweens::MoveLocal(t, {0, 10, 0}, 1)); s->AppendCallback(done);
// Transform tweens are tagged with the Transform (Kill(&transform)). Every tween stops by itself
// once its object is freed. Tweens is a namespace so other modules add their own factories to
// it: the interface's (colour, fade, fill, anchored position) are in engine/ui/UiTweens.h.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenSequence.h"
#include "engine/tween/ValueTween.h"

namespace jw {

class Transform;

// Hands a new tween to the current engine's manager.
void RegisterTween(const TweenPtr& t);

namespace Tweens {

template <class T>
std::shared_ptr<ValueTween<T>> To(std::function<T()> getter, std::function<void(const T&)> setter, T end, float seconds);
// The same, tagged with `target` (for Kill) and stopped once `owner` is freed: what every
// factory of a scene object's value makes.
template <class T>
std::shared_ptr<ValueTween<T>> Bound(const Object& owner, const void* target, std::function<T()> getter,
                                     std::function<void(const T&)> setter, T end, float seconds);
// A value from `from` to `to`, handed to `onValue` every step.
std::shared_ptr<ValueTween<float>> Value(float from, float to, float seconds, std::function<void(float)> onValue);

std::shared_ptr<ValueTween<Vector3>> Move(Transform& t, Vector3 worldEnd, float seconds);
std::shared_ptr<ValueTween<Vector3>> MoveLocal(Transform& t, Vector3 localEnd, float seconds);
std::shared_ptr<ValueTween<Vector3>> Scale(Transform& t, Vector3 end, float seconds);
std::shared_ptr<ValueTween<Vector3>> Scale(Transform& t, float uniformEnd, float seconds);
// Euler degrees, each axis the short way round.
std::shared_ptr<ValueTween<Vector3>> Rotate(Transform& t, Vector3 worldEulerEnd, float seconds);
std::shared_ptr<ValueTween<Vector3>> RotateLocal(Transform& t, Vector3 localEulerEnd, float seconds);

std::shared_ptr<TweenSequence> Sequence();

// Stops the top-level tweens tagged with `target` (completing them first when asked).
int Kill(const void* target, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(const void* target);

template <class T>
std::shared_ptr<ValueTween<T>> To(std::function<T()> getter, std::function<void(const T&)> setter, T end, float seconds) {
  auto t = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, seconds);
  RegisterTween(t);
  return t;
}

template <class T>
std::shared_ptr<ValueTween<T>> Bound(const Object& owner, const void* target, std::function<T()> getter,
                                     std::function<void(const T&)> setter, T end, float seconds) {
  auto t = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, seconds);
  t->SetTarget(target);
  t->SetLifeToken(owner.LifeToken());
  RegisterTween(t);
  return t;
}

}  // namespace Tweens
}  // namespace jw
