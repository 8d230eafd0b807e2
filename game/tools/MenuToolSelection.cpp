#include "game/tools/MenuToolSelection.h"

#include <string>

#include "engine/core/Log.h"
#include "game/cleaning/Cleaning.h"
#include "game/persistence/SaveData.h"
#include "game/tools/GunController.h"

MenuToolSelection::MenuToolSelection() { instance = this; }

MenuToolSelection::~MenuToolSelection() {
  if (instance.Get() == this) instance.Reset();
}

MenuToolSelection* MenuToolSelection::Instance() { return instance.Get(); }

const ToolData* MenuToolSelection::EquippedTool(size_t categoryPosition, int index) {
  const MenuToolSelection* menu = Instance();
  if (menu == nullptr || !menu->ToolDataContainer) return nullptr;
  const auto& categories = menu->ToolDataContainer->toolCategoryDataList;
  if (categoryPosition >= categories.size()) return nullptr;
  const auto& tools = categories[categoryPosition].toolList;
  if (tools.empty()) return nullptr;
  if (index < 0 || static_cast<size_t>(index) >= tools.size()) {
    // A saved choice the catalogue no longer has (it shrank): use the first tool.
    jw::Log::Error("MenuToolSelection: equipped index " + std::to_string(index) + " is not in category " +
                   std::to_string(categoryPosition) + "; using its first tool");
    return &tools.front();
  }
  return &tools[static_cast<size_t>(index)];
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
