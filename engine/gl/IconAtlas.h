// The interface's built-in pictures, drawn procedurally into one RGBA8 atlas when the renderer
// starts (no image files): coin, gem, lock, gear, back, water, rotate, crouch, eye, pause,
// star, hand, crosshair, circle. Coin, gem and star are coloured; the others are white so an
// Image's colour tints them. Anti-aliased by 4 x 4 supersampling. CPU only (testable).
// Drawing takes tens of milliseconds, so the cells are drawn side by side on worker threads,
// and the app starts the shared atlas (Prepare) before it opens the window, which takes
// longer still; the renderer then only waits for what is left (Shared).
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

  // Starts drawing the process's atlas on a worker thread (once; later calls do nothing).
  static void Prepare();
  // The process's atlas: waits for Prepare's drawing, or draws it now.
  static const IconAtlas& Shared();
  // The atlas and its mipmap levels down to 1 x 1, each half the size of the one before
  // (a 2 x 2 box filter per channel, rounded), for an upload without the driver's mipmap pass.
  std::vector<std::vector<uint8_t>> MipLevels() const;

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
