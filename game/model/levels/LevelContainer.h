// The levels in play order; a level's index in levelList is its level number everywhere.
#pragma once

#include <vector>

#include "game/model/levels/LevelData.h"

struct LevelContainer {
  std::vector<LevelData> levelList;
};
