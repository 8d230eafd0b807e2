// The on-screen walking stick: a ring and a knob. A touch that begins on the stick takes it
// (other touches are ignored until that one lifts); dragging moves the knob up to the ring's
// radius (half the ring rectangle's width) and reports the stick vector, length at most 1.
// Releasing or OnReset centres the knob and reports the zero vector before onEnd, so walking
// stops at once. A floating stick (staticPosition false) moves its ring to the press point.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"

class Joystick : public jw::Component,
                 public jw::IPointerDownHandler,
                 public jw::IDragHandler,
                 public jw::IPointerUpHandler {
 public:
  jw::Handle<jw::Image> imgOuterCircle;
  jw::Handle<jw::Image> imgInnerCircle;
  jw::Event<> onStart;
  jw::Event<> onEnd;
  jw::Event<jw::Vector2> onDrag;
  jw::Vector2 startPos{};
  bool staticPosition = false;
  int dragID = -1;

  void OnPointerDown(const jw::PointerEventData& e) override;
  void OnDrag(const jw::PointerEventData& e) override;
  void OnPointerUp(const jw::PointerEventData& e) override;
  void OnReset();

 protected:
  // Hidden or disabled while held: let go at once, or the held vector and finger would stay.
  void OnDisable() override;

 private:
  void CentreKnob();
};
