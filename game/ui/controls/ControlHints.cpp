/*
 * Maps an input device to fixed wording, one switch per function and no state. In each function
 * the Touch case breaks out to the return after the switch, which therefore also serves a value
 * that matches no case. A control is named in several functions (Space in Spray, KeyLine and
 * HelpCard), so a changed binding has to be reworded in each of them.
 */
#include "game/ui/controls/ControlHints.h"

using jw::InputDevice;

namespace controlhints {

// The result points to a string literal, which lives as long as the program: callers may keep it
// and must not free it. The switch has no default label, so a compiler that checks enum switches
// can point out a device added later.
const char* Spray(InputDevice device) {
  switch (device) {
    case InputDevice::KeyboardMouse: return "Press SPACE to spray";
    case InputDevice::Gamepad: return "Press A to spray";
    case InputDevice::Touch: break;
  }
  return "Tap the water button to spray";
}

const char* Move(InputDevice device) {
  switch (device) {
    case InputDevice::KeyboardMouse: return "W A S D to move";
    case InputDevice::Gamepad: return "Left stick to move";
    case InputDevice::Touch: break;
  }
  return "Move with the stick";
}

const char* Look(InputDevice device) {
  switch (device) {
    case InputDevice::KeyboardMouse: return "Move the mouse to look";
    case InputDevice::Gamepad: return "Right stick to look";
    case InputDevice::Touch: break;
  }
  return "Drag to look around, then let go";
}

const char* Reveal(InputDevice device) {
  switch (device) {
    case InputDevice::KeyboardMouse: return "E to reveal the dirt";
    case InputDevice::Gamepad: return "Press Y to reveal the dirt";
    case InputDevice::Touch: break;
  }
  return "Tap the eye to see the dirt";
}

// The color and sprite tags need a text that reads rich text and knows a sprite called "water".
// Adjacent literals are joined, so the single newline after the water key makes exactly two lines.
std::string KeyLine(InputDevice device) {
  switch (device) {
    case InputDevice::KeyboardMouse:
      return "<color=#FFD24A>WASD</color> walk   <color=#FFD24A>mouse</color> look   <sprite name=\"water\"> Space\n"
             "R rotate   C crouch   E reveal   F1 help";
    case InputDevice::Gamepad:
      return "<color=#FFD24A>L stick</color> walk   <color=#FFD24A>R stick</color> look   <sprite name=\"water\"> A\n"
             "X rotate   LB crouch   Y reveal   Back help";
    case InputDevice::Touch: break;
  }
  return {};
}

// The three cards keep the same eight rows in the same order, so a new control needs a row in
// each. The last row has no newline, which avoids an empty line at the end.
std::string HelpCard(InputDevice device) {
  switch (device) {
    case InputDevice::KeyboardMouse:
      return "Walk: W A S D or the arrow keys\n"
             "Look: move the mouse\n"
             "Water on / off: Space\n"
             "Turn the spray: R\n"
             "Crouch: C\n"
             "Reveal the dirt: E\n"
             "Pause, free the mouse: Esc\n"
             "This card: F1";
    case InputDevice::Gamepad:
      return "Walk: left stick\n"
             "Look: right stick\n"
             "Water on / off: A\n"
             "Turn the spray: X\n"
             "Crouch: LB\n"
             "Reveal the dirt: Y\n"
             "Pause: B\n"
             "This card: Back";
    case InputDevice::Touch: break;
  }
  return "Walk: the stick, bottom left\n"
         "Look: drag anywhere else\n"
         "Water on / off: the water button\n"
         "Turn the spray: the arrows button\n"
         "Crouch: the crouch button\n"
         "Reveal the dirt: the eye\n"
         "Pause: the pause button\n"
         "This card: ?";
}

}  // namespace controlhints
