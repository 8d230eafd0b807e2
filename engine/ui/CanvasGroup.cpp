/*
 * Stores one group's settings and combines them up the tree. The three Effective queries share
 * ForEachGroup and walk the ancestors afresh on each call, so no combined result is cached. Awake
 * and OnDestroy keep the group listed with its object's RectTransform, where the press search
 * reads it.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace jw {

void CanvasGroup::Awake() {
  if (auto* rect = GetSceneObject()->GetComponent<RectTransform>()) rect->Register(this);
}

void CanvasGroup::OnDestroy() {
  if (auto* rect = GetSceneObject()->GetComponent<RectTransform>()) rect->Unregister(this);
}

void CanvasGroup::SetAlpha(float v) { alpha = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

namespace {
// Walks the object and its ancestors' enabled groups until one ignores its parents.
template <class F>
void ForEachGroup(const SceneObject* object, F&& visit) {
  // A null object visits no group, which leaves the queries at 1 and true.
  for (const Transform* t = object != nullptr ? &object->GetTransform() : nullptr; t != nullptr; t = t->Parent()) {
    bool stop = false;
    for (const auto& c : t->GetSceneObject()->Components()) {
      const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      if (g == nullptr || !g->Enabled() || g->IsDestroyRequested()) continue;
      visit(*g);
      // Only noted here, so other groups on the same object still count before the walk ends.
      // Alpha 0.5 under 0.5 gives 0.25, or 0.5 if the inner group ignores its parents.
      if (g->IgnoreParentGroups()) stop = true;
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const SceneObject* object) {
  float a = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.Alpha(); });
  return a;
}

bool CanvasGroup::EffectiveInteractable(const SceneObject* object) {
  bool ok = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.Interactable(); });
  return ok;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const SceneObject* object) {
  bool ok = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.BlocksRaycasts(); });
  return ok;
}

}  // namespace jw
