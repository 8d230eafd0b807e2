// Process-lifetime values that are never saved: the game state, the frame delta, a clock read at
// most once per frame, the crouch flag and the low-memory-device flag.
#pragma once

#include "engine/core/DateTime.h"
#include "game/model/state/GameState.h"

class TempData {
 public:
  static inline GameState currentGameState = GameState::Menus;
  static inline float deltaTime = 0.0f;
  static inline bool dateTimeNowDirty = true;
  static inline bool isCrouched = false;

  // Local date and time, read from the system at most once per frame.
  static jw::DateTime DateTimeNow();
  // True on a low-memory device (Android below 2201 MB); computed once per process.
  static bool IsPotato();

  // Back to the values of a fresh process (tests).
  static void ResetForTests();

 private:
  static inline jw::DateTime _dateTimeNow{};
  static inline bool _isPotato = false;
  static inline bool _isPotatoLoaded = false;
};
