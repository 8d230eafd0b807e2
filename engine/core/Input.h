// Device input of the current frame, written by the platform backend (or a test) and read by
// the interface's event system and by the game's desktop controls. Game code gets values, not
// device events. The mouse is pointer 0; touches are 1, 2, ...
#pragma once

#include <array>
#include <vector>

#include "engine/math/Vector2.h"

namespace jw {

enum class PointerPhase { Press, Drag, Release };

struct PointerEvent {
  int pointerId = 0;
  PointerPhase phase = PointerPhase::Press;
  Vector2 position;  // pixels, origin bottom-left of the window
};

enum class Key {
  W, A, S, D, Up, Down, Left, Right,
  Space, R, C, E, Escape, Back, Enter, F1, F3,
  Count
};

enum class GamepadButton { South, East, West, North, LeftShoulder, RightShoulder, Back, Start, Count };

class Input {
 public:
  // --- written by the backend, once per frame before the engine's frame runs ---
  void BeginFrame();  // clears this frame's edges and events
  void PushPointer(const PointerEvent& e) { pointerEvents.push_back(e); }
  void SetKey(Key k, bool down);
  void SetGamepadButton(GamepadButton b, bool down);
  void SetGamepadSticks(Vector2 left, Vector2 right) {
    leftStick = left;
    rightStick = right;
  }
  void SetGamepadConnected(bool connected) { gamepadConnected = connected; }
  // The mouse wheel turned: `notches` (x > 0 to the right, y > 0 away from the player; a
  // touchpad gives fractions) with the mouse at `position` (pixels). Adds up over the frame.
  void AddWheel(Vector2 notches, Vector2 position) {
    wheel = wheel + notches;
    wheelPosition = position;
  }
  // Whether the window has the keyboard focus (always true headless).
  void SetFocused(bool focused) { hasFocus = focused; }
  void SetScreenSize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
  }

  // --- read by the engine and the game ---
  const std::vector<PointerEvent>& PointerEvents() const { return pointerEvents; }
  bool GetKey(Key k) const { return keys[static_cast<size_t>(k)]; }
  bool GetKeyDown(Key k) const { return keysDown[static_cast<size_t>(k)]; }
  bool GetButton(GamepadButton b) const { return buttons[static_cast<size_t>(b)]; }
  bool GetButtonDown(GamepadButton b) const { return buttonsDown[static_cast<size_t>(b)]; }
  Vector2 LeftStick() const { return leftStick; }
  Vector2 RightStick() const { return rightStick; }
  bool GamepadConnected() const { return gamepadConnected; }
  // The back key (Escape, the phone's back button, the gamepad's back) was pressed this frame.
  bool BackPressed() const { return GetKeyDown(Key::Escape) || GetKeyDown(Key::Back) || GetButtonDown(GamepadButton::East); }
  bool HasFocus() const { return hasFocus; }
  // This frame's wheel turn (zero when it did not turn) and where the mouse was.
  Vector2 Wheel() const { return wheel; }
  Vector2 WheelPosition() const { return wheelPosition; }
  int ScreenWidth() const { return screenWidth; }
  int ScreenHeight() const { return screenHeight; }

 private:
  std::vector<PointerEvent> pointerEvents;
  std::array<bool, static_cast<size_t>(Key::Count)> keys{};
  std::array<bool, static_cast<size_t>(Key::Count)> keysDown{};
  std::array<bool, static_cast<size_t>(GamepadButton::Count)> buttons{};
  std::array<bool, static_cast<size_t>(GamepadButton::Count)> buttonsDown{};
  Vector2 leftStick;
  Vector2 rightStick;
  bool gamepadConnected = false;
  Vector2 wheel;
  Vector2 wheelPosition;
  bool hasFocus = true;
  int screenWidth = 1920;
  int screenHeight = 1080;
};

}  // namespace jw
