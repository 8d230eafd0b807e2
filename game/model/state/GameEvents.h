// What the model and the controllers announce to the screens above them. The publishers carry
// on whatever the listeners do, so neither knows a menu and both build and test without one.
// Screens subscribe when they are made and unsubscribe when they go. One set per engine (in its
// GameContext), so a second engine is a second game. Main thread only; the banner label is the only one raised from a worker, and its
// publisher hands it to the main thread first.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "game/model/state/Messages.h"

class LevelContainer;

namespace jetwash {

struct GameEvents {
  // The level records the main scene plays, once at its start.
  jw::Event<const std::shared_ptr<const LevelContainer>&> levelsLoaded;
  // A level's build began (true) and ended with play started and the loading cover gone
  // (false): the back button waits meanwhile.
  jw::Event<bool> levelLoading;
  // A level is built and about to start: the in-level screen goes on top.
  jw::Event<> levelBuilt;
  // The game started playing a level, and went back to the menus after it.
  jw::Event<> gameStarted;
  jw::Event<> gameEnded;
  // A level closed (before gameEnded): whatever runs in it stops.
  jw::Event<> levelClosed;
  // Adverts: the input blocker while one loads, and the banner's frame shown or hidden.
  jw::Event<bool> advertBlocker;
  jw::Event<bool> bannerShown;
  // A message for the player (title, text, kind).
  jw::Event<const std::string&, const std::string&, KTMsgBoxType> messageRequested;

  // The current engine's.
  static GameEvents& Current();
};

}  // namespace jetwash
