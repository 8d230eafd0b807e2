#include "engine/core/Input.h"

namespace jw {

void Input::BeginFrame() {
  pointerEvents.clear();
  keysDown.fill(false);
  buttonsDown.fill(false);
  wheel = {};
}

void Input::SetKey(Key k, bool down) {
  const auto i = static_cast<size_t>(k);
  if (down && !keys[i]) keysDown[i] = true;
  keys[i] = down;
}

void Input::SetGamepadButton(GamepadButton b, bool down) {
  const auto i = static_cast<size_t>(b);
  if (down && !buttons[i]) buttonsDown[i] = true;
  buttons[i] = down;
}

}  // namespace jw
