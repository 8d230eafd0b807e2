#include "game/ui/tools/ToolUIItem.h"

#include "engine/core/SceneObject.h"
#include "game/model/save/SaveData.h"
#include "game/ui/tools/MenuToolSelection.h"

void ToolUIItem::Awake() {
  if (jw::Button* b = SelectButton.Get()) b->AddListener([this] { OnClickSelect(); });
}

void ToolUIItem::Initialize(const ::ToolData* _toolData, int _index) {
  toolData = _toolData;
  index = _index;
  if (jw::Image* icon = IconImage.Get()) {
    icon->SetSprite(toolData != nullptr ? toolData->icon : nullptr);
    const bool available = SaveData::HasCompletedEye() || _index == 0;
    icon->SetColor(available ? jw::Color::White() : jw::Color{1.0f, 1.0f, 1.0f, kDimmedAlpha});
  }
  GetSceneObject()->SetActive(true);
  GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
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

void ToolUIItem::DeselectTool() {
  if (jw::Button* b = SelectButton.Get()) {
    b->SetInteractable(true);
    if (jw::Image* image = b->GetImage()) image->SetSprite(deselectedButtonSprite);
  }
}
