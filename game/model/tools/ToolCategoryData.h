// One category of the tool catalogue: its kind, its tools in display order (a tool's position
// is its index, the number saved as the equipped choice), its lock and its button label.
#pragma once

#include <string>
#include <vector>

#include "game/model/tools/ToolCategories.h"
#include "game/model/tools/ToolData.h"

struct ToolCategoryData {
  ToolCategories::Categories category = ToolCategories::Categories::None;
  std::vector<ToolData> toolList;
  bool isLocked = false;
  std::string toolName;
};
