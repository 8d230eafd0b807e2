/*
 * Reports one finger's movement as a run of small differences, with dragID holding the finger in
 * charge, -1 when free.
 */
#include "game/ui/controls/LookPad.h"

#include "engine/core/SceneObject.h"

void LookPad::OnPointerDown(const jw::PointerEventData& e) {
  if (dragID != -1) return;
  dragID = e.pointerId;
  startPos = e.position;
  onStart.Invoke();
}

void LookPad::OnDrag(const jw::PointerEventData& e) {
  if (e.pointerId != dragID) return;
  onDrag.Invoke(e.position - startPos);
  // Moving the origin along makes each report a difference: x at 100, 110, then 125 gives 10, then
  // 15.
  startPos = e.position;
}

void LookPad::OnPointerUp(const jw::PointerEventData& e) {
  if (e.pointerId != dragID) return;
  onEnd.Invoke();
  dragID = -1;
}

void LookPad::OnDisable() {
  // Not while being destroyed: the listeners may be going with it.
  if (dragID != -1 && !IsDestroyRequested() && !GetSceneObject()->IsDestroyRequested()) OnReset();
}

void LookPad::OnReset() {
  onEnd.Invoke();
  dragID = -1;
}
