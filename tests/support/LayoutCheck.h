// A headless check of the interface as last laid out, from the rectangles alone: on every
// shown canvas, no two reachable interactive controls overlap, every control and every drawn
// text lies inside the safe area, and every text fits its box.
//
// "Reachable": a raycast-target graphic that covers the whole safe area (a modal's dimmed
// background, a full-screen look pad) hides from the check what was drawn before it, and is
// itself exempt (it is meant to cover everything). Parent and child controls may nest.
// Texts are measured by the installed measurer: install the real font's to check what is drawn.
// No text's ink runs over another text, an icon (an image that takes no pointers) or the edge
// of an image laid before it; no two icons partly overlap.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace jw::test {

// The screen shapes the game must lay out at: 16:9, 19.5:9, 4:3 and 21:9 on a 1080-pixel short
// side, landscape and portrait, each with and without a notch-sized safe area.
struct ScreenShape {
  std::string name;
  int width = 0;
  int height = 0;
  Rect safeArea;         // pixels, origin lower left
  float cssPixel = 0.0f;  // pixels per CSS pixel on a phone shape, else 0
};
std::vector<ScreenShape> EveryScreenShape();
// A 390 x 844 phone at three pixels per CSS pixel, both ways up, with its notch and home bar:
// the shapes where controls and texts must be big enough for a finger and an eye.
std::vector<ScreenShape> PhoneScreenShapes();

// One line per problem, naming the objects by their path; empty when the layout is sound.
// With `cssPixel` set (a phone), also: every reachable control is at least 44 CSS px on its
// short side and no text draws under 12 CSS px.
std::vector<std::string> CheckLayout(const Rect& safeArea, float cssPixel = 0.0f);

// The reachable interactive controls as last laid out (what CheckLayout checks), each by its
// path and its rectangle in screen pixels.
struct LaidOutControl {
  std::string path;
  Rect rect;
};
std::vector<LaidOutControl> ReachableControls(const Rect& safeArea);

// Whether a screen triangle and a rectangle share more than `slack` pixels across (separating
// axes: the rectangle's two and the triangle's three edge normals).
bool TriangleOverlapsRect(Vector2 a, Vector2 b, Vector2 c, const Rect& rect, float slack = 0.0f);

}  // namespace jw::test
