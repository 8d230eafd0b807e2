// The tool catalogue the game plays with and the equipped wash gun and nozzle, for everyone
// who needs them (the hose, the tool menu, the level start). The scene that authors the
// catalogue sets it; the equipped choice is saved in SaveData. Both are the current engine's
// (its GameContext). Main thread only.
#pragma once

#include <cstddef>
#include <memory>

#include "game/model/tools/ToolCategories.h"
#include "game/model/tools/ToolData.h"
#include "game/model/tools/ToolDataContainer.h"

namespace jetwash {

class EquippedTools {
 public:
  // Position 0 the wash guns, position 1 the nozzles (ToolDataContainer). None until a scene
  // sets one; setting none takes it away.
  static void SetCatalogue(std::shared_ptr<const ToolDataContainer> catalogue);
  static const ToolDataContainer* Catalogue();

  // The record at `index` of catalogue position `categoryPosition`. An index the catalogue no
  // longer has falls back to the first tool (logged); none without a catalogue or category.
  static const ToolData* Find(const ToolDataContainer* catalogue, size_t categoryPosition, int index);
  // Position 0 at SaveData::LastEquippedGunIndex.
  static const ToolData* Gun();
  // Position 1 at SaveData::LastEquippedNozzleIndex.
  static const ToolData* Nozzle();
  // Saves `index` as the equipped wash gun or nozzle; other categories keep no choice.
  static void Equip(ToolCategories::Categories category, int index);
};

}  // namespace jetwash
