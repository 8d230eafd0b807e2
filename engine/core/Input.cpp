/*
 * Folds device reports into held state that lasts across frames and edges that live for one.
 * BeginFrame has to run before the frame's setters, since it would wipe presses already recorded.
 */
#include "engine/core/Input.h"

namespace jw {

void Input::BeginFrame() {
  pointerEvents.clear();
  keysDown.fill(false);
  buttonsDown.fill(false);
  wheel = {};
  mouseDelta = {};
}

void Input::PushPointer(const PointerEvent& e) {
  if (e.phase == PointerPhase::Press) lastDevice = e.pointerId == 0 ? InputDevice::KeyboardMouse : InputDevice::Touch;
  pointerEvents.push_back(e);
}

void Input::SetGamepadSticks(Vector2 left, Vector2 right) {
  leftStick = left;
  rightStick = right;
  // Squared length against 0.5 squared: (0.4, 0.4) gives 0.32 and counts, (0.3, 0.3) gives 0.18
  // and does not.
  const auto pushed = [](Vector2 v) { return v.x * v.x + v.y * v.y > 0.25f; };
  if (pushed(left) || pushed(right)) lastDevice = InputDevice::Gamepad;
}

void Input::AddMouseDelta(Vector2 counts) {
  mouseDelta = mouseDelta + counts;
  if (counts.x != 0.0f || counts.y != 0.0f) lastDevice = InputDevice::KeyboardMouse;
}

void Input::SetKey(Key k, bool down) {
  const auto i = static_cast<size_t>(k);
  // A repeated down report adds no edge; a tap released within the frame keeps its edge.
  if (down && !keys[i]) {
    keysDown[i] = true;
    // The phone's back button is not a keyboard.
    if (k != Key::Back) lastDevice = InputDevice::KeyboardMouse;
  }
  keys[i] = down;
}

void Input::SetGamepadButton(GamepadButton b, bool down) {
  const auto i = static_cast<size_t>(b);
  if (down && !buttons[i]) {
    buttonsDown[i] = true;
    lastDevice = InputDevice::Gamepad;
  }
  buttons[i] = down;
}

}  // namespace jw
