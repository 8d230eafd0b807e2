// One row of the tool list: the tool's icon and the button that selects it. During the
// tutorial only the first tool of a category looks available (the others are dimmed when
// listed) and only it answers a click; the click test reads the tutorial state at the time.
#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "game/model/tools/ToolData.h"
#include "game/ui/UIListItem.h"

class ToolUIItem : public UIListItem {
 public:
  // Authored: the row button's look when selected and when not.
  std::shared_ptr<jw::Sprite> selectedButtonSprite;
  std::shared_ptr<jw::Sprite> deselectedButtonSprite;

  const ::ToolData* ToolData() const { return toolData; }
  int Index() const { return index; }

  void Initialize(const ::ToolData* _toolData, int _index);
  void SelectTool();
  void DeselectTool();
  void OnClickSelect();

  static constexpr float kDimmedAlpha = 0.4f;

 protected:
  void Awake() override;

 private:
  const ::ToolData* toolData = nullptr;
  int index = 0;
};
