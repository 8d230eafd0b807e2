#include "scenes/GameScenes.h"

#include "engine/core/SceneManager.h"
#include "game/flow/SceneIds.h"

void RegisterGameScenes(jw::SceneManager& scenes) {
  // The two scenes are filled in as their screens are built; for now they are empty.
  scenes.RegisterScene({static_cast<int>(SceneIds::Ids::Preloader), "Preloader", {}, {}});
  scenes.RegisterScene({static_cast<int>(SceneIds::Ids::MainGame), "MainGame", {}, {}});
}
