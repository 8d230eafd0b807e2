// Desktop controls beyond the phone's touch controls, fed into the same handlers the on-screen
// stick, look pad and HUD buttons drive: W/A/S/D or the arrow keys and a gamepad's left stick
// walk, the right stick looks, Space / pad South toggles the water, R / pad West rotates the
// hose, C / pad left shoulder crouches, E / pad North reveals the dirt, Escape / phone back /
// pad East is the back key; the captured mouse (Input's pointer capture) looks without a
// button. Keys and pads give identical handler calls, so any of them works.
// Reads jw::Input only (no device code): tests drive it with hand-set input.
#pragma once

#include <functional>

#include "engine/core/Input.h"
#include "engine/math/Vector2.h"

struct DesktopControlHandlers {
  // Walk direction, x right and y forward, length at most 1; called every frame (zero too,
  // so a released key stops the walk).
  std::function<void(jw::Vector2)> onMove;
  // Look rate in -1..1 per axis (x turns right, y looks up); called when non-zero.
  std::function<void(jw::Vector2)> onLook;
  // The captured mouse's movement in counts (x right, y up); called when non-zero.
  std::function<void(jw::Vector2)> onMouseLook;
  std::function<void()> onToggleWater;
  std::function<void()> onRotateHose;
  std::function<void()> onCrouch;
  std::function<void()> onRevealDirt;
  std::function<void()> onBack;
};

struct DesktopIntent {
  jw::Vector2 move;
  jw::Vector2 look;
  jw::Vector2 mouseLook;  // counts; zero unless the pointer is captured
  bool toggleWater = false;
  bool rotateHose = false;
  bool crouch = false;
  bool revealDirt = false;
  bool back = false;
};

// This frame's intent from keys and gamepad together.
DesktopIntent ReadDesktopIntent(const jw::Input& input);
// Reads the intent and calls the handlers (missing handlers are skipped).
DesktopIntent DispatchDesktopControls(const jw::Input& input, const DesktopControlHandlers& handlers);
