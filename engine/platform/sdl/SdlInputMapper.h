// Turns SDL events into the engine's per-frame Input: the mouse becomes pointer 0, touch-screen
// fingers pointers 1, 2, ... (lowest free number first, freed on release), keys and gamepad
// buttons become Input keys and buttons, the wheel becomes Input's wheel turn (at the mouse's
// position), and the gamepad sticks are read with a dead zone.
// Pure mapping: no window and no SDL_Init needed, so tests feed it hand-made events.
// Positions are drawable pixels with the origin at the bottom-left, as Input promises.
// While the pointer is captured (relative mouse mode) the mouse's moves become Input's mouse
// delta and its buttons press nothing: the hidden pointer must not click the interface.
#pragma once

#include <SDL.h>

#include <map>
#include <optional>

#include "engine/core/Input.h"

namespace jw {

class SdlInputMapper {
 public:
  // Window size in SDL's window units and the drawable size in pixels (they differ on high-DPI).
  void SetWindowSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  int DrawableWidth() const { return drawableW; }
  int DrawableHeight() const { return drawableH; }

  // Applies one event to `input`. Returns true when the event was an input event it used.
  bool Handle(const SDL_Event& event, Input& input);

  // Releases everything held (focus lost): held keys and buttons go up, held pointers release,
  // so nothing stays stuck down while the window is in the background.
  void ReleaseAll(Input& input);
  // A gamepad went away (unplugged, battery flat): its held buttons go up, so the water or a
  // crouch it was holding does not stay on; keys, mouse and fingers are left as they are.
  void ReleaseGamepad(Input& input);
  // The backend captured or freed the pointer; a mouse button held as it is captured lets go.
  void SetPointerCaptured(bool captured, Input& input);
  bool PointerCaptured() const { return captured; }

  // Stick values in -1..1 (SDL's raw axis range), y up; inside the dead zone they read zero and
  // outside it the magnitude is rescaled so the stick still reaches full deflection.
  static Vector2 StickFromAxes(Sint16 rawX, Sint16 rawY, float deadZone = 0.2f);

  static std::optional<Key> KeyFromScancode(SDL_Scancode code);
  static std::optional<Key> KeyFromKeycode(SDL_Keycode code);
  static std::optional<GamepadButton> ButtonFromController(Uint8 sdlButton);

  bool MouseHeld() const { return mouseHeld; }
  size_t FingersDown() const { return fingers.size(); }

 private:
  Vector2 MouseToPixels(int x, int y) const;
  Vector2 FingerToPixels(float nx, float ny) const;
  int FreeFingerPointer() const;

  int windowW = 1280;
  int windowH = 720;
  int drawableW = 1280;
  int drawableH = 720;
  bool mouseHeld = false;
  bool captured = false;
  Vector2 lastMouse;
  Vector2 hoverMouse;
  std::map<SDL_FingerID, int> fingers;  // SDL finger -> pointer id
  std::map<SDL_FingerID, Vector2> fingerPositions;
};

}  // namespace jw
