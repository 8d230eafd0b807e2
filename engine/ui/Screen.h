// The screen as the interface sees it: its size in pixels (from the frame's Input, written by
// the backend) and the safe area, the part not covered by notches or rounded corners. The safe
// area is the whole screen unless a test or the --safe-area option sets one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/Rect.h"

namespace jw {

struct Screen {
  static int Width();
  static int Height();
  static Rect SafeArea();
  // Pixels, origin lower left. The override stays until cleared.
  static void SetSafeArea(Rect area);
  static void ClearSafeArea();
  // The --safe-area option: "x,y,width,height" in pixels, origin lower left. False with a
  // one-line `error` for anything else (missing parts, not numbers, negative or empty size).
  static bool ParseSafeArea(std::string_view text, Rect& out, std::string& error);
};

}  // namespace jw
