/*
 * Ties the tool menu's catalogue to the saved equipped choice. While the menu lives, EquippedTools
 * reads the catalogue through a source registered in the constructor and withdrawn in the
 * destructor. ShowTools looks up the equipped gun and nozzle and passes their models to the hands.
 */
#include "game/tools/MenuToolSelection.h"

#include "game/cleaning/Cleaning.h"
#include "game/persistence/SaveData.h"
#include "game/tools/EquippedTools.h"
#include "game/tools/GunController.h"

MenuToolSelection::MenuToolSelection() {
  instance = this;
  // The hose reads the equipped gun through EquippedTools, which knows no menu.
  catalogueSourceId = EquippedTools::SetCatalogueSource([this] { return ToolDataContainer.get(); });
}

MenuToolSelection::~MenuToolSelection() {
  // The source captures this, so it must be withdrawn before the menu is gone.
  EquippedTools::ClearCatalogueSource(catalogueSourceId);
  // A newer menu may have taken over the handle, and its registration must stay.
  if (instance.Get() == this) instance.Reset();
}

MenuToolSelection* MenuToolSelection::Instance() { return instance.Get(); }

const ToolData* MenuToolSelection::EquippedTool(size_t categoryPosition, int index) {
  const MenuToolSelection* menu = Instance();
  return EquippedTools::Find(menu != nullptr ? menu->ToolDataContainer.get() : nullptr, categoryPosition, index);
}

const ToolData* MenuToolSelection::EquippedGun() { return EquippedTool(0, SaveData::LastEquippedGunIndex()); }

const ToolData* MenuToolSelection::EquippedNozzle() { return EquippedTool(1, SaveData::LastEquippedNozzleIndex()); }

void MenuToolSelection::ShowTools() {
  GunController* hands = GunController::Instance();
  if (const ToolData* gun = EquippedGun()) hands->ShowGun(gun->modelTemplate, ToolCategories::Categories::WashGun);
  if (const ToolData* nozzle = EquippedNozzle()) {
    hands->ShowGun(nozzle->modelTemplate, ToolCategories::Categories::Nozzle);
  }
  Cleaning::Instance()->UpdateTool();
}
