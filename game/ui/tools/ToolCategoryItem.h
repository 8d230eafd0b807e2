// One category button of the tool menu, with its lock badge, selection highlight and label.
// Category buttons answer only once the whole tutorial is done; a locked category's button is
// hidden (nothing unlocks one yet).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class ToolCategoryItem : public jw::Component {
 public:
  jw::Handle<jw::Button> CategoryButton;
  jw::Handle<jw::SceneObject> lockedGO;
  jw::Handle<jw::SceneObject> selectedGO;
  jw::Handle<jw::Text> buttonName;

  void Initialize(bool _isLocked, const std::string& _name);
  void SelectCategory();
  // Interactable again as the tutorial allows; the lock is not consulted (a click on a
  // locked category changes nothing anyway).
  void DeselectCategory();
};
