// The main game scene, built in code the way a designer would author it: the menus with their
// manager, top bar, message box, advert blocker and banner frame; the level controller with
// its container and both environments (the garage with four walls and the yard); the room
// controller; the hose with spray and splash; the player's body and head with the camera and
// the gun and nozzle containers; the touch controls of the HUD and of the tutorial; the coin
// flight; the audio with music; the game controller.
//
// Start-up, in the frame the scene loads: the menu manager clears its stack to the main menu
// and shows it; the level controller sets 60 frames per second and hands the level list to the
// level selection; the audio applies the saved sound switch; the game controller waits one
// second and starts the adverts if consent allows; the level selection refreshes its rows
// after one second.
#pragma once

#include <memory>

#include "game/model/levels/LevelContainer.h"

namespace jw {
class SceneManager;
}

struct MainSceneOptions {
  // The advert and consent overlays become the services' presenters (tests script their own).
  bool overlays = true;
  // Keys and gamepad drive the HUD and the menus' back key.
  bool desktopControls = true;
  // The levels to play; none: the authored content's, with their objects' templates.
  std::shared_ptr<const LevelContainer> levels;
  // Multiplies every level's spray footprint (demos and window tests finish levels quickly).
  float sprayScale = 1.0f;
};

// Registers the main scene under SceneIds::MainGame.
void RegisterMainScene(jw::SceneManager& scenes, const MainSceneOptions& options = {});
// Builds the main scene into the active scene (the registered builder calls it).
void BuildMainScene(const MainSceneOptions& options);
