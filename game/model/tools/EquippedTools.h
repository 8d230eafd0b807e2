// The equipped wash gun and nozzle, for code that must not know the tool menu (the hose). The
// catalogue comes from whoever holds it: the tool menu registers itself as the source while it
// lives. Main thread only.
#pragma once

#include <cstddef>
#include <functional>

#include "game/model/tools/ToolData.h"
#include "game/model/tools/ToolDataContainer.h"

class EquippedTools {
 public:
  using CatalogueSource = std::function<const ::ToolDataContainer*()>;

  // Returns an id for ClearCatalogueSource; a newer source replaces an older one.
  static int SetCatalogueSource(CatalogueSource source);
  // Clears the source only if `id` is still the current one.
  static void ClearCatalogueSource(int id);

  // The record at `index` of catalogue position `categoryPosition`. An index the catalogue no
  // longer has falls back to the first tool (logged); none without a catalogue or category.
  static const ToolData* Find(const ::ToolDataContainer* catalogue, size_t categoryPosition, int index);
  // Position 0 at SaveData::LastEquippedGunIndex, of the current source.
  static const ToolData* Gun();
  // Position 1 at SaveData::LastEquippedNozzleIndex.
  static const ToolData* Nozzle();
};
