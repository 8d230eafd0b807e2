// The invisible look area: a touch that begins on it takes it (others are ignored until that
// one lifts) and every drag reports how far, in screen pixels, the finger moved since the
// previous report (or since the press).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvents.h"

class LookPad : public jw::Component, public jw::IPointerDownHandler, public jw::IDragHandler, public jw::IPointerUpHandler {
 public:
  jw::Event<> onStart;
  jw::Event<> onEnd;
  jw::Event<jw::Vector2> onDrag;
  jw::Vector2 startPos{};
  int dragID = -1;

  void OnPointerDown(const jw::PointerEventData& e) override;
  void OnDrag(const jw::PointerEventData& e) override;
  void OnPointerUp(const jw::PointerEventData& e) override;
  void OnReset();

 protected:
  // Hidden or disabled while held: let go at once, or the held vector and finger would stay.
  void OnDisable() override;
};
