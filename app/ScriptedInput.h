// Test and demo input from the command line: --tap FRAME:BUTTON presses a finger on the centre
// of the active button named BUTTON at that frame and lifts it there on the next, through the
// same pointer input a finger gives (so the interface's own hit testing decides what is
// tapped). Each tap is logged ("tap NAME at X,Y"); one whose button is not on the screen is
// reported once ("--tap: no button ...") and skipped. Fed after the platform's own events,
// before the frame runs, in the window and headless alike.
// --key FRAME:KEY[:FRAMES] holds a key down from that frame for FRAMES frames (1 unless given),
// as a player's finger on the keyboard would: down at FRAME, up at FRAME + FRAMES. Keys are
// named as SDL names them (W, Space, Escape, Up, Return, ...; any case). Holds of one key that
// overlap keep it down until the last ends.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Input.h"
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

struct ScriptedKey {
  long long frame = 0;
  jw::Key key = jw::Key::W;
  long long frames = 1;
};

// "120:W" or "120:W:300"; false, with the one message for every bad value, for anything else.
bool ParseKey(const std::string& text, ScriptedKey& out, std::string& error);

// The line --stats ends with: "player_position X Y Z", the main camera's world position in
// metres ("player_position none" in a scene without one).
std::string PlayerPositionLine();

class TapScript {
 public:
  explicit TapScript(const std::vector<ScriptedTap>& taps, const std::vector<ScriptedKey>& keys = {});
  // Pushes this frame's presses and releases, of fingers and keys.
  void Feed(jw::Engine& engine, long long frame);

 private:
  struct Tap {
    ScriptedTap script;
    bool pressed = false;
    jw::Vector2 at{};
  };
  std::vector<Tap> taps;
  std::vector<ScriptedKey> keys;
  // What the script holds down now, per key.
  std::vector<bool> held;
};
