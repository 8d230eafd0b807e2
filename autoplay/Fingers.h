// The autoplay's fingers on the screen: a thumb on the HUD's look pad and a finger on its
// movement stick, both held at once when it turns while it walks, and taps on the HUD's
// buttons. Every press, drag and release goes to the interface's event system, so the pad, the
// stick, the controls and the player's own look settings move the player as for a real finger;
// nothing here moves or turns the player itself.
//
// The drag for a wanted turn comes from the degrees per pixel the last drag actually gave
// (read back from the camera), and the push for a wanted step from the speed per pixel the
// pushes so far gave (read back from the body), so neither needs to know how the game scales
// them; pushes that gave less than the best seen show where the stick's ring ends.
//
// Main thread only.
#pragma once

#include <functional>

#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class Joystick;
class LookPad;
class MenuInGame;
class PlayerMovement;

namespace jw {
class Button;
}

namespace autoplay {

class Fingers {
 public:
  // The pointer id of the look thumb (far above a real finger's).
  static constexpr int kLookFinger = 78;
  // The walking finger, on the movement stick at the same time.
  static constexpr int kWalkFinger = 77;

  // Before the frame's moves.
  void BeginFrame() {
    lookedThisFrame = false;
    walkedThisFrame = false;
  }
  // After them: a thumb that turned nothing this frame comes off the pad; one that pushed
  // nothing, off the stick (the body has arrived).
  void EndFrame();

  // Drags the look pad by the pixels that should turn the camera `yaw` degrees right and
  // `pitch` degrees down; false while no pad can be held.
  bool Look(PlayerMovement* player, float yaw, float pitch, float dt);
  // Pushes the movement stick so the body moves by `velocity` (flat, metres a second) from
  // the next step on; false while no stick can be held.
  bool Push(PlayerMovement* player, jw::Vector3 velocity, float dt);
  // What the push in effect since the last update did, read back from the body. Call once a
  // frame before the moves.
  void ReadBackPush(const PlayerMovement* player, float dt);

  // A HUD button: through `tap` (a press and a release at the button on the screen; false
  // while it cannot take one) when there is one, else the HUD's own handler (a HUD with no
  // buttons on a screen). False while the press could not be made.
  static bool Press(const std::function<bool(jw::Button*)>& tap, jw::Button* button, void (MenuInGame::*handler)());

  int LookDrags() const { return lookDrags; }
  float YawPerPixel() const { return yawPerPixel; }
  int StickDrags() const { return stickDrags; }
  float SpeedPerPixel() const { return speedPerPixel; }
  float StickReachSeen() const { return stickFullPush; }

 private:
  bool PressLookPad();
  void LiftLookFinger();
  bool PressStick();
  void LiftWalkFinger();

  // The look thumb.
  jw::Handle<LookPad> pad;
  bool fingerDown = false;
  bool lookedThisFrame = false;
  jw::Vector2 fingerAt{};
  jw::Vector2 fingerAnchor{};
  float thumbReach = 100.0f;  // pixels
  float yawPerPixel = 0.0f;
  bool gainMeasured = false;
  float pitchPerPixel = 0.0f;  // degrees down per pixel dragged up (negative unless inverted)
  int lookDrags = 0;
  // The walking finger.
  jw::Handle<Joystick> stick;
  bool walkFingerDown = false;
  bool walkedThisFrame = false;
  jw::Vector2 walkPressAt{};
  float stickRing = 100.0f;       // shown radius of the stick's ring, pixels
  float speedPerPixel = 0.0f;     // metres a second per pixel of push
  bool speedMeasured = false;
  float stickFullPush = 0.0f;     // pixels; 0 while no push has been seen to saturate
  float pushLimit = 0.0f;         // the longest push tried while the edge is unknown, pixels
  float topSpeed = 0.0f;          // the fastest walk seen, metres a second
  float lastPushPixels = 0.0f;    // the push in effect since the last update, 0 for none
  float lastPushDt = 0.0f;
  jw::Vector3 lastPushFrom{};
  int stickDrags = 0;
};

}  // namespace autoplay
