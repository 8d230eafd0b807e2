/*
 * Translates the browser's mouse, wheel, touch, keyboard and gamepad values into Input. Positions
 * go through ToPixels, which relies on the sizes last given to SetCanvasSize. The mouse is pointer
 * 0 and touches take numbers from 1 up; mouseHeld, touches and padButtons remember what is down,
 * so mouse or touch moves and ends without a matching start are dropped, and ReleaseAll knows
 * which pointers to let go. While captured, MouseDown and MouseMove push nothing and MouseMotion
 * feeds the mouse delta instead.
 */
#include "engine/platform/web/WebInputMapper.h"

#include <algorithm>
#include <cmath>

namespace jw {

// Sizes of zero or less become 1, which keeps the divisions in ToPixels defined for a collapsed
// canvas.
void WebInputMapper::SetCanvasSize(double cssWidth, double cssHeight, int drawableWidth, int drawableHeight) {
  cssW = cssWidth > 0.0 ? cssWidth : 1.0;
  cssH = cssHeight > 0.0 ? cssHeight : 1.0;
  drawableW = drawableWidth > 0 ? drawableWidth : 1;
  drawableH = drawableHeight > 0 ? drawableHeight : 1;
}

// Scales CSS units to pixels and turns y to point up. With an 800x600 canvas drawn at 1600x1200,
// the point (100, 50) becomes (200, 1100).
Vector2 WebInputMapper::ToPixels(double cssX, double cssY) const {
  const double sx = static_cast<double>(drawableW) / cssW;
  const double sy = static_cast<double>(drawableH) / cssH;
  return {static_cast<float>(cssX * sx), static_cast<float>(static_cast<double>(drawableH) - cssY * sy)};
}

// Tries 1, 2, 3 and so on against the held touches: with 1 and 3 in use it returns 2.
int WebInputMapper::FreeTouchPointer() const {
  for (int id = 1;; ++id) {
    bool used = false;
    for (const auto& [identifier, held] : touches) used = used || held.pointer == id;
    if (!used) return id;
  }
}

void WebInputMapper::MouseDown(int button, double cssX, double cssY, Input& input) {
  if (button != 0 || mouseHeld || captured) return;
  mouseHeld = true;
  lastMouse = ToPixels(cssX, cssY);
  input.PushPointer({0, PointerPhase::Press, lastMouse});
}

void WebInputMapper::MouseMotion(double movementX, double movementY, Input& input) {
  if (!captured) return;
  // Browser movement counts y downwards, so it is negated to match the upward y used elsewhere.
  input.AddMouseDelta({static_cast<float>(movementX), -static_cast<float>(movementY)});
}

void WebInputMapper::SetPointerCaptured(bool _captured, Input& input) {
  // Tells a capture that has just ended from one that was never there. If the game still wants it,
  // the browser ended it, as it does on Escape, so the key is made up below. If the game had
  // already withdrawn its wish, no key is sent.
  const bool lost = captured && !_captured;
  captured = _captured;
  input.SetPointerCaptured(captured);
  if (captured && mouseHeld) {
    mouseHeld = false;
    // Released at the last known position, since no cursor position follows during capture. The
    // real MouseUp then finds mouseHeld false and is ignored, so there is no second release.
    input.PushPointer({0, PointerPhase::Release, lastMouse});
  }
  if (lost && input.PointerCaptureWanted()) {
    // A press and release within the frame: this frame sees the back key go down.
    input.SetKey(jw::Key::Escape, true);
    input.SetKey(jw::Key::Escape, false);
  }
}

void WebInputMapper::MouseMove(double cssX, double cssY, Input& input) {
  if (!mouseHeld || captured) return;
  lastMouse = ToPixels(cssX, cssY);
  input.PushPointer({0, PointerPhase::Drag, lastMouse});
}

void WebInputMapper::MouseUp(int button, double cssX, double cssY, Input& input) {
  if (button != 0 || !mouseHeld) return;
  mouseHeld = false;
  lastMouse = ToPixels(cssX, cssY);
  input.PushPointer({0, PointerPhase::Release, lastMouse});
}

void WebInputMapper::Wheel(double deltaX, double deltaY, int deltaMode, double cssX, double cssY, Input& input) {
  // A notch of a common mouse: 100 pixels, or 3 lines, as browsers report it; a page is one.
  const double perNotch = deltaMode == 0 ? 100.0 : (deltaMode == 1 ? 3.0 : 1.0);
  // Browsers count scrolling down as positive, and this flips it: a deltaY of 100 in mode 0 gives
  // -1 notch, and -3 in mode 1 gives +1.
  const Vector2 notches{static_cast<float>(deltaX / perNotch), static_cast<float>(-deltaY / perNotch)};
  if (!std::isfinite(notches.x) || !std::isfinite(notches.y) || (notches.x == 0.0f && notches.y == 0.0f)) return;
  input.AddWheel(notches, ToPixels(cssX, cssY));
}

void WebInputMapper::Touch(TouchPhase phase, long identifier, double cssX, double cssY, Input& input) {
  const Vector2 p = ToPixels(cssX, cssY);
  const auto it = touches.find(identifier);
  switch (phase) {
    case TouchPhase::Start:
      // A repeated start for a touch already held is dropped, or the finger would get a second
      // pointer and the first would never be released.
      if (it != touches.end()) return;
      {
        const int pointer = FreeTouchPointer();
        touches[identifier] = {pointer, p};
        input.PushPointer({pointer, PointerPhase::Press, p});
      }
      return;
    case TouchPhase::Move:
      if (it == touches.end() || (it->second.position.x == p.x && it->second.position.y == p.y)) return;
      it->second.position = p;
      input.PushPointer({it->second.pointer, PointerPhase::Drag, p});
      return;
    case TouchPhase::End:
    case TouchPhase::Cancel:
      if (it == touches.end()) return;
      // Pushed before the erase, which invalidates the iterator; after it the pointer number is
      // free for the next touch.
      input.PushPointer({it->second.pointer, PointerPhase::Release, p});
      touches.erase(it);
      return;
  }
}

std::optional<jw::Key> WebInputMapper::KeyFromCode(std::string_view code) {
  if (code == "KeyW") return jw::Key::W;
  if (code == "KeyA") return jw::Key::A;
  if (code == "KeyS") return jw::Key::S;
  if (code == "KeyD") return jw::Key::D;
  if (code == "ArrowUp") return jw::Key::Up;
  if (code == "ArrowDown") return jw::Key::Down;
  if (code == "ArrowLeft") return jw::Key::Left;
  if (code == "ArrowRight") return jw::Key::Right;
  if (code == "Space") return jw::Key::Space;
  if (code == "Escape") return jw::Key::Escape;
  if (code == "BrowserBack") return jw::Key::Back;
  if (code == "Enter" || code == "NumpadEnter") return jw::Key::Enter;
  if (code == "F1") return jw::Key::F1;
  if (code == "F3") return jw::Key::F3;
  return std::nullopt;
}

// Both cases are accepted so that Shift going up or down between press and release does not leave
// the key stuck.
std::optional<jw::Key> WebInputMapper::KeyFromKey(std::string_view key) {
  // Action letters follow the printed key so they stay where the legend says on any layout;
  // walking keys (above) stay positional.
  if (key == "r" || key == "R") return jw::Key::R;
  if (key == "c" || key == "C") return jw::Key::C;
  if (key == "e" || key == "E") return jw::Key::E;
  return std::nullopt;
}

// One key can match both tables: on a Dvorak layout the key with code "KeyD" prints "e", so D and
// E both change. Auto-repeat changes nothing in Input but still reports whether the key is one in
// use.
bool WebInputMapper::Key(std::string_view code, std::string_view key, bool down, bool repeat, Input& input) {
  bool used = false;
  const auto byCode = KeyFromCode(code);
  const auto byKey = KeyFromKey(key);
  if (down && repeat) return byCode.has_value() || byKey.has_value();
  if (byCode) {
    input.SetKey(*byCode, down);
    used = true;
  }
  if (byKey) {
    input.SetKey(*byKey, down);
    used = true;
  }
  return used;
}

// Indexes follow the W3C standard gamepad layout; those not listed, such as the triggers at 6 and
// 7, give nothing.
std::optional<GamepadButton> WebInputMapper::ButtonFromStandard(int index) {
  switch (index) {
    case 0: return GamepadButton::South;
    case 1: return GamepadButton::East;
    case 2: return GamepadButton::West;
    case 3: return GamepadButton::North;
    case 4: return GamepadButton::LeftShoulder;
    case 5: return GamepadButton::RightShoulder;
    case 8: return GamepadButton::Back;
    case 9: return GamepadButton::Start;
    default: return std::nullopt;
  }
}

// The dead zone is round, measured on the length and not per axis, and the direction is kept. With
// a dead zone of 0.2, (0.6, 0) gives (0.4 / 0.8, 0) = (0.5, 0). A corner at (1, 1) has length
// 1.41, is capped at 1 and gives about 0.71 on x and -0.71 on y.
Vector2 WebInputMapper::StickFromAxes(double rawX, double rawY, float deadZone) {
  const float x = std::clamp(static_cast<float>(rawX), -1.0f, 1.0f);
  const float y = -std::clamp(static_cast<float>(rawY), -1.0f, 1.0f);
  const float length = std::sqrt(x * x + y * y);
  if (length <= deadZone || length <= 0.0f) return {0.0f, 0.0f};
  const float clamped = std::min(length, 1.0f);
  const float scaled = (clamped - deadZone) / (1.0f - deadZone);
  return {x / length * scaled, y / length * scaled};
}

void WebInputMapper::Gamepad(bool connected, const bool (&buttons)[kPadButtons], const double (&axes)[4], Input& input) {
  input.SetGamepadConnected(connected);
  for (int i = 0; i < kPadButtons; ++i) {
    // A disconnected gamepad counts as having every button up, so held ones are released by the
    // same comparison. Only changes since the last call reach Input.
    const bool down = connected && buttons[i];
    if (down == padButtons[i]) continue;
    padButtons[i] = down;
    if (const auto b = ButtonFromStandard(i)) input.SetGamepadButton(*b, down);
  }
  if (connected) input.SetGamepadSticks(StickFromAxes(axes[0], axes[1]), StickFromAxes(axes[2], axes[3]));
  else input.SetGamepadSticks({}, {});
}

void WebInputMapper::ReleaseAll(Input& input) {
  // Held keys are not tracked here, so every key is set to up, pressed or not.
  for (int k = 0; k < static_cast<int>(jw::Key::Count); ++k) input.SetKey(static_cast<jw::Key>(k), false);
  for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b) input.SetGamepadButton(static_cast<GamepadButton>(b), false);
  // Forgotten as well, so a button still held down counts as a new press at the next Gamepad call.
  std::fill(std::begin(padButtons), std::end(padButtons), false);
  if (mouseHeld) {
    mouseHeld = false;
    input.PushPointer({0, PointerPhase::Release, lastMouse});
  }
  for (const auto& [identifier, held] : touches) input.PushPointer({held.pointer, PointerPhase::Release, held.position});
  touches.clear();
}

}  // namespace jw
