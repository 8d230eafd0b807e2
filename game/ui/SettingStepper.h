// A setting changed in steps: a value label between a decrease and an increase button. It
// keeps no state; the owning menu binds the buttons and writes the label.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace jetwash {

class SettingStepper : public jw::Component {
 public:
  jw::Handle<jw::Button> decreaseButton;
  jw::Handle<jw::Button> increaseButton;
  jw::Handle<jw::Text> valueText;

  void SetValueText(const std::string& text) {
    if (jw::Text* t = valueText.Get()) t->SetText(text);
  }
};

}  // namespace jetwash
