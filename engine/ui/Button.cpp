/*
 * Turns pointer events into clicks and tints. A press counts only while the button is
 * interactable, a release lowers the count regardless, and UpdateTint then picks the tint from the
 * button's own flag first and the count second.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace jw {

void Button::Awake() {
  RectOf(GetSceneObject());
  UpdateTint();
}

void Button::OnDisable() {
  pressCount = 0;
  UpdateTint();
}

void Button::SetInteractable(bool v) {
  interactable = v;
  UpdateTint();
}

bool Button::IsInteractable() const {
  return interactable && Enabled() && !IsDestroyRequested() && GetSceneObject()->ActiveInHierarchy() &&
         CanvasGroup::EffectiveInteractable(GetSceneObject());
}

Image* Button::TargetGraphic() const {
  // An explicitly set null means no image, not a fallback to the object's own Image.
  if (targetSet) return targetGraphic.Get();
  return GetSceneObject()->GetComponent<Image>();
}

void Button::SetTargetGraphic(Image* image) {
  targetGraphic = image;
  targetSet = true;
  UpdateTint();
}

void Button::UpdateTint() {
  Image* image = TargetGraphic();
  if (image == nullptr) return;
  if (!interactable) image->SetTint(disabledColor);
  else if (pressCount > 0) image->SetTint(pressedColor);
  else image->SetTint(normalColor);
}

void Button::Click() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  ++pressCount;
  UpdateTint();
}

void Button::OnPointerUp(const PointerEventData&) {
  // Two pointers can hold the button, which stays pressed until both let go. The guard covers a
  // release arriving after OnDisable zeroed the count.
  if (pressCount > 0) --pressCount;
  UpdateTint();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

}  // namespace jw
