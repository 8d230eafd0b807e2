#include "scenes/GameScenes.h"

#include "engine/core/SceneManager.h"
#include "game/flow/SceneIds.h"
#include "scenes/main/MainScene.h"

void RegisterGameScenes(jw::SceneManager& scenes) {
  // The preloader is still empty; the app opens the main scene directly.
  scenes.RegisterScene({static_cast<int>(SceneIds::Ids::Preloader), "Preloader", {}, {}});
  RegisterMainScene(scenes);
}
