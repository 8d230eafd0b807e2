// One row of the tool list: the tool's icon and the button that selects it. During the
// tutorial only the first tool of a category looks available (the others are dimmed when
// listed) and only it answers a click; the click test reads the tutorial state at the time.
// The row says what the player has of the tool: "Equipped", "Owned", or its price.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "game/model/tools/ToolData.h"
#include "game/ui/UIListItem.h"

class ToolUIItem : public UIListItem {
 public:
  // Authored: the row button's look when selected and when not.
  std::shared_ptr<jw::Sprite> selectedButtonSprite;
  std::shared_ptr<jw::Sprite> deselectedButtonSprite;
  // Authored, optional: the row's "Equipped" / "Owned" / price line.
  jw::Handle<jw::Text> statusText;

  const ::ToolData* ToolData() const { return toolData; }
  int Index() const { return index; }

  void Initialize(const ::ToolData* _toolData, int _index);
  void SelectTool();
  void DeselectTool();
  void OnClickSelect();
  // Rewrites the status line from the saved ownership and equipped choice.
  void RefreshStatus();

  // What the player has of `_toolData` at `_index` of its category, as a row or the picture
  // card says it: "Equipped", "Owned", or the price ("$250") while not owned.
  static std::string StatusOf(const ::ToolData& _toolData, int _index);
  static bool IsEquipped(const ::ToolData& _toolData, int _index);

  static constexpr const char* kEquippedText = "Equipped";
  static constexpr const char* kOwnedText = "Owned";

  static constexpr float kDimmedAlpha = 0.4f;

 protected:
  void Awake() override;

 private:
  const ::ToolData* toolData = nullptr;
  int index = 0;
};
