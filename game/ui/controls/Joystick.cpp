/*
 * Turns one finger's press, drags and release into stick reports. dragID names the finger that
 * holds the stick, -1 when it is free, and startPos is the centre that every drag is measured
 * from.
 */
#include "game/ui/controls/Joystick.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

void Joystick::OnPointerDown(const jw::PointerEventData& e) {
  if (dragID != -1) return;
  dragID = e.pointerId;
  // The press point is the centre even for a static stick, so pressing off the ring's middle does
  // not count as a push.
  startPos = e.pressPosition;
  if (!staticPosition) {
    if (jw::Image* ring = imgOuterCircle.Get()) ring->GetTransform().SetPosition({startPos.x, startPos.y, 0.0f});
  }
  onStart.Invoke();
}

void Joystick::OnDrag(const jw::PointerEventData& e) {
  if (e.pointerId != dragID) return;
  jw::Vector2 d = e.position - startPos;
  float radius = 0.0f;
  if (const jw::Image* ring = imgOuterCircle.Get()) {
    if (const jw::RectTransform* rect = ring->GetRectTransform()) radius = rect->GetRect().width * 0.5f;
  }
  // With a radius of 100, a drag of (300, 400) has length 500 and is cut to (60, 80), reported as
  // (0.6, 0.8).
  if (d.Magnitude() > radius) d = d.Normalized() * radius;
  // The pixel offset is used as the knob's local offset as it is (no canvas-scale conversion).
  if (jw::Image* knob = imgInnerCircle.Get()) knob->GetTransform().SetLocalPosition({d.x, d.y, 0.0f});
  // Without a ring the radius stays 0, and the check avoids dividing by it.
  onDrag.Invoke(radius > 0.0f ? d / radius : jw::Vector2::Zero());
}

void Joystick::OnPointerUp(const jw::PointerEventData& e) {
  if (e.pointerId != dragID) return;
  CentreKnob();
  onDrag.Invoke(jw::Vector2::Zero());
  onEnd.Invoke();
  dragID = -1;
}

void Joystick::OnDisable() {
  // Not while being destroyed: the listeners may be going with it.
  if (dragID != -1 && !IsDestroyRequested() && !GetSceneObject()->IsDestroyRequested()) OnReset();
}

// Also runs when nothing holds the stick, so listeners can get onEnd without onStart. Once the id
// is cleared, a finger still down is ignored until it presses again.
void Joystick::OnReset() {
  dragID = -1;
  CentreKnob();
  onDrag.Invoke(jw::Vector2::Zero());
  onEnd.Invoke();
}

void Joystick::CentreKnob() {
  if (jw::Image* knob = imgInnerCircle.Get()) knob->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
}
