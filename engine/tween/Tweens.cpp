/*
 * Builds tweens for transforms and interface components. The property factories wrap an object's
 * reader and writer in lambdas and pass them to Make, which creates a ValueTween, gives it a
 * target and a life token, and hands it to the TweenManager. Registration comes before the return,
 * so callers chain settings on a tween the manager already has. Value and Sequence bypass Make and
 * set neither target nor token.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace jw {

void RegisterTween(const TweenPtr& t) { TweenManager::Get().Add(t); }

namespace {

template <class T>
std::shared_ptr<ValueTween<T>> Make(std::function<T()> g, std::function<void(const T&)> s, T end, float seconds,
                                    const void* target, const Object& owner) {
  auto t = std::make_shared<ValueTween<T>>(std::move(g), std::move(s), end, seconds);
  t->SetTarget(target);
  // The lambdas hold raw pointers, so owner must be the object whose death makes them invalid.
  // Transform tweens pass the scene object, interface tweens the component itself.
  t->SetLifeToken(owner.LifeToken());
  RegisterTween(t);
  return t;
}

// Each axis of `end` moved to within 180 degrees of `start`, so the turn is the short one.
void ShortestAngles(Vector3& start, Vector3& end) {
  // From 350 to 10 the difference is +20, so end becomes 370 and the turn runs 20 degrees forward
  // instead of 340 back. A requested 270 from 0 becomes -90, so a turn beyond 180 degrees cannot
  // be made this way.
  for (int i = 0; i < 3; ++i) end[i] = start[i] + Mathf::DeltaAngle(start[i], end[i]);
}

}  // namespace

std::shared_ptr<ValueTween<float>> Tweens::Value(float from, float to, float seconds, std::function<void(float)> onValue) {
  // The getter is null because From fixes the start, so Startup has no need to read one. Whatever
  // onValue captures must stay valid while the tween runs, as no life token is set.
  auto t = std::make_shared<ValueTween<float>>(nullptr, [f = std::move(onValue)](const float& v) { if (f) f(v); }, to, seconds);
  t->From(from);
  RegisterTween(t);
  return t;
}

std::shared_ptr<ValueTween<Vector3>> Tweens::Move(Transform& t, Vector3 worldEnd, float seconds) {
  Transform* p = &t;
  return Make<Vector3>([p] { return p->Position(); }, [p](const Vector3& v) { p->SetPosition(v); }, worldEnd, seconds, p,
                       *t.GetSceneObject());
}

std::shared_ptr<ValueTween<Vector3>> Tweens::MoveLocal(Transform& t, Vector3 localEnd, float seconds) {
  Transform* p = &t;
  return Make<Vector3>([p] { return p->LocalPosition(); }, [p](const Vector3& v) { p->SetLocalPosition(v); }, localEnd,
                       seconds, p, *t.GetSceneObject());
}

std::shared_ptr<ValueTween<Vector3>> Tweens::Scale(Transform& t, Vector3 end, float seconds) {
  Transform* p = &t;
  return Make<Vector3>([p] { return p->LocalScale(); }, [p](const Vector3& v) { p->SetLocalScale(v); }, end, seconds, p,
                       *t.GetSceneObject());
}

std::shared_ptr<ValueTween<Vector3>> Tweens::Scale(Transform& t, float uniformEnd, float seconds) {
  return Scale(t, Vector3{uniformEnd, uniformEnd, uniformEnd}, seconds);
}

std::shared_ptr<ValueTween<Vector3>> Tweens::Rotate(Transform& t, Vector3 worldEulerEnd, float seconds) {
  Transform* p = &t;
  auto tw = Make<Vector3>([p] { return p->EulerAngles(); }, [p](const Vector3& v) { p->SetEulerAngles(v); }, worldEulerEnd,
                          seconds, p, *t.GetSceneObject());
  // Runs in Startup once the start angles are known, since the short way depends on where the
  // object stands then, not when the tween was made.
  tw->SetPrepare(ShortestAngles);
  return tw;
}

std::shared_ptr<ValueTween<Vector3>> Tweens::RotateLocal(Transform& t, Vector3 localEulerEnd, float seconds) {
  Transform* p = &t;
  auto tw = Make<Vector3>([p] { return p->LocalEulerAngles(); }, [p](const Vector3& v) { p->SetLocalEulerAngles(v); },
                          localEulerEnd, seconds, p, *t.GetSceneObject());
  tw->SetPrepare(ShortestAngles);
  return tw;
}

std::shared_ptr<ValueTween<Color>> Tweens::ColorTo(Graphic& g, Color end, float seconds) {
  Graphic* p = &g;
  return Make<Color>([p] { return p->GetColor(); }, [p](const Color& c) { p->SetColor(c); }, end, seconds, p, g);
}

std::shared_ptr<ValueTween<float>> Tweens::Fade(Graphic& g, float alphaEnd, float seconds) {
  Graphic* p = &g;
  return Make<float>([p] { return p->GetColor().a; },
                     [p](const float& a) {
                       // The colour is read afresh each step and only alpha replaced, so red,
                       // green and blue changes made during the fade survive. ColorTo writes alpha
                       // too, so both on one graphic compete for it.
                       Color c = p->GetColor();
                       c.a = a;
                       p->SetColor(c);
                     },
                     alphaEnd, seconds, p, g);
}

std::shared_ptr<ValueTween<float>> Tweens::Fade(CanvasGroup& g, float alphaEnd, float seconds) {
  CanvasGroup* p = &g;
  // SetAlpha clamps to 0..1, so an overshooting ease flattens there: fraction 1.1 on the way from
  // 0 to 1 shows as 1.
  return Make<float>([p] { return p->Alpha(); }, [p](const float& a) { p->SetAlpha(a); }, alphaEnd, seconds, p, g);
}

std::shared_ptr<ValueTween<float>> Tweens::FillAmount(Image& image, float end, float seconds) {
  Image* p = &image;
  return Make<float>([p] { return p->FillAmount(); }, [p](const float& v) { p->SetFillAmount(v); }, end, seconds, p, image);
}

std::shared_ptr<ValueTween<Vector2>> Tweens::AnchorPos(RectTransform& r, Vector2 end, float seconds) {
  RectTransform* p = &r;
  return Make<Vector2>([p] { return p->AnchoredPosition(); }, [p](const Vector2& v) { p->SetAnchoredPosition(v); }, end,
                       seconds, p, r);
}

std::shared_ptr<TweenSequence> Tweens::Sequence() {
  auto s = std::make_shared<TweenSequence>();
  RegisterTween(s);
  return s;
}

int Tweens::Kill(const void* target, bool complete) { return TweenManager::Get().Kill(target, complete); }
int Tweens::KillAll(bool complete) { return TweenManager::Get().KillAll(complete); }
bool Tweens::IsTweening(const void* target) { return TweenManager::Get().CountOf(target) > 0; }

}  // namespace jw
