// The overall state of play.
#pragma once

#include <cstdint>

enum class GameState : int32_t {
  Menus = 0,
  Playing = 1,
  Paused = 2,
};
