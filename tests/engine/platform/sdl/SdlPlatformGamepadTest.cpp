// A gamepad plugged in and pulled out through SDL's own event queue, with SDL's virtual
// controller: the platform's event loop, not hand-made events. No window is opened (the
// gamepad's events do not need one), so it runs without a display.
#if __has_include(<SDL.h>)

#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"

namespace jw {
namespace {

class SdlPlatformGamepadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
  }
  void TearDown() override {
    platform.reset();
    SDL_Quit();
  }
  Input& In() { return engine.Service<Input>(); }
  void Pump() {
    SDL_GameControllerUpdate();
    platform->PumpEvents();
  }

  Engine engine;
  std::unique_ptr<SdlPlatform> platform = std::make_unique<SdlPlatform>();
};

// Unplugged mid-level with the water button held and both sticks pushed: the button goes up,
// the sticks read zero and the game sees no gamepad, so nothing keeps spraying or walking.
TEST_F(SdlPlatformGamepadTest, PullingThePadOutMidLevelReleasesItsButtonAndSticks) {
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  Pump();  // the platform opens the new controller
  ASSERT_TRUE(In().GamepadConnected());
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(joystick, nullptr);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32000);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTX, 32000);
  Pump();
  ASSERT_TRUE(In().GetButton(GamepadButton::South));
  ASSERT_GT(In().LeftStick().Magnitude(), 0.5f);
  ASSERT_GT(In().RightStick().Magnitude(), 0.5f);

  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
  Pump();
  EXPECT_FALSE(In().GetButton(GamepadButton::South));
  EXPECT_FALSE(In().GamepadConnected());
  EXPECT_EQ(In().LeftStick().Magnitude(), 0.0f);
  EXPECT_EQ(In().RightStick().Magnitude(), 0.0f);
  Pump();  // and it stays so on the frames after
  EXPECT_FALSE(In().GetButton(GamepadButton::South));
  EXPECT_EQ(In().LeftStick().Magnitude(), 0.0f);
}

}  // namespace
}  // namespace jw

#endif
