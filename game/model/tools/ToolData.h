// One tool record (a wash gun, a nozzle or a cleaner), authored in content/tools.json and
// read-only at run time. `id` is also the key of the tool's ownership flag in the preference
// store, so it is unique and never one of the store's other keys (the loader checks both).
// For a wash gun, sizeX x sizeY is the spray footprint in dirt-mask pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Template.h"
#include "engine/render/Sprite.h"
#include "game/model/tools/ToolCategories.h"

struct ToolData {
  std::shared_ptr<jw::Sprite> icon;
  std::string title;
  std::string description;
  std::string id;
  ToolCategories::Categories category = ToolCategories::Categories::None;
  int32_t price = 0;
  int32_t sizeX = 0;
  int32_t sizeY = 0;
  jw::Template modelTemplate;
};
