/*
 * Resolves the saved gun and nozzle choices to catalogue entries. Until SetCatalogue has supplied
 * a catalogue, lookups give null. Gun and Nozzle read the saved index on each call, so a change
 * made by Equip shows at the next lookup.
 */
#include "game/model/tools/EquippedTools.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/model/GameContext.h"
#include "game/model/save/SaveData.h"

namespace jetwash {

namespace {

struct ToolsState {
  // Raw pointers handed out by the lookups last only as long as some owner keeps the catalogue.
  std::shared_ptr<const ToolDataContainer> tools;
};

ToolsState& C() { return GameContext::Current().State<ToolsState>(); }

}  // namespace

void EquippedTools::SetCatalogue(std::shared_ptr<const ToolDataContainer> catalogue) {
  C().tools = std::move(catalogue);
}

const ToolDataContainer* EquippedTools::Catalogue() { return C().tools.get(); }

const ToolData* EquippedTools::Find(const ToolDataContainer* catalogue, size_t categoryPosition, int index) {
  if (catalogue == nullptr) return nullptr;
  const auto& categories = catalogue->toolCategoryDataList;
  if (categoryPosition >= categories.size()) return nullptr;
  const auto& tools = categories[categoryPosition].toolList;
  if (tools.empty()) return nullptr;
  // The sign is tested first, since a negative index cast to size_t turns huge. With three tools,
  // index 5 or -1 gives the first.
  if (index < 0 || static_cast<size_t>(index) >= tools.size()) {
    // A saved choice the catalogue no longer has (it shrank): use the first tool.
    jw::Log::Error("MenuToolSelection: equipped index " + std::to_string(index) + " is not in category " +
                   std::to_string(categoryPosition) + "; using its first tool");
    return &tools.front();
  }
  return &tools[static_cast<size_t>(index)];
}

// Guns must be the catalogue's first category and nozzles its second.
const ToolData* EquippedTools::Gun() { return Find(Catalogue(), 0, SaveData::LastEquippedGunIndex()); }

const ToolData* EquippedTools::Nozzle() { return Find(Catalogue(), 1, SaveData::LastEquippedNozzleIndex()); }

void EquippedTools::Equip(ToolCategories::Categories category, int index) {
  if (category == ToolCategories::Categories::Nozzle) SaveData::SetLastEquippedNozzleIndex(index);
  if (category == ToolCategories::Categories::WashGun) SaveData::SetLastEquippedGunIndex(index);
}

}  // namespace jetwash
