// The two ways a mask is cleaned, on a mask's pixels and its cleaned-already flags (one byte
// per pixel, 0 dirty, 1 cleaned): a footprint rectangle, and the rest of the mask at once.
// A pixel turns opaque black and its flag 1 the first time it is cleaned, never again. The
// level's parts clean their counted masks with these, and the replay its fresh copies, so a
// replayed record gives exactly the pixels the play gave.
#pragma once

#include <cstdint>
#include <span>

#include "engine/math/Color32.h"
#include "engine/math/RectInt.h"

namespace jetwash {

struct MaskPixels {
  std::span<jw::Color32> pixels;
  std::span<uint8_t> flags;
  int width = 0;
  int height = 0;
};

// `columns` x `rows` pixels from (x0, y0), clipped to the mask. Returns the pixels cleaned now;
// `written` becomes the bounds of what was written (empty when nothing).
long long CleanFootprintPixels(const MaskPixels& mask, int x0, int y0, int columns, int rows, jw::RectInt& written);
// Every pixel not cleaned yet; true when any was.
bool CleanRemainingPixels(const MaskPixels& mask);

}  // namespace jetwash
