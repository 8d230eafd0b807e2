/*
 * Finds the current engine's context and takes its states down in order.
 */
#include "game/model/GameContext.h"

#include "engine/core/Engine.h"

namespace jetwash {

GameContext::~GameContext() {
  // Erased one by one because the map's own destruction order is unspecified.
  for (auto it = order.rbegin(); it != order.rend(); ++it) states.erase(*it);
}

GameContext& GameContext::Current() { return jw::Engine::Get().Service<GameContext>(); }

GameEvents& GameEvents::Current() { return GameContext::Current().events; }

CleaningEvents& CleaningEvents::Current() { return GameContext::Current().cleaning; }

}  // namespace jetwash
