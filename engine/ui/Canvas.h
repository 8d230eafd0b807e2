// Root of an interface tree drawn over the screen. Its RectTransform covers the screen in
// canvas units: the canvas is scaled so the reference resolution (1920 x 1080) fits, blending
// between matching width (0) and height (1) in log space; height by default, so 1080 canvas
// units are always the screen's height. World space under a canvas is screen pixels.
//
// Canvases register with the UiSystem while enabled; the drawing backend and the event system
// visit them in sortingOrder (then enable order), later ones on top.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace jw {

class RectTransform;

class Canvas : public Component {
 public:
  Vector2 ReferenceResolution() const { return referenceResolution; }
  void SetReferenceResolution(Vector2 v) { referenceResolution = v; }
  float MatchWidthOrHeight() const { return matchWidthOrHeight; }
  void SetMatchWidthOrHeight(float v) { matchWidthOrHeight = v; }
  int SortingOrder() const { return sortingOrder; }
  void SetSortingOrder(int v) { sortingOrder = v; }

  // Canvas units per screen pixel (the inverse of ScaleFactor).
  float ScaleFactor() const;
  // The screen rectangle this canvas covers, in pixels.
  Rect PixelRect() const;
  // Size of the canvas in canvas units.
  Vector2 Size() const;
  bool IsRootCanvas() const;
  RectTransform* GetRectTransform() const;

  // Fits the root RectTransform and Transform to the current screen (the UiSystem does this at
  // the start of every frame; call it after changing the screen size by hand).
  void UpdateLayout();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector2 referenceResolution{1920.0f, 1080.0f};
  float matchWidthOrHeight = 1.0f;
  int sortingOrder = 0;
};

}  // namespace jw
