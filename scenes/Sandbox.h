// The play sandbox the windowed build opens until the main scene with its menus exists: the
// first level's object (from the content) in the garage or yard, the player's body and camera
// (PlayerMovement), the equipped gun and nozzle in the hands (GunController, ShowTools), the
// hose (Cleaning) with its spray (WatersprayController, the water jet, the splash and its
// particles), and the in-game HUD's play controls as the main scene builds them (MenuInGame:
// the object's percentage, the selected part's name and stars, water / rotate / crouch /
// reveal buttons, crosshair, the touch stick and look pad with their JoystickController).
// Desktop keys and a gamepad drive the same handlers (DesktopControls).
//
// A script in SandboxOptions can turn the water on for a number of frames and reveal the dirt,
// so screenshot tests and benchmarks see the same frames every run.
#pragma once

#include <string>

namespace jw {
class SceneManager;
}

struct SandboxOptions {
  int sprayStartFrame = -1;  // frame at which the script turns the water on (-1: never)
  int sprayFrames = 0;       // frames it stays on (then the script turns it off)
  int revealFrame = -1;      // frame at which the script reveals the dirt
  int levelIndex = 0;        // which level of the content to show
  float extraPitch = 0.0f;   // degrees added to the level's start pitch (tests aim with it)
  float extraYaw = 0.0f;     // degrees added to the level's start heading (to look round the place)
  bool forceOutdoor = false; // show the yard whatever the level says
  bool sweep = false;        // the script sways the view left and right (spraying new dirt)
  bool showHud = true;
};

constexpr int kSandboxSceneIndex = 100;

// Registers the sandbox under kSandboxSceneIndex.
void RegisterSandboxScene(jw::SceneManager& scenes, const SandboxOptions& options);

// Read-outs for tests and the frame benchmark (of the live sandbox; defaults when none).
struct SandboxStatus {
  bool built = false;        // the level object exists
  bool waterOn = false;
  bool hoseVertical = false;
  bool crouched = false;
  float progress = 0.0f;     // cleaned share of the whole object, 0..1
  std::string selectedPart;
  std::string shownProgressText;  // what the HUD's percentage label shows
  float playerX = 0.0f;      // the body's world position on the ground plane
  float playerZ = 0.0f;
  float playerYaw = 0.0f;    // degrees
};
SandboxStatus GetSandboxStatus();
