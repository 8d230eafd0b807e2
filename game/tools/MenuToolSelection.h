// The tool menu: browse the catalogue by category, buy and equip tools. It holds the tool
// catalogue for the whole game (position 0 the wash guns, position 1 the nozzles) and shows the
// equipped tools in the player's hands (ShowTools), which also sizes the hose from the gun.
// Instance() is set when the component is created. Main thread only.
#pragma once

#include <memory>

#include "engine/core/Handle.h"
#include "game/tools/ToolData.h"
#include "game/tools/ToolDataContainer.h"
#include "game/ui/MenuBase.h"

class MenuToolSelection : public MenuBase {
 public:
  MenuToolSelection();
  ~MenuToolSelection() override;

  static MenuToolSelection* Instance();

  // Authored: the catalogue.
  std::shared_ptr<const ::ToolDataContainer> ToolDataContainer;

  // The equipped gun and nozzle into the hands, then the hose takes the gun's footprint.
  void ShowTools();

  // The record at `index` of catalogue position `categoryPosition` of the menu's catalogue.
  // An index the catalogue no longer has falls back to the first tool (logged); none without
  // a menu, a catalogue or such a category.
  static const ToolData* EquippedTool(size_t categoryPosition, int index);
  // Position 0 at SaveData::LastEquippedGunIndex.
  static const ToolData* EquippedGun();
  // Position 1 at SaveData::LastEquippedNozzleIndex.
  static const ToolData* EquippedNozzle();

 private:
  static inline jw::Handle<MenuToolSelection> instance;
  int catalogueSourceId = 0;
};
