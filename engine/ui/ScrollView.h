// A viewport that moves its content by drags, the mouse wheel and calls from code. It sits on
// the viewport's object, which needs a raycast-target graphic (it may be clear) so a press
// between the content's controls lands on it; `content` is a rectangle below it. A press on a
// button inside hands its pointer to the view once it moves (EventSystem), so rows of buttons
// scroll by dragging them too.
//
// The content's extent is its own rectangle and those of its active children. Along each axis
// that scrolls, an extent larger than the viewport always covers it (no gap at either end), and
// one that fits is centred in it. The view keeps to that after every move and every frame, so
// content that grows, shrinks or is laid out again stays in bounds.
//
// The wheel scrolls the view while the mouse is over it and nothing else lies on top there.
// Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace jw {

class ScrollView : public Component, public IDragHandler {
 public:
  Handle<RectTransform> content;
  bool horizontal = true;
  bool vertical = false;
  // Canvas units one wheel notch moves the content.
  float wheelStep = 120.0f;

  // Moves the content by `offset` canvas units (x > 0 right, y > 0 up), then back in bounds.
  void ScrollBy(Vector2 offset);
  // Moves the content so the centre of `item` (a rectangle inside it) comes as near the
  // viewport's centre as the bounds allow.
  void CentreOn(const RectTransform& item);
  // The least move that shows `item` whole (none when it already shows); an item larger than
  // the viewport is centred.
  void BringIntoView(const RectTransform& item);
  // Puts the content back in bounds (after the layout or the content changed).
  void Clamp();
  // Whether the extent is larger than the viewport along an axis that scrolls.
  bool CanScroll() const;
  // The content's extent and the viewport, in screen pixels, as laid out now.
  Rect ContentExtent() const;
  Rect Viewport() const;

  void OnDrag(const PointerEventData& e) override;

 protected:
  void LateUpdate() override;

 private:
  // Moves the content by screen pixels along the axes that scroll, clamped.
  void MovePixels(Vector2 pixels);
  // Pixels per canvas unit at the viewport.
  float PixelScale() const;
  bool WheelIsOverMe(Vector2 screenPoint) const;
};

}  // namespace jw
