// RGBA with 8-bit channels: the format textures are sampled in. A channel value b stands for
// b / 255; from a float colour each channel is clamped to 0..1 and rounded to nearest (NaN to 0),
// so Color32 -> Color -> Color32 gives the same bytes back.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/math/Color.h"

namespace jw {

struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color32&) const = default;

  static uint8_t Channel(float v) {
    v = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;  // NaN goes to 0
    return static_cast<uint8_t>(std::nearbyint(v * 255.0f));
  }
  static Color32 From(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
  constexpr Color ToColor() const { return Color::FromRGBA8(r, g, b, a); }

  // The four bytes as one word, in memory order (for fills and whole-pixel compares).
  uint32_t Bits() const {
    uint32_t v;
    std::memcpy(&v, this, sizeof v);
    return v;
  }
};
static_assert(sizeof(Color32) == 4);

}  // namespace jw
