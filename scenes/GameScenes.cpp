/*
 * Registers the preloader first, then the main scene, which alone receives the caller's options.
 */
#include "scenes/GameScenes.h"

#include "engine/core/SceneManager.h"
#include "game/model/state/SceneIds.h"
#include "scenes/PreloaderScene.h"
#include "scenes/main/MainScene.h"

void RegisterGameScenes(jw::SceneManager& scenes, const MainSceneOptions& main) {
  RegisterPreloaderScene(scenes);
  RegisterMainScene(scenes, main);
}
