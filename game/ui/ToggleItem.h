// A two-state switch: a knob that sits at one of two anchored positions over a background of
// one of two colours. It keeps no state; the owning menu binds Button and says which state
// to show.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class ToggleItem : public jw::Component {
 public:
  jw::Handle<jw::Button> Button;
  jw::Handle<jw::Image> background;
  jw::Handle<jw::RectTransform> toggle;
  jw::Vector2 onPosition{};
  jw::Vector2 offPosition{};
  jw::Color onBackground{0.3f, 0.8f, 0.3f, 1.0f};
  jw::Color offBackground{0.5f, 0.5f, 0.5f, 1.0f};

  void ToggleButton(bool _state);
};
