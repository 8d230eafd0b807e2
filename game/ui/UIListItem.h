// Base of the list rows (tool rows, level rows): a picture and the button that selects the
// row. Both are authored on the row's template.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class UIListItem : public jw::Component {
 public:
  jw::Handle<jw::Image> IconImage;
  jw::Handle<jw::Button> SelectButton;
};
