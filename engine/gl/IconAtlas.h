// The interface's built-in pictures, drawn procedurally into one RGBA8 atlas when the renderer
// starts (no image files): coin, gem, lock, gear, back, water, rotate, crouch, eye, pause,
// star, hand, crosshair, circle. Coin, gem and star are coloured; the others are white so an
// Image's colour tints them. Anti-aliased by 4 x 4 supersampling. CPU only (testable).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jw {

struct IconRegion {
  int x = 0, y = 0, size = 0;  // pixels in the atlas, y down from the first row
};

class IconAtlas {
 public:
  static constexpr int kCell = 128;
  static constexpr int kColumns = 8;

  IconAtlas();

  // The icon's cell. Names match case-insensitively, with or without an "icon_", "icon/" or
  // "ui/" prefix (e.g. "coin", "Icon_Coin").
  std::optional<IconRegion> Find(std::string_view name) const;
  static const std::vector<std::string>& Names();

  int Width() const { return width; }
  int Height() const { return height; }
  const std::vector<uint8_t>& Pixels() const { return pixels; }  // RGBA8, row 0 first

 private:
  int width;
  int height;
  std::vector<uint8_t> pixels;
};

}  // namespace jw
