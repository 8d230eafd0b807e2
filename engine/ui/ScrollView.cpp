/*
 * Moves a content rectangle under a viewport by writing the content's world position, so the
 * scroll offset lives in that Transform and nowhere else. Drags, wheel steps and the calls from
 * code all end in MovePixels, which drops the axes that don't scroll, shifts the content and then
 * calls Clamp. Clamp measures the extent and viewport afresh in world pixels, so it needs no
 * notice of layout changes. LateUpdate either applies the wheel or, without it, clamps once for
 * the frame.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace jw {

namespace {

Rect Union(const Rect& a, const Rect& b) {
  const float x0 = std::min(a.XMin(), b.XMin());
  const float y0 = std::min(a.YMin(), b.YMin());
  const float x1 = std::max(a.XMax(), b.XMax());
  const float y1 = std::max(a.YMax(), b.YMax());
  return {x0, y0, x1 - x0, y1 - y0};
}

// The shift along one axis that puts [lo, hi] back over [viewLo, viewHi]: centred when it fits,
// else with no gap at either end.
float Correction(float lo, float hi, float viewLo, float viewHi) {
  // Content at 0..200 in a view of 0..300 gets 150 - 100 = +50.
  if (hi - lo <= viewHi - viewLo) return (viewLo + viewHi) * 0.5f - (lo + hi) * 0.5f;
  // Content is longer than the view from here on, so at most one end can show a gap: 20..620 over
  // 0..400 gives -20.
  if (lo > viewLo) return viewLo - lo;
  if (hi < viewHi) return viewHi - hi;
  return 0.0f;
}

// Below half a pixel a correction is rounding, and moving for it would only jitter.
constexpr float kStill = 0.5f;

}  // namespace

Rect ScrollView::Viewport() const { return RectOf(GetSceneObject())->WorldRect(); }

Rect ScrollView::ContentExtent() const {
  RectTransform* c = content.Get();
  if (c == nullptr) return {};
  Rect extent = c->WorldRect();
  // Only direct children widen the extent; a deeper descendant that sticks out of its parent is
  // not counted.
  for (Transform* child : c->GetTransform().Children()) {
    const SceneObject* o = child->GetSceneObject();
    if (!o->ActiveSelf() || o->IsDestroyRequested()) continue;
    if (const RectTransform* r = o->GetComponent<RectTransform>()) extent = Union(extent, r->WorldRect());
  }
  return extent;
}

bool ScrollView::CanScroll() const {
  if (content.Get() == nullptr) return false;
  const Rect extent = ContentExtent();
  const Rect view = Viewport();
  return (horizontal && extent.width > view.width + kStill) || (vertical && extent.height > view.height + kStill);
}

// Uses the x scale for both axes. A zero, negative or non-finite scale counts as 1, so the offset
// stays finite and keeps its direction.
float ScrollView::PixelScale() const {
  const float s = GetTransform().LossyScale().x;
  return std::isfinite(s) && s > 0.0f ? s : 1.0f;
}

void ScrollView::MovePixels(Vector2 pixels) {
  RectTransform* c = content.Get();
  if (c == nullptr) return;
  if (!horizontal) pixels.x = 0.0f;
  if (!vertical) pixels.y = 0.0f;
  Transform& t = c->GetTransform();
  const Vector3 p = t.Position();
  if (pixels.x != 0.0f || pixels.y != 0.0f) t.SetPosition({p.x + pixels.x, p.y + pixels.y, p.z});
  // The layout adopts the position just written when it is next read, so Clamp measures the moved
  // content. It runs even when the move is zero.
  Clamp();
}

void ScrollView::Clamp() {
  RectTransform* c = content.Get();
  if (c == nullptr) return;
  const Rect extent = ContentExtent();
  const Rect view = Viewport();
  Vector2 fix{};
  if (horizontal) fix.x = Correction(extent.XMin(), extent.XMax(), view.XMin(), view.XMax());
  if (vertical) fix.y = Correction(extent.YMin(), extent.YMax(), view.YMin(), view.YMax());
  if (std::fabs(fix.x) < kStill) fix.x = 0.0f;
  if (std::fabs(fix.y) < kStill) fix.y = 0.0f;
  // Leaves the Transform unwritten when the content is already in bounds.
  if (fix.x == 0.0f && fix.y == 0.0f) return;
  Transform& t = c->GetTransform();
  const Vector3 p = t.Position();
  t.SetPosition({p.x + fix.x, p.y + fix.y, p.z});
}

void ScrollView::ScrollBy(Vector2 offset) { MovePixels(offset * PixelScale()); }

void ScrollView::CentreOn(const RectTransform& item) {
  const Vector2 at = item.WorldRect().Center();
  const Vector2 centre = Viewport().Center();
  MovePixels(centre - at);
}

void ScrollView::BringIntoView(const RectTransform& item) {
  const Rect r = item.WorldRect();
  const Rect view = Viewport();
  // Unlike Correction, this moves an item that fits only as far as the nearer edge: 350..450 in a
  // view of 0..400 gives -50.
  const auto shift = [](float lo, float hi, float viewLo, float viewHi) {
    if (hi - lo > viewHi - viewLo) return (viewLo + viewHi) * 0.5f - (lo + hi) * 0.5f;
    if (lo < viewLo) return viewLo - lo;
    if (hi > viewHi) return viewHi - hi;
    return 0.0f;
  };
  MovePixels({shift(r.XMin(), r.XMax(), view.XMin(), view.XMax()), shift(r.YMin(), r.YMax(), view.YMin(), view.YMax())});
}

void ScrollView::OnDrag(const PointerEventData& e) { MovePixels(e.delta); }

bool ScrollView::WheelIsOverMe(Vector2 screenPoint) const {
  const Graphic* top = UiSystem::Get().Events().RaycastTop(screenPoint);
  if (top == nullptr) return false;
  // A hit on any descendant counts, while a graphic outside this subtree that covers the view
  // blocks the wheel.
  for (const Transform* t = &top->GetTransform(); t != nullptr; t = t->Parent()) {
    if (t == &GetTransform()) return true;
  }
  return false;
}

void ScrollView::LateUpdate() {
  const Input& input = Engine::Get().Service<Input>();
  const Vector2 wheel = input.Wheel();
  if ((wheel.x != 0.0f || wheel.y != 0.0f) && WheelIsOverMe(input.WheelPosition())) {
    // Turning the wheel towards you shows what comes later: lower down, or further right.
    Vector2 offset{};
    if (horizontal && vertical) {
      offset = {-wheel.x, -wheel.y};
    } else if (horizontal) {
      // The stronger wheel axis drives a horizontal view, with ties going to y: a plain wheel at y
      // = -1 gives x = -1, moving the content left by one wheelStep.
      offset.x = std::fabs(wheel.x) > std::fabs(wheel.y) ? -wheel.x : wheel.y;
    } else {
      offset.y = -wheel.y;
    }
    ScrollBy(offset * wheelStep);
    return;
  }
  Clamp();
}

}  // namespace jw
