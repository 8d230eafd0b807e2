#include "game/ui/tools/ToolCategoryItem.h"

#include "game/model/save/SaveData.h"

void ToolCategoryItem::Initialize(bool _isLocked, const std::string& _name) {
  if (jw::Button* b = CategoryButton.Get()) b->SetInteractable(!_isLocked && SaveData::HasCompletedTutorial());
  if (jw::SceneObject* lock = lockedGO.Get()) lock->SetActive(_isLocked);
  // Nothing in the game unlocks a locked category: its tab stays out of sight rather than
  // sitting there as a button that never answers.
  GetSceneObject()->SetActive(!_isLocked);
  if (jw::Text* label = buttonName.Get()) label->SetText(_name);
}

void ToolCategoryItem::SelectCategory() {
  if (jw::Button* b = CategoryButton.Get()) b->SetInteractable(false);
  if (jw::SceneObject* highlight = selectedGO.Get()) highlight->SetActive(true);
}

void ToolCategoryItem::DeselectCategory() {
  if (jw::Button* b = CategoryButton.Get()) b->SetInteractable(SaveData::HasCompletedTutorial());
  if (jw::SceneObject* highlight = selectedGO.Get()) highlight->SetActive(false);
}
