// What would otherwise be process-wide in the game: one per engine (an engine service), so a
// fresh engine is a fresh game and nothing needs resetting between tests.
#pragma once

#include "game/model/state/GameEvents.h"

class GameContext {
 public:
  GameEvents events;

  // The current engine's, made on first use and freed with the engine after every object.
  static GameContext& Current();
};
