#include "game/model/tools/EquippedTools.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/model/save/SaveData.h"

namespace {

struct Source {
  EquippedTools::CatalogueSource get;
  int id = 0;
};

Source& Current() {
  static Source source;
  return source;
}

}  // namespace

int EquippedTools::SetCatalogueSource(CatalogueSource source) {
  Source& s = Current();
  s.get = std::move(source);
  return ++s.id;
}

void EquippedTools::ClearCatalogueSource(int id) {
  Source& s = Current();
  if (s.id == id) s.get = nullptr;
}

const ToolData* EquippedTools::Find(const ::ToolDataContainer* catalogue, size_t categoryPosition, int index) {
  if (catalogue == nullptr) return nullptr;
  const auto& categories = catalogue->toolCategoryDataList;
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

const ToolData* EquippedTools::Gun() {
  const Source& s = Current();
  return Find(s.get ? s.get() : nullptr, 0, SaveData::LastEquippedGunIndex());
}

const ToolData* EquippedTools::Nozzle() {
  const Source& s = Current();
  return Find(s.get ? s.get() : nullptr, 1, SaveData::LastEquippedNozzleIndex());
}
