// The player as every play scene has it: the body and head with the main camera, the hands with
// the gun and nozzle containers (GunController), the spray at the nozzle's tip with its water
// jet, splash and particles (WatersprayController), and the hose (Cleaning) that shows it.
// Scene code only.
#pragma once

#include "engine/core/SceneObject.h"

namespace scenekit {

struct PlayerRig {
  jw::SceneObject* body = nullptr;
  jw::SceneObject* head = nullptr;
  jw::SceneObject* spray = nullptr;
  jw::SceneObject* hose = nullptr;
};

PlayerRig BuildPlayer(jw::Transform* root);

}  // namespace scenekit
