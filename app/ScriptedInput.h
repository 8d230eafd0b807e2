// Test and demo input from the command line: --tap FRAME:NAME presses the pointer on the
// centre of the active button named NAME at that frame and releases it on the next, as a
// finger would. Fed after the platform's own events, before the frame runs.
#pragma once

#include <string>
#include <vector>

namespace jw {
class Engine;
}

struct ScriptedTap {
  long long frame = 0;
  std::string name;
};

// "120:PlayButton"; false (with a message) for anything else.
bool ParseTap(const std::string& text, ScriptedTap& out, std::string& error);

// Pushes this frame's pointer events for the taps; a tap whose button is not on screen is
// reported once and skipped.
void FeedScriptedTaps(jw::Engine& engine, const std::vector<ScriptedTap>& taps, long long frame);
