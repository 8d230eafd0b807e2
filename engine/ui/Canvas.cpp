/*
 * Fits an interface tree to the screen. ScaleFactor gives screen pixels per canvas unit, Size
 * divides the screen by it, and UpdateLayout writes both to the root's transform and rectangle. A
 * canvas nested under another takes the outer one's scale and is not laid out here. Enabling and
 * disabling add the canvas to the UiSystem and remove it.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"

namespace jw {

float Canvas::ScaleFactor() const {
  if (!IsRootCanvas()) {
    const Transform* parent = GetTransform().Parent();
    if (const auto* outer = parent->GetSceneObject()->GetComponentInParent<Canvas>()) return outer->ScaleFactor();
  }
  const float w = static_cast<float>(Screen::Width());
  const float h = static_cast<float>(Screen::Height());
  // Keeps zero or negative sizes out of the logarithms below and out of the division in Size.
  if (w <= 0.0f || h <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  // Blending in log space keeps the scale symmetric: twice too wide and half too tall meet at 1.
  const float logW = std::log2(w / referenceResolution.x);
  const float logH = std::log2(h / referenceResolution.y);
  const float m = matchWidthOrHeight < 0.0f ? 0.0f : (matchWidthOrHeight > 1.0f ? 1.0f : matchWidthOrHeight);
  // For a 2560 x 1080 screen and a 1920 x 1080 reference, match 1 gives scale 1 and a canvas of
  // 2560 x 1080 units; match 0 gives 1.333 and 1920 x 810; match 0.5 gives about 1.155, the
  // geometric mean.
  return std::exp2(logW + (logH - logW) * m);
}

Rect Canvas::PixelRect() const {
  return {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

Vector2 Canvas::Size() const {
  const float s = ScaleFactor();
  return {static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s};
}

bool Canvas::IsRootCanvas() const {
  const Transform* parent = GetTransform().Parent();
  return parent == nullptr || parent->GetSceneObject()->GetComponentInParent<Canvas>() == nullptr;
}

RectTransform* Canvas::GetRectTransform() const { return GetSceneObject()->GetComponent<RectTransform>(); }

void Canvas::UpdateLayout() {
  if (!IsRootCanvas()) return;
  RectTransform* rect = RectOf(GetSceneObject());
  const float s = ScaleFactor();
  Transform& t = GetTransform();
  // Written only when changed: a write marks the whole tree's world matrices stale.
  const Vector3 scale{s, s, 1.0f};
  if (t.LocalScale() != scale) t.SetLocalScale(scale);
  if (!(t.LocalRotation() == Quaternion::Identity())) t.SetLocalRotation(Quaternion::Identity());
  // A root canvas sits over the whole screen: its centre is the screen's centre in pixels.
  Vector3 centre{static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f, 0.0f};
  // A root canvas may still have a parent, just no canvas above it; the pixel centre is then
  // converted into that parent's space.
  if (const Transform* parent = t.Parent()) centre = parent->InverseTransformPoint(centre);
  const Vector2 size = Size();
  const Vector2 position{centre.x, centre.y};
  // Anchors and pivot are compared too, so a change made to them elsewhere is undone by the next
  // call.
  if (rect->SizeDelta() != size || rect->AnchoredPosition() != position || rect->AnchorMin() != Vector2{0.5f, 0.5f} ||
      rect->AnchorMax() != Vector2{0.5f, 0.5f} || rect->Pivot() != Vector2{0.5f, 0.5f}) {
    rect->Place({0.5f, 0.5f}, size, position, {0.5f, 0.5f});
  }
}

void Canvas::Awake() {
  RectOf(GetSceneObject());
  GetSceneObject()->SetLayer(Layers::UI);
  UpdateLayout();
}

void Canvas::OnEnable() { UiSystem::Get().Add(this); }
void Canvas::OnDisable() { UiSystem::Get().Remove(this); }

}  // namespace jw
