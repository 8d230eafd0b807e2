// What the cleaning code announces. The hose, the parts and the level object publish here and
// carry on whatever the listeners do; the HUD, the level-end screen and the sounds listen. So
// the cleaning code knows no menu, and builds and tests without one.
// One set per engine (in its GameContext), so a second engine is a second game. Main thread
// only. Listeners unsubscribe when they go (the events outlive every scene).
#pragma once

#include <string>

#include "engine/core/Event.h"

namespace jetwash {

struct CleaningEvents {
  // The hose's water went on or off (the hose owns it; the HUD's button follows).
  jw::Event<bool> waterChanged;
  // The hose's ray moved onto another part (its name).
  jw::Event<const std::string&> partSelected;
  // After a paint was uploaded: the part's cleaned fraction, then the object's, 0..1.
  jw::Event<float> localProgress;
  jw::Event<float> totalProgress;
  // Re-evaluated on every dirt decrease: whether the object may be finished at once.
  jw::Event<bool> autoCompleteAvailable;
  // The spray has been on a spot with nothing left to clean for a moment (true), or is back on
  // dirt, off the object or stopped (false). Announced on change only.
  jw::Event<bool> sprayOnCleanSpot;
  // A part became clean (once per part and level).
  jw::Event<> partCompleted;
  // The last part became clean: the hose stops its water now.
  jw::Event<> allPartsCleaned;
  // 1.5 s after that, unless the level closed meanwhile: the level is won.
  jw::Event<> levelWon;

  // The current engine's.
  static CleaningEvents& Current();
};

}  // namespace jetwash
