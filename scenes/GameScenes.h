// Registers the game's scenes (preloader and main game) with the scene manager.
#pragma once

namespace jw {
class SceneManager;
}

void RegisterGameScenes(jw::SceneManager& scenes);
