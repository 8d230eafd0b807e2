// The banner strip at the bottom of the screen. Show asks the network for a banner and shows
// it once loaded (IsBannerShowing turns true and the banner-label listeners hear true); Hide
// takes it away at once. Main thread only.
#pragma once

#include "engine/math/Vector2.h"

class KTBanner {
 public:
  // Height of the strip as a share of the interface canvas's height.
  static constexpr float kHeightShareOfCanvas = 0.08f;

  bool IsBannerShowing() const { return showing; }
  void Show();
  void Hide();
  // The banner's height in canvas units, for a canvas of `_uiCanvasSize` (its rectangle's size).
  float GetNonPaddedHeight(const jw::Vector2& _uiCanvasSize) const;
  // As above plus the banner frame's own height (`_bannerLabelSize`, the frame rectangle's size).
  float GetPaddedHeight(const jw::Vector2& _uiCanvasSize, const jw::Vector2& _bannerLabelSize) const;

 private:
  void OnLoaded(bool ready, unsigned request);

  bool showing = false;
  bool wanted = false;
  bool loading = false;
  unsigned requestCount = 0;
};
