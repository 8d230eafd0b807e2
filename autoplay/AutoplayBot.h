// The demo player: the game plays itself. Each frame, through the game's public operations
// only, it asks its AimPlanner for a still-dirty spot (the part with the most dirt left, then
// a point of its mesh whose mask pixel is still dirty) and a standing point in front of it,
// walks the body there round the object on the floor (its Fingers push the HUD's movement
// stick, so it moves at the player's speed and never passes through the object; the HUD's
// crouch button for a low standing point), aims the camera at the spot (a thumb dragged on
// the HUD's look pad), runs the water (the HUD's water button when there is a HUD, so the
// level's own completion check can turn it off again, else the hose's own call) and moves on
// when the spot's pixel is clean. It stops when every part is clean; the level object's
// completion check then opens the end screen. Where the turned hose would clear more of the
// dirt round the spot than the hose as it is (an oblong jet, say, on a face seen from the
// other side), it taps the HUD's rotate button.
//
// Content loading already clears dirt no spray can reach, so the shipped levels finish. Should a
// spot still be out of sight from every standing point, it is given up, not retried forever:
// when only such dirt is left the bot turns the water off and reports OutOfReach, and presses
// the HUD's auto-complete button if the level offers it, as a player would.
//
// Runs in Update on the main thread; finds the hose, the player and the level object lazily,
// so it can be attached before its scene is built. Repeatable for a seed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "autoplay/AimPlanner.h"
#include "autoplay/Fingers.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

class Cleaning;
class MenuInGame;
class PlayerMovement;

namespace jw {
class Button;
class SceneObject;
}

class AutoplayBot : public jw::Component {
 public:
  enum class State { Waiting, Walking, Aiming, Finished, OutOfReach };

  uint64_t seed = 1;
  float standDistance = 1.3f;   // preferred distance from the spot, metres
  float reach = 3.0f;           // never sprays from further (capped by the spray's own reach)
  float turnSpeed = 240.0f;     // degrees per second at most
  float spotPatience = 1.5f;    // seconds aiming at one spot before giving it up from here
  // When set, the HUD's water and auto-complete buttons are pressed through this (a pointer
  // click at the button on the screen, as a player taps it) instead of their handlers. It
  // answers false while it cannot take a press yet; the bot asks again on a later frame.
  std::function<bool(jw::Button*)> pressButton;
  // Taps the HUD's rotate button where the turned footprint clears clearly more dirt.
  bool useRotateButton = true;
  // In the main scene a level comes up over several frames (the player is placed last): the
  // bot starts on a level only once the game is being played.
  bool waitForPlaying = false;

  State GetState() const { return state; }
  int SpotsCleaned() const { return spotsCleaned; }
  int SpotsGivenUp() const { return planner.SpotsGivenUp(); }
  int StandsChosen() const { return planner.StandsChosen(); }
  int PatienceLost() const { return patienceLost; }
  int HoseRotations() const { return hoseRotations; }
  int CrouchPresses() const { return crouchPresses; }
  // Look drags sent through the pad, and the turn the last one gave, degrees per pixel.
  int LookDrags() const { return fingers.LookDrags(); }
  float YawPerPixel() const { return fingers.YawPerPixel(); }
  // The pointer ids of the bot's look thumb and its walking finger.
  static constexpr int kLookFinger = autoplay::Fingers::kLookFinger;
  static constexpr int kWalkFinger = autoplay::Fingers::kWalkFinger;
  // Stick drags sent, and the walking speed a pixel of push gave, metres a second.
  int StickDrags() const { return fingers.StickDrags(); }
  float SpeedPerPixel() const { return fingers.SpeedPerPixel(); }
  // The push beyond which the stick gave no more speed, pixels; 0 until seen.
  float StickReachSeen() const { return fingers.StickReachSeen(); }
  // Frames spent in a state so far.
  int FramesIn(State s) const { return framesInState[static_cast<size_t>(s)]; }
  // Wall time of the bot's own last Update, seconds (benchmarks subtract it from the frame).
  double LastThinkSeconds() const { return lastThinkSeconds; }

 protected:
  void Update() override;

 private:
  bool Setup();
  void Think(float dt);
  void SetWater(bool on);
  void Walk(float dt);
  void TurnToward(jw::Vector3 direction, float dt);
  void MaybeRotateHose();
  // The HUD button through pressButton, else its handler.
  bool Press(jw::Button* button, void (MenuInGame::*handler)());
  jw::Vector3 EyePosition() const;

  State state = State::Waiting;
  jw::Handle<Cleaning> hose;
  jw::Handle<PlayerMovement> player;
  autoplay::AimPlanner planner;
  autoplay::Fingers fingers;
  bool ready = false;
  float aimTime = 0.0f;
  int spotsCleaned = 0;
  int patienceLost = 0;
  std::array<int, 5> framesInState{};
  // The rotate button.
  int hoseRotations = 0;
  int crouchPresses = 0;
  int rotateJudged = -1;       // the spot last judged for a turn of the hose
  float sinceRotation = 10.0f; // seconds
  double lastThinkSeconds = 0.0;
};

// Puts an AutoplayBot on `root` (or, when `root` is none, on a new object kept across scene
// changes) and returns it. The bot drives whatever level the hose was initialised with, from
// the next frame on, and waits while there is none.
AutoplayBot* AttachAutoplay(jw::SceneObject* root, uint64_t seed = 1);
