/*
 * Computes rectangles from anchors, pivot and size delta, and keeps them in step with the
 * Transform in both directions. SyncSelf is the centre of it: it first takes in a position someone
 * else wrote to the Transform, then writes the laid-out one and remembers it together with the
 * parent rectangle used. That memory is mutable, so even const getters may move the Transform.
 * Setters sync before and after they change a value. World corners and screen point tests first
 * bring the ancestors in line, except in the variants that are handed a rectangle.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace jw {

RectTransform* RectOf(SceneObject* object) {
  if (object == nullptr) return nullptr;
  if (auto* r = object->GetComponent<RectTransform>()) return r;
  return object->AddComponent<RectTransform>();
}

void RectTransform::Awake() {
  // Components added before this one (on an object that was inactive) register now.
  for (const auto& c : GetSceneObject()->Components()) {
    if (auto* g = dynamic_cast<Graphic*>(c.get())) Register(g);
    if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) Register(g);
  }
}

void RectTransform::Register(Graphic* g) {
  // A graphic can arrive twice, from the scan in Awake and from its own waking, so duplicates are
  // dropped here.
  if (std::find(graphics.begin(), graphics.end(), g) == graphics.end()) graphics.push_back(g);
}
void RectTransform::Unregister(Graphic* g) { graphics.erase(std::remove(graphics.begin(), graphics.end(), g), graphics.end()); }
void RectTransform::Register(CanvasGroup* g) {
  if (std::find(groups.begin(), groups.end(), g) == groups.end()) groups.push_back(g);
}
void RectTransform::Unregister(CanvasGroup* g) { groups.erase(std::remove(groups.begin(), groups.end(), g), groups.end()); }

// Looks at the direct parent only. When that has no RectTransform the chain ends, and this element
// is laid out against an empty rectangle at the origin.
RectTransform* RectTransform::ParentRect() const {
  const Transform* parent = GetTransform().Parent();
  return parent != nullptr ? parent->GetSceneObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRectangle() const {
  if (const RectTransform* p = ParentRect()) return p->GetRect();
  return {};
}

Rect RectTransform::GetRect() const { return RectWithin(ParentRectangle()); }

Rect RectTransform::RectWithin(const Rect& parent) const {
  const float w = parent.width * (anchorMax.x - anchorMin.x) + sizeDelta.x;
  const float h = parent.height * (anchorMax.y - anchorMin.y) + sizeDelta.y;
  return {-pivot.x * w, -pivot.y * h, w, h};
}

// The result is in the parent's pivot-relative space, the same space as this Transform's local
// position. A parent from -100 to 100 with anchors 0 to 0.5 and pivot 0.5 gives the fraction 0.25,
// which is -50.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
  const Vector2 at = anchorMin + Vector2::Scale(anchorMax - anchorMin, pivot);
  return parentRect.Min() + Vector2::Scale(parentRect.Size(), at);
}

void RectTransform::SyncSelf() const { SyncSelf(ParentRectangle()); }

// An outside move is measured against the parent rectangle of the last write, or a parent resized
// meanwhile would be counted as part of the move. Say the anchor is the right edge at 50 and a
// tween moves the element from 50 to 60: the anchored position becomes 10. If the parent's edge is
// now at 70, the element goes to 80.
void RectTransform::SyncSelf(const Rect& parentRect) const {
  Transform& t = GetTransform();
  const Vector3 local = t.LocalPosition();
  // A new rectangle's own values rule (an object made under a parent may carry any local
  // position); after that, a position written to the Transform from outside is adopted.
  if (hasWritten && (local.x != lastWritten.x || local.y != lastWritten.y)) {
    // Someone moved the Transform (a tween, a stick): that position is the new truth.
    anchoredPosition = Vector2{local.x, local.y} - AnchorReference(lastParentRect);
  }
  const Vector2 want = AnchorReference(parentRect) + anchoredPosition;
  // Only x and y belong to the layout; z is passed through as found. An unchanged position is not
  // written again.
  if (!hasWritten || want.x != local.x || want.y != local.y) t.SetLocalPosition({want.x, want.y, local.z});
  lastWritten = want;
  lastParentRect = parentRect;
  hasWritten = true;
}

// Recurses to the top before syncing, so the ancestors' Transforms, on which the world position
// builds, are already in place.
void RectTransform::ApplyLayout() const {
  if (const RectTransform* p = ParentRect()) p->ApplyLayout();
  SyncSelf();
}

Rect RectTransform::ApplyLayoutWithin(const Rect& parentRect) const {
  SyncSelf(parentRect);
  return RectWithin(parentRect);
}

// Syncs first so that a position written by a tween is reported at once.
Vector2 RectTransform::AnchoredPosition() const {
  SyncSelf();
  return anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  // This sync uses up any outside move. Without it the closing sync would take that move for the
  // newer truth and overwrite the value just set.
  SyncSelf();
  anchoredPosition = v;
  SyncSelf();
}

void RectTransform::SetAnchorMin(Vector2 v) {
  SyncSelf();
  anchorMin = v;
  SyncSelf();
}

void RectTransform::SetAnchorMax(Vector2 v) {
  SyncSelf();
  anchorMax = v;
  SyncSelf();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  SyncSelf();
  anchorMin = min;
  anchorMax = max;
  SyncSelf();
}

void RectTransform::SetPivot(Vector2 v) {
  SyncSelf();
  // Moving the pivot inside a fixed rectangle moves the anchored position with it.
  const Rect r = GetRect();
  anchoredPosition += Vector2::Scale(v - pivot, r.Size());
  pivot = v;
  SyncSelf();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  SyncSelf();
  sizeDelta = v;
  SyncSelf();
}

Vector2 RectTransform::OffsetMin() const {
  SyncSelf();
  return anchoredPosition - Vector2::Scale(sizeDelta, pivot);
}

Vector2 RectTransform::OffsetMax() const {
  SyncSelf();
  return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::One() - pivot);
}

// Moves the lower-left corner and leaves the upper-right one in place. Reading OffsetMin also does
// the opening sync. With size delta 100, pivot 0.5 and position 0 the offset is -50; setting -30
// gives a change of 20, size delta 80 and position 10, so OffsetMax stays 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  const Vector2 change = v - OffsetMin();
  sizeDelta -= change;
  anchoredPosition += Vector2::Scale(change, Vector2::One() - pivot);
  SyncSelf();
}

// The mirror case: the size grows by the change, and the position takes the pivot's share of it so
// that OffsetMin holds.
void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 change = v - OffsetMax();
  sizeDelta += change;
  anchoredPosition += Vector2::Scale(change, pivot);
  SyncSelf();
}

void RectTransform::Stretch() {
  // Needed as in SetAnchoredPosition, or a pending outside move would replace the zero position.
  SyncSelf();
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  sizeDelta = {0.0f, 0.0f};
  anchoredPosition = {0.0f, 0.0f};
  SyncSelf();
}

// All values are set between the two syncs, so the Transform never gets a position from a mix of
// old and new ones.
void RectTransform::Place(Vector2 anchor, Vector2 size, Vector2 position, Vector2 pivotPoint) {
  SyncSelf();
  anchorMin = anchor;
  anchorMax = anchor;
  pivot = pivotPoint;
  sizeDelta = size;
  anchoredPosition = position;
  SyncSelf();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  ApplyLayout();
  return WorldCornersOf(GetRect());
}

std::array<Vector3, 4> RectTransform::WorldCornersOf(const Rect& r) const {
  // One matrix read; the corners are the origin plus the scaled axes (the map is affine).
  const Matrix4x4& m = GetTransform().LocalToWorldMatrix();
  const Vector3 o = m.MultiplyPoint3x4({r.XMin(), r.YMin(), 0.0f});
  const Vector3 ax = m.MultiplyVector({r.width, 0.0f, 0.0f});
  const Vector3 ay = m.MultiplyVector({0.0f, r.height, 0.0f});
  return {o, o + ay, o + ax + ay, o + ax};
}

Rect RectTransform::WorldRect() const {
  const auto c = GetWorldCorners();
  // Bounds grow from the first corner, so any rotation or mirroring works. A square of 100 turned
  // by 45 degrees gives about 141 by 141, more than the element itself covers.
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector3& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  ApplyLayout();
  return ContainsScreenPointIn(screenPoint, GetRect());
}

bool RectTransform::ContainsScreenPointIn(Vector2 screenPoint, const Rect& r) const {
  const Transform& t = GetTransform();
  // Taking the point into local space lets a plain rectangle test serve rotated and scaled
  // elements too.
  const Vector3 local = t.InverseTransformPoint({screenPoint.x, screenPoint.y, 0.0f});
  // A degenerate (zero-scale) element has no area to press.
  if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
  return r.Contains({local.x, local.y});
}

}  // namespace jw
