// Values of one run that are never saved: the game state, the frame delta, a clock read at most
// once per frame, the crouch flag and the low-memory-device flag. Each is the current engine's
// (its GameContext), so a fresh engine starts a fresh run.
#pragma once

#include "engine/core/DateTime.h"
#include "game/model/GameContext.h"
#include "game/model/state/GameState.h"

class TempData {
 public:
  static jetwash::GameContext::Value<GameState> currentGameState;
  static jetwash::GameContext::Value<float> deltaTime;
  static jetwash::GameContext::Value<bool> dateTimeNowDirty;
  static jetwash::GameContext::Value<bool> isCrouched;

  // Local date and time, read from the system at most once per frame.
  static jw::DateTime DateTimeNow();
  // True on a low-memory device (Android below 2201 MB); computed once per run.
  static bool IsPotato();
};
