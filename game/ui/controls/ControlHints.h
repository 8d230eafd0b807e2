// The words that teach the controls, for the device the player used last: the tutorial's
// hints, the HUD's one-line key reminder and the help card with every control. Keys and pad
// buttons are the ones DesktopControls reads (pad names as printed on the common layout:
// A south, B east, X west, Y north).
#pragma once

#include <string>

#include "engine/core/Input.h"

namespace controlhints {

// The tutorial's four steps.
const char* Spray(jw::InputDevice device);
const char* Move(jw::InputDevice device);
const char* Look(jw::InputDevice device);
const char* Reveal(jw::InputDevice device);
// The HUD's compact reminder (two lines, rich text); empty on touch, where the buttons show.
std::string KeyLine(jw::InputDevice device);
// Every control, one per line, "what: how".
std::string HelpCard(jw::InputDevice device);

}  // namespace controlhints
