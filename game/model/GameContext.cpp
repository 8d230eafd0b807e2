#include "game/model/GameContext.h"

#include "engine/core/Engine.h"

GameContext& GameContext::Current() { return jw::Engine::Get().Service<GameContext>(); }

GameEvents& GameEvents::Current() { return GameContext::Current().events; }
