/*
 * Turns SDL events into the engine's `Input` calls: pointer phases, mouse deltas, wheel notches,
 * keys and gamepad buttons. `Handle` does the dispatch and the static lookups translate the codes,
 * while positions are converted to drawable pixels with the sizes last given to `SetWindowSize`.
 * The mapper remembers which presses it has passed on (`mouseHeld`, `fingers`), so repeated
 * presses and stray releases push nothing, and `SetPointerCaptured` and `ReleaseAll` can end a
 * press without an SDL event.
 */
#include "engine/platform/sdl/SdlInputMapper.h"

#include <algorithm>
#include <cmath>

namespace jw {

// The window size is a divisor in `MouseToPixels`, so it is kept at 1 or more. A missing drawable
// size falls back to the window's, which makes the scale 1.
void SdlInputMapper::SetWindowSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  windowW = windowWidth > 0 ? windowWidth : 1;
  windowH = windowHeight > 0 ? windowHeight : 1;
  drawableW = drawableWidth > 0 ? drawableWidth : windowW;
  drawableH = drawableHeight > 0 ? drawableHeight : windowH;
}

// Adding 0.5 aims at the centre of the window unit. With an 800x600 window on a 1600x1200
// drawable, (0, 0) at the top left becomes (1, 1199).
Vector2 SdlInputMapper::MouseToPixels(int x, int y) const {
  const float sx = static_cast<float>(drawableW) / static_cast<float>(windowW);
  const float sy = static_cast<float>(drawableH) / static_cast<float>(windowH);
  // SDL's y grows downwards; ours grows upwards from the bottom edge.
  return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(drawableH) - (static_cast<float>(y) + 0.5f) * sy};
}

// SDL gives finger positions as fractions of the window, so only the drawable size matters; `ny` 0
// is the top edge and maps to `drawableH`.
Vector2 SdlInputMapper::FingerToPixels(float nx, float ny) const {
  return {nx * static_cast<float>(drawableW), (1.0f - ny) * static_cast<float>(drawableH)};
}

// Lowest id not held by a finger, from 1 because 0 is the mouse. With 1 and 2 down, lifting 1
// makes the next finger 1 again while the other keeps 2.
int SdlInputMapper::FreeFingerPointer() const {
  for (int id = 1;; ++id) {
    bool used = false;
    for (const auto& [finger, pointer] : fingers) used = used || pointer == id;
    if (!used) return id;
  }
}

std::optional<Key> SdlInputMapper::KeyFromScancode(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_AC_BACK: return Key::Back;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_F1: return Key::F1;
    case SDL_SCANCODE_F3: return Key::F3;
    default: return std::nullopt;
  }
}

std::optional<Key> SdlInputMapper::KeyFromKeycode(SDL_Keycode code) {
  // Action letters follow the printed key so they stay where the legend says on any layout;
  // walking keys (above) stay positional.
  switch (code) {
    case SDLK_r: return Key::R;
    case SDLK_c: return Key::C;
    case SDLK_e: return Key::E;
    case SDLK_AC_BACK: return Key::Back;
    default: return std::nullopt;
  }
}

std::optional<GamepadButton> SdlInputMapper::ButtonFromController(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::South;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::East;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::West;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::North;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    default: return std::nullopt;
  }
}

// Rescales what lies beyond the dead zone so the output starts at 0 at its edge instead of
// jumping. With a dead zone of 0.2, a tilt of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5 in the same
// direction. The -1 limit is for raw -32768, which divides to slightly less than -1, and the
// length is capped because a diagonal can exceed 1.
Vector2 SdlInputMapper::StickFromAxes(Sint16 rawX, Sint16 rawY, float deadZone) {
  const float x = std::max(-1.0f, static_cast<float>(rawX) / 32767.0f);
  const float y = -std::max(-1.0f, static_cast<float>(rawY) / 32767.0f);
  const float length = std::sqrt(x * x + y * y);
  if (length <= deadZone || length <= 0.0f) return {0.0f, 0.0f};
  const float clamped = std::min(length, 1.0f);
  const float scaled = (clamped - deadZone) / (1.0f - deadZone);
  return {x / length * scaled, y / length * scaled};
}

