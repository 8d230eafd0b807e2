/*
 * Ties a graphic to the RectTransform on its object: waking adds one when it is missing and
 * registers there, and destruction takes the entry out again. Draw colour and hit tests are worked
 * out afresh on each call from the object's canvas groups and rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace jw {

void Graphic::Awake() {
  RectOf(GetSceneObject())->Register(this);
  GetSceneObject()->SetLayer(Layers::UI);
}

void Graphic::OnDestroy() {
  if (RectTransform* rect = GetRectTransform()) rect->Unregister(this);
}

RectTransform* Graphic::GetRectTransform() const { return GetSceneObject()->GetComponent<RectTransform>(); }

Color Graphic::DrawColor() const {
  Color c = color * tint;
  c.a *= CanvasGroup::EffectiveAlpha(GetSceneObject());
  return c;
}

// The cheap flags go first; the rectangle test comes last because it lays out the ancestors as
// well.
bool Graphic::Raycast(Vector2 screenPoint) const {
  if (!raycastTarget || !Enabled() || IsDestroyRequested()) return false;
  const SceneObject* o = GetSceneObject();
  if (!o->ActiveInHierarchy()) return false;
  if (!CanvasGroup::EffectiveBlocksRaycasts(o)) return false;
  const RectTransform* rect = GetRectTransform();
  return rect != nullptr && rect->ContainsScreenPoint(screenPoint);
}

}  // namespace jw
