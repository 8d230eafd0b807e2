/*
 * Shows one tool in a list row and passes a click on it to the tool menu as a position within the
 * category. Ownership is looked up by the tool's id but the equipped choice by position, so both
 * must belong to the same tool.
 */
#include "game/ui/tools/ToolUIItem.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "game/model/save/SaveData.h"
#include "game/ui/tools/MenuToolSelection.h"

void ToolUIItem::Awake() {
  // The listener captures the row rather than a tool, so after another Initialize a click reports
  // the new index.
  if (jw::Button* b = SelectButton.Get()) b->AddListener([this] { OnClickSelect(); });
}

void ToolUIItem::Initialize(const ::ToolData* _toolData, int _index) {
  toolData = _toolData;
  index = _index;
  if (jw::Image* icon = IconImage.Get()) {
    icon->SetSprite(toolData != nullptr ? toolData->icon : nullptr);
    const bool available = SaveData::HasCompletedEye() || _index == 0;
    // Set in both cases, since a reused row may still be dimmed.
    icon->SetColor(available ? jw::Color::White() : jw::Color{1.0f, 1.0f, 1.0f, kDimmedAlpha});
  }
  GetSceneObject()->SetActive(true);
  GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  RefreshStatus();
}

// Categories other than guns and nozzles never count as equipped.
bool ToolUIItem::IsEquipped(const ::ToolData& _toolData, int _index) {
  if (_toolData.category == ToolCategories::Categories::WashGun) return SaveData::LastEquippedGunIndex() == _index;
  if (_toolData.category == ToolCategories::Categories::Nozzle) return SaveData::LastEquippedNozzleIndex() == _index;
  return false;
}

// Ownership is tested first: an unowned tool priced 250 reads "$250" even at the saved equipped
// index.
std::string ToolUIItem::StatusOf(const ::ToolData& _toolData, int _index) {
  if (!SaveData::GetToolOwnship(_toolData.id).Value()) return "$" + std::to_string(_toolData.price);
  return IsEquipped(_toolData, _index) ? kEquippedText : kOwnedText;
}

void ToolUIItem::RefreshStatus() {
  jw::Text* t = statusText.Get();
  if (t == nullptr || toolData == nullptr) return;
  const bool owned = SaveData::GetToolOwnship(toolData->id).Value();
  t->SetText(StatusOf(*toolData, index));
  // Owned lines in white, prices in the coin gold, the equipped one in green.
  t->SetColor(!owned ? jw::Color{1.0f, 0.86f, 0.3f, 1.0f}
                     : IsEquipped(*toolData, index) ? jw::Color{0.45f, 0.95f, 0.55f, 1.0f} : jw::Color::White());
}

void ToolUIItem::OnClickSelect() {
  if (!SaveData::HasCompletedEye() && index != 0) return;
  if (MenuToolSelection* menu = MenuToolSelection::Instance()) menu->SelectTool(index);
}

void ToolUIItem::SelectTool() {
  if (jw::Button* b = SelectButton.Get()) {
    b->SetInteractable(false);
    if (jw::Image* image = b->GetImage()) image->SetSprite(selectedButtonSprite);
  }
}

// Initialize leaves the button alone, so a row reused after SelectTool stays unclickable until
// this runs.
void ToolUIItem::DeselectTool() {
  if (jw::Button* b = SelectButton.Get()) {
    b->SetInteractable(true);
    if (jw::Image* image = b->GetImage()) image->SetSprite(deselectedButtonSprite);
  }
}
