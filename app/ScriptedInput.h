// Test and demo input from the command line: --tap FRAME:BUTTON presses a finger on the centre
// of the active button named BUTTON at that frame and lifts it there on the next, through the
// same pointer input a finger gives (so the interface's own hit testing decides what is
// tapped). Each tap is logged ("tap NAME at X,Y"); one whose button is not on the screen is
// reported once ("--tap: no button ...") and skipped. Fed after the platform's own events,
// before the frame runs, in the window and headless alike.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace jw {
class Engine;
}

struct ScriptedTap {
  long long frame = 0;
  std::string name;
};

// The largest FRAME a tap takes (far beyond any run, and safe to add to).
constexpr long long kLastTapFrame = 999999999999LL;

// "120:PlayButton"; false, with the one message for every bad value, for anything else.
bool ParseTap(const std::string& text, ScriptedTap& out, std::string& error);

class TapScript {
 public:
  explicit TapScript(const std::vector<ScriptedTap>& taps);
  // Pushes this frame's presses and releases.
  void Feed(jw::Engine& engine, long long frame);

 private:
  struct Tap {
    ScriptedTap script;
    bool pressed = false;
    jw::Vector2 at{};
  };
  std::vector<Tap> taps;
};
