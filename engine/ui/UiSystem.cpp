#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace jw {

UiSystem::UiSystem() {
  // Services live as long as their engine, as do its hooks, so capturing this is safe.
  Engine::Get().AddFrameHook(FramePhase::Early, [this] { EarlyUpdate(); });
}

UiSystem& UiSystem::Get() { return Engine::Get().Service<UiSystem>(); }

void UiSystem::Add(Canvas* c) {
  if (std::find(canvases.begin(), canvases.end(), c) == canvases.end()) canvases.push_back(c);
}

void UiSystem::Remove(Canvas* c) { canvases.erase(std::remove(canvases.begin(), canvases.end(), c), canvases.end()); }

std::vector<Canvas*> UiSystem::CanvasesInDrawOrder() const {
  std::vector<Canvas*> out = canvases;
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
  return out;
}

void UiSystem::SetMeasurer(std::shared_ptr<TextMeasurer> m) {
  measurer = m ? std::move(m) : std::make_shared<DefaultTextMeasurer>();
}

namespace {
// Top-down, each element once: its parent's rectangle is handed down rather than recomputed.
// Inactive sub-trees are skipped; they are laid out when they are next read or shown.
void LayoutTree(Transform& t, const Rect& parentRect) {
  const SceneObject* o = t.GetSceneObject();
  if (!o->ActiveInHierarchy()) return;
  const auto* r = o->GetComponent<RectTransform>();
  const Rect own = r != nullptr ? r->ApplyLayoutWithin(parentRect) : Rect{};
  for (Transform* child : t.Children()) LayoutTree(*child, own);
}
}  // namespace

void UiSystem::LayoutAll() {
  const std::vector<Canvas*> snapshot = CanvasesInDrawOrder();
  for (Canvas* c : snapshot) {
    if (!c->IsRootCanvas()) continue;
    c->UpdateLayout();
    LayoutTree(c->GetTransform(), Rect{});
  }
}

void UiSystem::EarlyUpdate() {
  LayoutAll();
  // Copy: a handler may create objects or canvases, but never input events.
  const std::vector<PointerEvent> frameEvents = Engine::Get().Service<Input>().PointerEvents();
  events.Process(frameEvents);
}

}  // namespace jw
