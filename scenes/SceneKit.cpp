/*
 * Creates materials, mesh objects and interface elements for scenes, and keeps interface
 * rectangles matched to the screen while it changes. The builder functions do their work once and
 * return the result. The components compare the current state with the wanted one every frame, and
 * most write only on a difference, so a turned or resized screen needs no event. Placement and
 * fitting happen in Update, while centring and strip clipping wait for LateUpdate and so see the
 * positions those steps left.
 */
#include "scenes/SceneKit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MaterialPresets.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

using namespace jw;

namespace scenekit {

std::shared_ptr<Material> Lit(Color base, float smoothness) {
  auto m = Material::Create("Standard");
  m->SetColor("_BaseColor", base);
  m->SetFloat("_Smoothness", smoothness);
  return m;
}

// The one-argument call picks the overload with the default smoothness. The preset goes on
// afterwards, so whatever it sets replaces the plain values.
std::shared_ptr<Material> Lit(Color base, const char* preset) {
  auto m = Lit(base);
  if (const MaterialPreset* p = FindMaterialPreset(preset)) ApplyMaterialPreset(*m, *p);
  return m;
}

// Position and angles are local to the parent. The mesh is handed to both renderer and collider,
// which is why it is not moved, unlike the material, whose last use is here.
SceneObject* MeshObject(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                        Vector3 position, Vector3 euler, bool collider) {
  SceneObject* o = CreateObject(name, parent);
  o->GetTransform().SetLocalPosition(position);
  o->GetTransform().SetLocalEulerAngles(euler);
  auto* r = o->AddComponent<MeshRenderer>();
  r->SetMesh(mesh);
  r->SetSharedMaterial(std::move(material));
  if (collider) o->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
  return o;
}

SceneObject* UiObject(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 position,
                      Vector2 pivot) {
  SceneObject* o = CreateObject(name, parent);
  o->SetLayer(Layers::UI);
  RectOf(o)->Place(anchor, size, position, pivot);
  return o;
}

Image* Panel(SceneObject* o, Color color, const char* sprite) {
  auto* image = o->AddComponent<Image>();
  image->SetSprite(Sprite::Named(sprite));
  image->SetColor(color);
  return image;
}

Text* Label(SceneObject* o, const std::string& text, float size, TextAlignment alignment, Color color) {
  auto* t = o->AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetAlignment(alignment);
  t->SetColor(color);
  return t;
}

// Comparing the width alone is enough, as the two layouts differ in it (1080 and 1920), and it
// keeps the layout from being rebuilt every frame. A square screen counts as landscape. Match 0
// follows the width and 1 the height, so a 1080 x 2400 screen gets a canvas of 1080 x 2400 units.
void OrientationFit::Fit() {
  Canvas* c = canvas.Get();
  if (c == nullptr) return;
  const bool portrait = Screen::Height() > Screen::Width();
  const Vector2 wanted = portrait ? Vector2{1080.0f, 1920.0f} : Vector2{1920.0f, 1080.0f};
  if (c->ReferenceResolution().x != wanted.x) {
    c->SetReferenceResolution(wanted);
    c->SetMatchWidthOrHeight(portrait ? 0.0f : 1.0f);
    c->UpdateLayout();
  }
}

// The canvas is assigned after the component is added; a Fit that runs before that returns at its
// null check, and a later Update does the work.
void FitToOrientation(SceneObject* canvasObject) {
  canvasObject->AddComponent<OrientationFit>()->canvas = canvasObject->GetComponent<Canvas>();
}

// Either an upright screen or a narrow parent selects the portrait position. With narrowBelow =
// 1500, a parent 1440 wide takes it even on a landscape screen; at the default 0, or without a
// parent rectangle, the screen alone decides.
void OrientationPlacement::Update() {
  RectTransform* rt = RectOf(GetSceneObject());
  bool narrow = Screen::Height() > Screen::Width();
  if (const Transform* parent = GetTransform().Parent(); narrowBelow > 0.0f && parent != nullptr) {
    if (const auto* area = parent->GetSceneObject()->GetComponent<RectTransform>()) {
      narrow = narrow || area->GetRect().width < narrowBelow;
    }
  }
  const Vector2 wanted = narrow ? portrait : landscape;
  const Vector2 now = rt->AnchoredPosition();
  if (now.x != wanted.x || now.y != wanted.y) rt->SetAnchoredPosition(wanted);
}

void FitInside::Fit() {
  RectTransform* rt = RectOf(GetSceneObject());
  const Transform* parent = GetTransform().Parent();
  const RectTransform* area = parent != nullptr ? parent->GetSceneObject()->GetComponent<RectTransform>() : nullptr;
  if (area == nullptr) return;
  // The size has to be set before the scale is worked out, since the measurements below read the
  // rectangle it produces. A portrait width of zero leaves the existing size alone.
  if (portrait.x > 0.0f) {
    const Vector2 wanted = Screen::Height() > Screen::Width() ? portrait : landscape;
    const Vector2 now = rt->SizeDelta();
    if (now.x != wanted.x || now.y != wanted.y) rt->SetSizeDelta(wanted);
  }
  const Vector2 room = area->GetRect().Size();
  const Vector2 size = rt->GetRect().Size();
  // An empty rectangle would mean dividing by zero, and an empty parent would scale everything to
  // nothing, so the last scale stays until both have a size.
  if (size.x <= 0.0f || size.y <= 0.0f || room.x <= 0.0f || room.y <= 0.0f) return;
  // A 1600 x 900 board in a 1200 x 900 parent gives min(1, 0.75, 1) = 0.75; in a larger parent the
  // 1 wins. This relies on GetRect giving the size before scaling, or each frame's result would
  // feed into the next.
  const float s = std::min({1.0f, room.x / size.x, room.y / size.y});
  const Vector3 now = GetTransform().LocalScale();
  if (now.x != s || now.y != s) GetTransform().SetLocalScale({s, s, 1.0f});
}

void ScreenCentre::LateUpdate() {
  const Vector2 centre{static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f};
  const Vector2 now = RectOf(GetSceneObject())->WorldRect().Center();
  const Vector2 off = centre - now;
  // The tolerance keeps rounding leftovers from moving the object every frame.
  if (std::abs(off.x) < 0.01f && std::abs(off.y) < 0.01f) return;
  const Vector3 p = GetTransform().Position();
  // Shifting by the difference between centres works for any pivot, because the whole rectangle
  // moves by the same amount.
  GetTransform().SetPosition({p.x + off.x, p.y + off.y, p.z});
}

void StripWindow::LateUpdate() {
  SceneObject* rows = strip.Get();
  if (rows == nullptr) return;
  const Rect window = RectOf(GetSceneObject())->WorldRect();
  for (Transform* child : rows->GetTransform().Children()) {
    SceneObject* row = child->GetSceneObject();
    RectTransform* rt = row->GetComponent<RectTransform>();
    if (rt == nullptr) continue;
    const Rect r = rt->WorldRect();
    // A row must lie wholly inside, with half a unit of slack so that rounding does not hide one
    // flush with the edge: with the window's bottom at 100, a row at 99.6 passes and one at 99.4
    // is hidden.
    const bool shown = r.x >= window.x - 0.5f && r.y >= window.y - 0.5f && r.x + r.width <= window.x + window.width + 0.5f &&
                       r.y + r.height <= window.y + window.height + 0.5f;
    auto* group = row->GetComponent<CanvasGroup>();
    if (group == nullptr) {
      // A row without a group is already visible, so a group is added only when the row first has
      // to be hidden.
      if (shown) continue;
      group = row->AddComponent<CanvasGroup>();
    }
    // Hidden rows stay active, so their rectangles can be tested again next frame; alpha alone
    // would leave them taking pointers. These values are written every frame, so a row's own fade
    // through the same group would be overwritten.
    group->SetAlpha(shown ? 1.0f : 0.0f);
    group->SetBlocksRaycasts(shown);
    group->SetInteractable(shown);
  }
}

}  // namespace scenekit
