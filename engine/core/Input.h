// Device input of the current frame, written by the platform backend (or a test) and read by
// the interface's event system and by the game's desktop controls. Game code gets values, not
// device events. The mouse is pointer 0; touches are 1, 2, ...
// It also remembers which kind of device the player used last (so hints can name its keys), and
// carries the pointer capture both ways: the game says whether it wants the mouse captured
// (mouse look without a button), the backend says whether it is, and while it is, the mouse
// moves arrive as raw counts (MouseDelta) and not as pointers.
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

// The kind of device the player used last: a key or the mouse, a pad, a finger.
enum class InputDevice { KeyboardMouse, Gamepad, Touch };

enum class GamepadButton { South, East, West, North, LeftShoulder, RightShoulder, Back, Start, Count };

class Input {
 public:
  // --- written by the backend, once per frame before the engine's frame runs ---
  void BeginFrame();  // clears this frame's edges and events
  // A press also makes its device the last used: pointer 0 the mouse, others touch.
  void PushPointer(const PointerEvent& e);
  void SetKey(Key k, bool down);
  void SetGamepadButton(GamepadButton b, bool down);
  // A stick pushed past half way makes the pad the last used device.
  void SetGamepadSticks(Vector2 left, Vector2 right);
  // The captured mouse moved by `counts` (the device's raw units, x right, y up). Adds up over
  // the frame.
  void AddMouseDelta(Vector2 counts);
  // Whether the backend has the pointer captured now (hidden, held in the window).
  void SetPointerCaptured(bool captured) { pointerCaptured = captured; }
  // The backend's first guess before any input (a phone's browser: touch).
  void SetLastDevice(InputDevice device) { lastDevice = device; }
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

  // --- written by the game: whether it wants the mouse captured now ---
  void SetPointerCaptureWanted(bool wanted) { pointerCaptureWanted = wanted; }
  bool PointerCaptureWanted() const { return pointerCaptureWanted; }

  // --- read by the engine and the game ---
  const std::vector<PointerEvent>& PointerEvents() const { return pointerEvents; }
  bool GetKey(Key k) const { return keys[static_cast<size_t>(k)]; }
  bool GetKeyDown(Key k) const { return keysDown[static_cast<size_t>(k)]; }
  bool GetButton(GamepadButton b) const { return buttons[static_cast<size_t>(b)]; }
  bool GetButtonDown(GamepadButton b) const { return buttonsDown[static_cast<size_t>(b)]; }
  // A key or a pad button went down this frame.
  bool AnyKeyDown() const {
    for (bool down : keysDown) {
      if (down) return true;
    }
    for (bool down : buttonsDown) {
      if (down) return true;
    }
    return false;
  }
  Vector2 LeftStick() const { return leftStick; }
  Vector2 RightStick() const { return rightStick; }
  bool GamepadConnected() const { return gamepadConnected; }
  // The back key (Escape, the phone's back button, the gamepad's back) was pressed this frame.
  bool BackPressed() const { return GetKeyDown(Key::Escape) || GetKeyDown(Key::Back) || GetButtonDown(GamepadButton::East); }
  bool HasFocus() const { return hasFocus; }
  // This frame's wheel turn (zero when it did not turn) and where the mouse was.
  Vector2 Wheel() const { return wheel; }
  Vector2 WheelPosition() const { return wheelPosition; }
  InputDevice LastDevice() const { return lastDevice; }
  bool PointerCaptured() const { return pointerCaptured; }
  // This frame's captured mouse movement in counts (zero when not captured or still).
  Vector2 MouseDelta() const { return mouseDelta; }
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
  InputDevice lastDevice = InputDevice::KeyboardMouse;
  bool pointerCaptureWanted = false;
  bool pointerCaptured = false;
  Vector2 mouseDelta;
  int screenWidth = 1920;
  int screenHeight = 1080;
};

}  // namespace jw
