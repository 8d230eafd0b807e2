// Test scripting for window runs: --click FRAME:NAME presses the active button of that name at
// its screen centre on that frame and releases it on the next, through the same pointer input
// a mouse gives (so the interface's own hit testing decides what is clicked). Each click is
// reported on stdout ("click NAME at X,Y" or "click NAME: not found").
#pragma once

#include <string>
#include <vector>

namespace jw {
class Engine;
}

class ClickScript {
 public:
  // False with `error` set when an entry is not FRAME:NAME.
  bool Parse(const std::vector<std::string>& entries, std::string& error);
  // After the platform delivered this frame's input, before the frame runs.
  void Inject(jw::Engine& engine, long long frame);
  bool Empty() const { return clicks.empty(); }

 private:
  struct Click {
    long long frame = 0;
    std::string name;
    bool pressed = false;
    float x = 0.0f, y = 0.0f;
  };
  std::vector<Click> clicks;
};
