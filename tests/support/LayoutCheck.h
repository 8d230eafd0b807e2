// A headless check of the interface as last laid out, from the rectangles alone: on every
// shown canvas, no two reachable interactive controls overlap, every control and every drawn
// text lies inside the safe area, and every text fits its box.
//
// "Reachable": a raycast-target graphic that covers the whole safe area (a modal's dimmed
// background, a full-screen look pad) hides from the check what was drawn before it, and is
// itself exempt (it is meant to cover everything). Parent and child controls may nest.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Rect.h"

namespace jw::test {

// The screen shapes the game must lay out at: 16:9, 19.5:9, 4:3 and 21:9 on a 1080-pixel short
// side, landscape and portrait, each with and without a notch-sized safe area.
struct ScreenShape {
  std::string name;
  int width = 0;
  int height = 0;
  Rect safeArea;  // pixels, origin lower left
};
std::vector<ScreenShape> EveryScreenShape();

// One line per problem, naming the objects by their path; empty when the layout is sound.
std::vector<std::string> CheckLayout(const Rect& safeArea);

}  // namespace jw::test
