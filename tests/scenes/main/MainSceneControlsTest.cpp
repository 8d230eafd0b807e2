// The controls as the main scene teaches and takes them: the tutorial's hints and the key line
// in the words of the device used last, the help card, and the mouse look with the pointer
// captured exactly while a level is played.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "game/flow/player/PlayerMovement.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/save/PlayerSettings.h"
#include "game/ui/MenuInGame.h"
#include "tests/scenes/MainGameDriver.h"

using jw::InputDevice;
using maintest::MainGameDriver;

namespace {

class MainSceneControlsTest : public maintest::MainSceneFixture {
 protected:
  // The main scene with its desktop controls, as the window and the web build it.
  void LoadWithDesktopControls(bool returning) {
    if (returning) ReturningPlayer();
    SaveData::SetFirstOpen(false);
    driver.Load(maintest::PanelLevels(1), 1280, 720, true);
    driver.Step(70);
  }
  jw::Input& In() { return engine.Service<jw::Input>(); }
  // One frame with `act` done to the input first, then a frame with the edges cleared.
  template <typename F>
  void Frame(F act) {
    In().BeginFrame();
    act(In());
    driver.Step();
    In().BeginFrame();
  }
  void Key(jw::Key k) {
    Frame([k](jw::Input& in) { in.SetKey(k, true); });
    In().SetKey(k, false);
  }
  void Pad(jw::GamepadButton b) {
    Frame([b](jw::Input& in) { in.SetGamepadButton(b, true); });
    In().SetGamepadButton(b, false);
  }
  static std::string TextOf(const jw::Handle<jw::Text>& t) { return t->GetText(); }
  static bool Shown(const jw::Handle<jw::Text>& t) { return t->GetSceneObject()->ActiveInHierarchy(); }
};

TEST_F(MainSceneControlsTest, TheTutorialsHintsFollowTheDeviceInHandFromTheFirstStep) {
  LoadWithDesktopControls(false);
  StartLevel(0);
  MenuInGame* hud = MenuInGame::Instance();
  In().SetLastDevice(InputDevice::KeyboardMouse);
  driver.Step();
  // The water step has its hint now, in keyboard words.
  ASSERT_TRUE(hud->washHint->ActiveSelf());
  EXPECT_EQ(TextOf(hud->washHintText), "Press SPACE to spray");
  EXPECT_EQ(TextOf(hud->moveHintText), "W A S D to move");
  EXPECT_EQ(TextOf(hud->lookHintText), "Move the mouse to look");
  EXPECT_EQ(TextOf(hud->revealHintText), "E to reveal the dirt");
  // A pad button, then a finger: the words follow.
  Pad(jw::GamepadButton::RightShoulder);
  EXPECT_EQ(TextOf(hud->washHintText), "Press A to spray");
  EXPECT_EQ(TextOf(hud->lookHintText), "Right stick to look");
  Frame([](jw::Input& in) { in.PushPointer({1, jw::PointerPhase::Press, {640.0f, 400.0f}}); });
  Frame([](jw::Input& in) { in.PushPointer({1, jw::PointerPhase::Release, {640.0f, 400.0f}}); });
  EXPECT_EQ(TextOf(hud->washHintText), "Tap the water button to spray");
  EXPECT_EQ(TextOf(hud->revealHintText), "Tap the eye to see the dirt");
  // Space does what the hint says: the step is done and its hint goes.
  Key(jw::Key::Space);
  EXPECT_TRUE(SaveData::HasCompletedTurnOnWater());
  EXPECT_TRUE(hud->IsWaterOn());
  driver.Step();
  EXPECT_FALSE(hud->washHint->ActiveSelf());
  EXPECT_TRUE(hud->movementHand->ActiveSelf());
  EXPECT_EQ(TextOf(hud->moveHintText), "W A S D to move");
}

TEST_F(MainSceneControlsTest, TheKeyLineShowsOffTouchAndTheHelpCardOpensFromEveryDevice) {
  LoadWithDesktopControls(true);
  StartLevel(0);
  MenuInGame* hud = MenuInGame::Instance();
  In().SetLastDevice(InputDevice::KeyboardMouse);
  driver.Step();
  ASSERT_TRUE(Shown(hud->keyHintText));
  EXPECT_NE(TextOf(hud->keyHintText).find("F1 help"), std::string::npos);
  In().SetLastDevice(InputDevice::Touch);
  driver.Step();
  EXPECT_FALSE(Shown(hud->keyHintText));

  // F1 opens the card with the keyboard's controls; it holds the hose like the pause panel.
  Key(jw::Key::F1);
  ASSERT_TRUE(hud->IsHelpShowing());
  EXPECT_NE(TextOf(hud->helpCardText).find("Water on / off: Space"), std::string::npos);
  EXPECT_TRUE(Cleaning::Instance()->IsPaused());
  EXPECT_FALSE(hud->IsPlayInputOpen());
  // The back key closes the card and opens no pause panel.
  driver.PressBack();
  EXPECT_FALSE(hud->IsHelpShowing());
  EXPECT_FALSE(hud->pauseMenu->ActiveSelf());
  EXPECT_FALSE(Cleaning::Instance()->IsPaused());
  // The pad's Back opens it with the pad's names, and closes it again.
  Pad(jw::GamepadButton::Back);
  ASSERT_TRUE(hud->IsHelpShowing());
  EXPECT_NE(TextOf(hud->helpCardText).find("Water on / off: A"), std::string::npos);
  Pad(jw::GamepadButton::Back);
  EXPECT_FALSE(hud->IsHelpShowing());
  // The "?" button, with a finger.
  ASSERT_TRUE(driver.Click("HelpButton"));
  EXPECT_TRUE(hud->IsHelpShowing());
  EXPECT_NE(TextOf(hud->helpCardText).find("the water button"), std::string::npos);
}

TEST_F(MainSceneControlsTest, ThePointerIsWantedCapturedOnlyWhileALevelIsPlayedOffTouch) {
  LoadWithDesktopControls(true);
  MenuInGame* hud = MenuInGame::Instance();
  In().SetLastDevice(InputDevice::KeyboardMouse);
  driver.Step();
  EXPECT_FALSE(In().PointerCaptureWanted());  // the main menu
  StartLevel(0);
  In().SetLastDevice(InputDevice::KeyboardMouse);
  driver.Step();
  EXPECT_TRUE(In().PointerCaptureWanted());
  driver.PressBack();  // the pause panel frees it
  driver.Step();
  EXPECT_TRUE(hud->pauseMenu->ActiveSelf());
  EXPECT_FALSE(In().PointerCaptureWanted());
  driver.PressBack();
  driver.Step();
  EXPECT_TRUE(In().PointerCaptureWanted());
  Key(jw::Key::F1);  // so does the help card
  EXPECT_FALSE(In().PointerCaptureWanted());
  Key(jw::Key::F1);
  EXPECT_TRUE(In().PointerCaptureWanted());
  // A menu over the level.
  hud->OpenSettings();
  driver.Step();
  EXPECT_FALSE(In().PointerCaptureWanted());
  driver.PressBack();
  driver.Step();
  ASSERT_EQ(MainGameDriver::Top(), hud);
  EXPECT_TRUE(In().PointerCaptureWanted());
  // A finger on the screen: no capture on touch.
  In().SetLastDevice(InputDevice::Touch);
  driver.Step();
  EXPECT_FALSE(In().PointerCaptureWanted());
  In().SetLastDevice(InputDevice::KeyboardMouse);
  driver.Step();
  // The focus lost: freed, and the pause panel opens.
  In().SetFocused(false);
  driver.Step();
  EXPECT_FALSE(In().PointerCaptureWanted());
  EXPECT_TRUE(hud->pauseMenu->ActiveSelf());
  In().SetFocused(true);
}

TEST_F(MainSceneControlsTest, TheCapturedMouseLooksWithoutAButtonAtTheLookSpeed) {
  LoadWithDesktopControls(true);
  StartLevel(0);
  PlayerMovement* player = PlayerMovement::Instance();
  In().SetPointerCaptured(true);
  const float before = player->yRotation;
  Frame([](jw::Input& in) { in.AddMouseDelta({6300.0f, 0.0f}); });
  EXPECT_NEAR(player->yRotation - before, 90.09f, 0.05f);
  PlayerSettings::SetLookSensitivity(0.5f);
  Frame([](jw::Input& in) { in.AddMouseDelta({-6300.0f, 0.0f}); });
  EXPECT_NEAR(player->yRotation - before, 45.05f, 0.05f);
  // Not captured, the counts turn nothing (the mouse is a pointer then).
  In().SetPointerCaptured(false);
  const float still = player->yRotation;
  Frame([](jw::Input& in) { in.AddMouseDelta({500.0f, 0.0f}); });
  EXPECT_FLOAT_EQ(player->yRotation, still);
}

}  // namespace
