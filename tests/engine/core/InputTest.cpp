// The frame's input remembers the kind of device used last (hints name its keys) and adds up
// the captured mouse's counts over a frame.
#include "engine/core/Input.h"

#include <gtest/gtest.h>

#include <functional>

namespace jw {
namespace {

TEST(InputTest, TheLastDeviceIsTheOneThatLastDidSomething) {
  struct Case {
    const char* what;
    std::function<void(Input&)> act;
    InputDevice expected;
  };
  const Case cases[] = {
      {"a key", [](Input& in) { in.SetKey(Key::W, true); }, InputDevice::KeyboardMouse},
      {"a pad button", [](Input& in) { in.SetGamepadButton(GamepadButton::South, true); }, InputDevice::Gamepad},
      {"a finger", [](Input& in) { in.PushPointer({1, PointerPhase::Press, {}}); }, InputDevice::Touch},
      {"a mouse click", [](Input& in) { in.PushPointer({0, PointerPhase::Press, {}}); }, InputDevice::KeyboardMouse},
      {"a stick past half way", [](Input& in) { in.SetGamepadSticks({0.0f, 0.0f}, {0.6f, 0.0f}); }, InputDevice::Gamepad},
      {"a captured mouse move", [](Input& in) { in.AddMouseDelta({3.0f, 0.0f}); }, InputDevice::KeyboardMouse},
  };
  for (const Case& c : cases) {
    Input input;
    // Each from a device it is not.
    input.SetLastDevice(c.expected == InputDevice::Touch ? InputDevice::Gamepad : InputDevice::Touch);
    c.act(input);
    EXPECT_EQ(input.LastDevice(), c.expected) << c.what;
  }
}

TEST(InputTest, NoiseAndLettingGoDoNotChangeTheDevice) {
  Input input;
  input.SetLastDevice(InputDevice::Touch);
  input.SetGamepadSticks({0.3f, 0.3f}, {0.0f, 0.1f});  // a resting stick's drift
  input.SetKey(Key::Back, true);                        // the phone's own back button
  input.PushPointer({0, PointerPhase::Drag, {}});       // only a press counts
  input.SetGamepadButton(GamepadButton::South, false);
  input.AddMouseDelta({0.0f, 0.0f});
  EXPECT_EQ(input.LastDevice(), InputDevice::Touch);
}

TEST(InputTest, MouseCountsAddUpOverAFrameAndStartAgainAtTheNext) {
  Input input;
  input.AddMouseDelta({3.0f, -1.0f});
  input.AddMouseDelta({2.0f, 4.0f});
  EXPECT_FLOAT_EQ(input.MouseDelta().x, 5.0f);
  EXPECT_FLOAT_EQ(input.MouseDelta().y, 3.0f);
  input.BeginFrame();
  EXPECT_FLOAT_EQ(input.MouseDelta().x, 0.0f);
  EXPECT_FLOAT_EQ(input.MouseDelta().y, 0.0f);
}

}  // namespace
}  // namespace jw
