// The interface's built-in pictures, drawn procedurally into one RGBA8 atlas when the renderer
// starts (no image files): coin, gem, lock, gear, back, water, rotate, crouch, eye, pause,
// star, hand, crosshair, circle. Coin, gem and star are coloured; the others are white so an
// Image's colour tints them. Anti-aliased by 4 x 4 supersampling. CPU only (testable).
// Drawing takes tens of milliseconds, so the cells are drawn side by side on worker threads,
// and the app starts the shared atlas (Prepare) before it opens the window, which takes
// longer still; the renderer then only waits for what is left (Shared). The web page has one
// thread and no window to wait for: its atlas is drawn at build time by the same code and
// shipped as a file (SetKeptFile), read instead of drawn.
#pragma once

#include <cstdint>
#include <filesystem>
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

  // Bumped whenever a picture changes, so a file kept from older code is ignored.
  static constexpr uint32_t kVersion = 1;

  IconAtlas();

  // The process's atlas is read from `file` when it holds one of this version and layout;
  // a missing, damaged or other file is ignored and the atlas drawn. Set before Prepare.
  static void SetKeptFile(std::filesystem::path file);
  // Starts drawing (or reading) the process's atlas on a worker thread (once; later calls do nothing).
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

  // The atlas as a file SetKeptFile reads (checksummed); false when it cannot be written.
  bool Write(const std::filesystem::path& file) const;
  // The atlas `file` holds; none when it is missing, damaged, or of another version or layout.
  static std::optional<IconAtlas> Read(const std::filesystem::path& file);

 private:
  IconAtlas(int width, int height, std::vector<uint8_t> pixels);

  int width;
  int height;
  std::vector<uint8_t> pixels;
};

}  // namespace jw
