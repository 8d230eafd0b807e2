/*
 * Builds tweens from small getter and setter lambdas and registers them with the current engine's
 * manager. The transform factories go through Bound, which tags the tween with the transform and
 * ties it to the scene object's life token; the lambdas hold a raw pointer, so that token is what
 * keeps them off a freed transform. Registering only queues a tween, which leaves the caller time
 * to configure it or place it in a sequence before it first moves.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TweenManager.h"

namespace jw {

void RegisterTween(const TweenPtr& t) { TweenManager::Get().Add(t); }

namespace {

// Each axis of `end` moved to within 180 degrees of `start`, so the turn is the short one.
void ShortestAngles(Vector3& start, Vector3& end) {
  // From 350 to 10 the difference is +20, so the end becomes 370 and the turn does not run 340
  // degrees backwards.
  for (int i = 0; i < 3; ++i) end[i] = start[i] + Mathf::DeltaAngle(start[i], end[i]);
}

}  // namespace

std::shared_ptr<ValueTween<float>> Tweens::Value(float from, float to, float seconds, std::function<void(float)> onValue) {
  // No getter, as there is no object to read a start from; From gives it instead. Without a tag or
  // life token, whatever onValue captures must outlive the tween.
  auto t = std::make_shared<ValueTween<float>>(nullptr, [f = std::move(onValue)](const float& v) { if (f) f(v); }, to, seconds);
  t->From(from);
  RegisterTween(t);
  return t;
}

std::shared_ptr<ValueTween<Vector3>> Tweens::Move(Transform& t, Vector3 worldEnd, float seconds) {
  Transform* p = &t;
  return Bound<Vector3>(*t.GetSceneObject(), p, [p] { return p->Position(); }, [p](const Vector3& v) { p->SetPosition(v); },
                        worldEnd, seconds);
}

std::shared_ptr<ValueTween<Vector3>> Tweens::MoveLocal(Transform& t, Vector3 localEnd, float seconds) {
  Transform* p = &t;
  return Bound<Vector3>(*t.GetSceneObject(), p, [p] { return p->LocalPosition(); },
                        [p](const Vector3& v) { p->SetLocalPosition(v); }, localEnd, seconds);
}

std::shared_ptr<ValueTween<Vector3>> Tweens::Scale(Transform& t, Vector3 end, float seconds) {
  Transform* p = &t;
  return Bound<Vector3>(*t.GetSceneObject(), p, [p] { return p->LocalScale(); }, [p](const Vector3& v) { p->SetLocalScale(v); },
                        end, seconds);
}

std::shared_ptr<ValueTween<Vector3>> Tweens::Scale(Transform& t, float uniformEnd, float seconds) {
  return Scale(t, Vector3{uniformEnd, uniformEnd, uniformEnd}, seconds);
}

std::shared_ptr<ValueTween<Vector3>> Tweens::Rotate(Transform& t, Vector3 worldEulerEnd, float seconds) {
  Transform* p = &t;
  auto tw = Bound<Vector3>(*t.GetSceneObject(), p, [p] { return p->EulerAngles(); },
                           [p](const Vector3& v) { p->SetEulerAngles(v); }, worldEulerEnd, seconds);
  // The short way depends on the start angles, so the adjustment is handed over as a function, not
  // done here.
  tw->SetPrepare(ShortestAngles);
  return tw;
}

std::shared_ptr<ValueTween<Vector3>> Tweens::RotateLocal(Transform& t, Vector3 localEulerEnd, float seconds) {
  Transform* p = &t;
  auto tw = Bound<Vector3>(*t.GetSceneObject(), p, [p] { return p->LocalEulerAngles(); },
                           [p](const Vector3& v) { p->SetLocalEulerAngles(v); }, localEulerEnd, seconds);
  tw->SetPrepare(ShortestAngles);
  return tw;
}

std::shared_ptr<TweenSequence> Tweens::Sequence() {
  // Has no tag of its own, so Kill by target passes over it unless the caller sets one.
  auto s = std::make_shared<TweenSequence>();
  RegisterTween(s);
  return s;
}

int Tweens::Kill(const void* target, bool complete) { return TweenManager::Get().Kill(target, complete); }
int Tweens::KillAll(bool complete) { return TweenManager::Get().KillAll(complete); }
// Queued tweens count, so this is true right after a tween is made; those inside a sequence do
// not.
bool Tweens::IsTweening(const void* target) { return TweenManager::Get().CountOf(target) > 0; }

}  // namespace jw
