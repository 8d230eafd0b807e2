#include "engine/ui/UiDrawList.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace jw {

namespace {

// Group alpha of one object's enabled canvas groups; `resets` when one ignores its parents.
float OwnGroupAlpha(const RectTransform* rect, bool& resets) {
  float a = 1.0f;
  resets = false;
  if (rect == nullptr) return a;
  for (const CanvasGroup* g : rect->Groups()) {
    if (!g->Enabled() || g->IsDestroyRequested()) continue;
    a *= g->Alpha();
    if (g->IgnoreParentGroups()) resets = true;
  }
  return a;
}

// Top-down with the parent's rectangle and group alpha handed down, so each element is
// measured once and no graphic walks back up the tree.
void Collect(const Transform& t, const Rect& parentRect, float parentAlpha, float scale, std::vector<UiDrawItem>& out) {
  const SceneObject* o = t.GetSceneObject();
  if (!o->ActiveInHierarchy()) return;
  const RectTransform* rect = o->GetComponent<RectTransform>();
  const Rect own = rect != nullptr ? rect->RectWithin(parentRect) : Rect{};
  bool resets = false;
  const float groupAlpha = OwnGroupAlpha(rect, resets);
  const float alpha = (resets ? 1.0f : parentAlpha) * groupAlpha;
  const std::vector<Graphic*> none;
  for (const Graphic* g : rect != nullptr ? rect->Graphics() : none) {
    if (!g->Enabled() || g->IsDestroyRequested()) continue;
    UiDrawItem item;
    item.graphic = g;
    item.corners = rect->WorldCornersOf(own);  // laid out just before
    item.color = g->GetColor() * g->Tint();
    item.color.a *= alpha;
    item.canvasScale = scale;
    if (const Image* image = g->AsImage()) {
      item.kind = UiDrawItem::Kind::Image;
      item.sprite = image->GetSprite();
      item.imageType = image->Type();
      item.fillMethod = image->GetFillMethod();
      item.fillOrigin = image->GetFillOrigin();
      item.fillClockwise = image->FillClockwise();
      item.fillAmount = image->FillAmount();
    } else if (const Text* text = g->AsText()) {
      item.kind = UiDrawItem::Kind::Text;
      item.runs = &text->Runs();
      item.fontSize = text->FontSize();
      item.alignment = text->Alignment();
      item.bold = text->Bold();
    } else {
      continue;
    }
    out.push_back(std::move(item));
  }
  // A scaled element (a board shrunk to fit) draws its text at the size it is shown.
  for (const Transform* child : t.Children()) Collect(*child, own, alpha, scale * child->LocalScale().x, out);
}

}  // namespace

std::vector<UiDrawItem> BuildUiDrawList() {
  UiSystem& ui = UiSystem::Get();
  ui.LayoutAll();
  // Last frame's count: the list is about as long every frame, so it is allocated once.
  static thread_local size_t lastCount = 64;
  std::vector<UiDrawItem> out;
  out.reserve(lastCount);
  for (Canvas* canvas : ui.CanvasesInDrawOrder()) {
    if (!canvas->IsRootCanvas()) continue;
    Collect(canvas->GetTransform(), Rect{}, 1.0f, canvas->ScaleFactor(), out);
  }
  lastCount = out.size() + out.size() / 8 + 8;
  return out;
}

}  // namespace jw
