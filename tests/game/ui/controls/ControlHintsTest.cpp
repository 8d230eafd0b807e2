// The words that teach the controls follow the device in hand.
#include "game/ui/controls/ControlHints.h"

#include <gtest/gtest.h>

#include <string>

using jw::InputDevice;

namespace {

// The hints are compared in full, by characters and not by pointer, so any change of wording in
// ControlHints has to be repeated in this table.
TEST(ControlHintsTest, EachStepIsTaughtInTheWordsOfTheDevice) {
  struct Case {
    InputDevice device;
    const char* spray;
    const char* move;
    const char* look;
    const char* reveal;
  };
  // One row per device. Touch names on-screen things such as the water button and the eye, where
  // the other two name keys, sticks or pad buttons.
  const Case cases[] = {
      {InputDevice::KeyboardMouse, "Press SPACE to spray", "W A S D to move", "Move the mouse to look",
       "E to reveal the dirt"},
      {InputDevice::Gamepad, "Press A to spray", "Left stick to move", "Right stick to look", "Press Y to reveal the dirt"},
      {InputDevice::Touch, "Tap the water button to spray", "Move with the stick", "Drag to look around, then let go",
       "Tap the eye to see the dirt"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(controlhints::Spray(c.device), c.spray);
    EXPECT_STREQ(controlhints::Move(c.device), c.move);
    EXPECT_STREQ(controlhints::Look(c.device), c.look);
    EXPECT_STREQ(controlhints::Reveal(c.device), c.reveal);
  }
}

TEST(ControlHintsTest, TheKeyLineAndTheCardNameTheDevicesOwnControls) {
  // Only the presence of each word is checked, so the order and the separators of the key line may
  // change freely.
  const std::string keys = controlhints::KeyLine(InputDevice::KeyboardMouse);
  for (const char* word : {"WASD", "mouse", "Space", "R rotate", "C crouch", "E reveal", "F1 help"}) {
    EXPECT_NE(keys.find(word), std::string::npos) << word;
  }
  const std::string pad = controlhints::KeyLine(InputDevice::Gamepad);
  for (const char* word : {"L stick", "R stick", "A", "X rotate", "LB crouch", "Y reveal", "Back help"}) {
    EXPECT_NE(pad.find(word), std::string::npos) << word;
  }
  EXPECT_TRUE(controlhints::KeyLine(InputDevice::Touch).empty());  // the buttons are on screen
  // Every card has a line for each of the eight things a player does.
  for (InputDevice d : {InputDevice::KeyboardMouse, InputDevice::Gamepad, InputDevice::Touch}) {
    // The labels are the same for every device; only the text beside them may differ. A new device
    // should be added to the loop above to be held to the same list.
    const std::string card = controlhints::HelpCard(d);
    for (const char* what : {"Walk:", "Look:", "Water on / off:", "Turn the spray:", "Crouch:", "Reveal the dirt:",
                             "Pause", "This card:"}) {
      EXPECT_NE(card.find(what), std::string::npos) << what;
    }
  }
  // The loop proves only that pausing is mentioned; this adds that the keyboard card names the key
  // for it.
  EXPECT_NE(controlhints::HelpCard(InputDevice::KeyboardMouse).find("Esc"), std::string::npos);
}

}  // namespace
