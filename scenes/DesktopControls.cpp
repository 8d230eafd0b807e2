/*
 * Turns one frame's keyboard, mouse and gamepad state into a DesktopIntent, and that into handler
 * calls. Nothing is kept between frames. The dispatcher returns the whole intent, so its caller
 * also sees actions that have no handler set.
 */
#include "scenes/DesktopControls.h"

#include <cmath>

using jw::GamepadButton;
using jw::Key;

DesktopIntent ReadDesktopIntent(const jw::Input& input) {
  DesktopIntent intent;
  jw::Vector2 keys{0.0f, 0.0f};
  // Each direction counts once even with both its keys held, and opposite keys cancel: W with S
  // leaves y at 0.
  if (input.GetKey(Key::W) || input.GetKey(Key::Up)) keys.y += 1.0f;
  if (input.GetKey(Key::S) || input.GetKey(Key::Down)) keys.y -= 1.0f;
  if (input.GetKey(Key::D) || input.GetKey(Key::Right)) keys.x += 1.0f;
  if (input.GetKey(Key::A) || input.GetKey(Key::Left)) keys.x -= 1.0f;
  jw::Vector2 move{keys.x + input.LeftStick().x, keys.y + input.LeftStick().y};
  // W with D gives (1, 1), length about 1.414, scaled to about 0.707 per axis. Shorter vectors
  // stay as they are, so a half-tilted stick keeps its half speed and a zero length is never
  // divided by.
  const float length = std::sqrt(move.x * move.x + move.y * move.y);
  // Diagonals and key + stick together walk no faster than the stick at full tilt.
  if (length > 1.0f) move = {move.x / length, move.y / length};
  intent.move = move;
  intent.look = input.RightStick();
  if (input.PointerCaptured()) intent.mouseLook = input.MouseDelta();
  intent.toggleWater = input.GetKeyDown(Key::Space) || input.GetButtonDown(GamepadButton::South);
  intent.rotateHose = input.GetKeyDown(Key::R) || input.GetButtonDown(GamepadButton::West);
  intent.crouch = input.GetKeyDown(Key::C) || input.GetButtonDown(GamepadButton::LeftShoulder);
  intent.revealDirt = input.GetKeyDown(Key::E) || input.GetButtonDown(GamepadButton::North);
  intent.back = input.BackPressed();
  return intent;
}

DesktopIntent DispatchDesktopControls(const jw::Input& input, const DesktopControlHandlers& h) {
  const DesktopIntent intent = ReadDesktopIntent(input);
  if (h.onMove) h.onMove(intent.move);
  if (h.onLook && (intent.look.x != 0.0f || intent.look.y != 0.0f)) h.onLook(intent.look);
  if (h.onMouseLook && (intent.mouseLook.x != 0.0f || intent.mouseLook.y != 0.0f)) h.onMouseLook(intent.mouseLook);
  // These tests are independent, so several actions in one frame all fire, in this order.
  if (intent.toggleWater && h.onToggleWater) h.onToggleWater();
  if (intent.rotateHose && h.onRotateHose) h.onRotateHose();
  if (intent.crouch && h.onCrouch) h.onCrouch();
  if (intent.revealDirt && h.onRevealDirt) h.onRevealDirt();
  if (intent.back && h.onBack) h.onBack();
  return intent;
}
