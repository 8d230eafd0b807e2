/*
 * Clamps the fill amount, testing NaN first because both range comparisons would let it through.
 */
#include "engine/ui/Image.h"

#include <cmath>

namespace jw {

void Image::SetFillAmount(float v) {
  if (std::isnan(v)) v = 0.0f;
  fillAmount = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

}  // namespace jw