// True means the event belongs to this mapper, even when it changes nothing, as with a key repeat
// or a second press of a held button.
bool SdlInputMapper::Handle(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL also reports touches as mouse events under this id. They are skipped here and in the
      // other mouse cases, since the finger events already push those touches.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
      if (captured) return true;
      if (mouseHeld) return true;
      mouseHeld = true;
      lastMouse = hoverMouse = MouseToPixels(event.button.x, event.button.y);
      input.PushPointer({0, PointerPhase::Press, lastMouse});
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      // While captured, motion goes out as relative counts, not scaled to pixels, and the stored
      // mouse positions stay where they were.
      if (captured) {
        // SDL's y grows downwards; ours up.
        input.AddMouseDelta({static_cast<float>(event.motion.xrel), -static_cast<float>(event.motion.yrel)});
        return true;
      }
      // Hovering moves no pointer, but the wheel needs to know where the mouse is.
      hoverMouse = MouseToPixels(event.motion.x, event.motion.y);
      if (!mouseHeld) return false;
      lastMouse = hoverMouse;
      input.PushPointer({0, PointerPhase::Drag, lastMouse});
      return true;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      const Vector2 notches{event.wheel.preciseX * flip, event.wheel.preciseY * flip};
      if (notches.x == 0.0f && notches.y == 0.0f) return true;
#if SDL_VERSION_ATLEAST(2, 26, 0)
      // From 2.26 on the wheel event carries its own mouse position; before that the last position
      // from a motion or press is used.
      hoverMouse = MouseToPixels(event.wheel.mouseX, event.wheel.mouseY);
#endif
      input.AddWheel(notches, hoverMouse);
      return true;
    }
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
      // The press may have been ended already by a capture or `ReleaseAll`; the physical release
      // that follows must not push a second one.
      if (!mouseHeld) return true;
      mouseHeld = false;
      lastMouse = MouseToPixels(event.button.x, event.button.y);
      input.PushPointer({0, PointerPhase::Release, lastMouse});
      return true;
    case SDL_FINGERDOWN: {
      if (fingers.count(event.tfinger.fingerId) != 0) return true;
      const int pointer = FreeFingerPointer();
      fingers[event.tfinger.fingerId] = pointer;
      const Vector2 p = FingerToPixels(event.tfinger.x, event.tfinger.y);
      fingerPositions[event.tfinger.fingerId] = p;
      input.PushPointer({pointer, PointerPhase::Press, p});
      return true;
    }
    case SDL_FINGERMOTION: {
      const auto it = fingers.find(event.tfinger.fingerId);
      // A finger without an entry has no pointer to move, for example one still on the screen
      // after `ReleaseAll`. It is ignored until its next down event.
      if (it == fingers.end()) return false;
      const Vector2 p = FingerToPixels(event.tfinger.x, event.tfinger.y);
      fingerPositions[event.tfinger.fingerId] = p;
      input.PushPointer({it->second, PointerPhase::Drag, p});
      return true;
    }
    case SDL_FINGERUP: {
      const auto it = fingers.find(event.tfinger.fingerId);
      if (it == fingers.end()) return false;
      const Vector2 p = FingerToPixels(event.tfinger.x, event.tfinger.y);
      // Pushed before the erase, which would invalidate `it`.
      input.PushPointer({it->second, PointerPhase::Release, p});
      fingers.erase(it);
      fingerPositions.erase(event.tfinger.fingerId);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = event.type == SDL_KEYDOWN;
      if (down && event.key.repeat != 0) return true;
      bool used = false;
      // Both lookups run, since one key can match by position and by letter. On a Dvorak layout
      // the key at the D position types e, so it sets both `Key::D` and `Key::E`.
      if (const auto k = KeyFromScancode(event.key.keysym.scancode)) {
        input.SetKey(*k, down);
        used = true;
      }
      if (const auto k = KeyFromKeycode(event.key.keysym.sym)) {
        input.SetKey(*k, down);
        used = true;
      }
      return used;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const auto b = ButtonFromController(event.cbutton.button)) {
        input.SetGamepadButton(*b, event.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
      }
      return false;
    default:
      return false;
  }
}

void SdlInputMapper::SetPointerCaptured(bool _captured, Input& input) {
  captured = _captured;
  input.SetPointerCaptured(captured);
  // Motion no longer drags the pointer once captured, so a held press is closed here, at the last
  // position pushed for it.
  if (captured && mouseHeld) {
    mouseHeld = false;
    input.PushPointer({0, PointerPhase::Release, lastMouse});
  }
}

void SdlInputMapper::ReleaseGamepad(Input& input) {
  for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b) input.SetGamepadButton(static_cast<GamepadButton>(b), false);
}

// Ends everything that could be held, whether or not it was down, for keys and buttons. Pointers
// get a release only if they were pressed. The capture state is left alone.
void SdlInputMapper::ReleaseAll(Input& input) {
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) input.SetKey(static_cast<Key>(k), false);
  for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b) input.SetGamepadButton(static_cast<GamepadButton>(b), false);
  if (mouseHeld) {
    mouseHeld = false;
    input.PushPointer({0, PointerPhase::Release, lastMouse});
  }
  // No event supplies a position here, so each finger is released where it was last seen. The maps
  // are cleared only after the loop that reads them.
  for (const auto& [finger, pointer] : fingers) input.PushPointer({pointer, PointerPhase::Release, fingerPositions[finger]});
  fingers.clear();
  fingerPositions.clear();
}

}  // namespace jw
