// Registers the game's scenes (preloader and main game) with the scene manager.
#pragma once

#include "scenes/main/MainScene.h"

namespace jw {
class SceneManager;
}

void RegisterGameScenes(jw::SceneManager& scenes, const MainSceneOptions& main = {});
