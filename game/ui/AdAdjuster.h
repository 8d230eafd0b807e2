// Keeps a rectangle's bottom edge above the banner advert while the banner is on screen, and
// puts it back when the banner goes. The banner's height is measured once (a measurement of 0
// or less is retried next frame) and reused for the rest of the component's life.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

class AdAdjuster : public jw::Component {
 public:
  jw::Handle<jw::RectTransform> rectHolder;
  // x: the rectangle's minimum-offset x at start; y: the bottom offset applied now.
  jw::Vector2 minOffset{};
  bool usePaddedHeight = true;
  float bannerHeight = -1.0f;

 protected:
  void Start() override;
  void Update() override;
};
