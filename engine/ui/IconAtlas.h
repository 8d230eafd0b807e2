// The interface's built-in pictures: a game's icon set (named paints, no image files) drawn
// into one RGBA8 atlas of 128-pixel cells, anti-aliased by 4 x 4 supersampling at edges. Named
// sprites resolve to its cells (UiRenderer). CPU only (testable).
// Drawing takes tens of milliseconds, so the cells are drawn side by side on worker threads,
// and the app starts the process's atlas (Prepare) before it opens the window, which takes
// longer still; the renderer then only waits for what is left (Shared). The web page has one
// thread and no window to wait for: its atlas is drawn at build time by the same code and
// shipped as a file (SetKeptFile), read instead of drawn.
// The drawing works on its own copy of the set, so the process may exit while it runs (the
// worker is waited for); paints must use no object a static destructor frees.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/IconShapes.h"

namespace jw {

struct IconRegion {
  int x = 0, y = 0, size = 0;  // pixels in the atlas, y down from the first row
};

// One picture: its name (lower case) and its paint, the straight-alpha colour at a point of the
// icon's square (-1..1 on both axes, y up; engine/ui/IconShapes.h). Called from several
// threads at once.
struct IconShape {
  std::string name;
  std::function<Color(icon::Point)> paint;
};

struct IconSet {
  // Bumped by the set's owner whenever a picture changes, so a file kept from older code is
  // ignored.
  uint32_t version = 1;
  std::vector<IconShape> shapes;
};

class IconAtlas {
 public:
  static constexpr int kCell = 128;
  static constexpr int kColumns = 8;

  explicit IconAtlas(const IconSet& set);

  // The process's icon set, which Prepare and Shared draw; set it before them (the game's
  // look does at start-up). Without one the atlas is empty and every icon name unknown.
  static void SetIcons(IconSet set);
  // The process's atlas is read from `file` when it holds one of this set's version and layout;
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
  // "ui/" prefix (e.g. "star", "Icon_Star").
  std::optional<IconRegion> Find(std::string_view name) const;
  const std::vector<std::string>& Names() const { return names; }

  int Width() const { return width; }
  int Height() const { return height; }
  const std::vector<uint8_t>& Pixels() const { return pixels; }  // RGBA8, row 0 first

  // The atlas as a file SetKeptFile reads (checksummed); false when it cannot be written.
  bool Write(const std::filesystem::path& file) const;
  // The atlas of `set` that `file` holds; none when it is missing, damaged, or of another
  // version or layout.
  static std::optional<IconAtlas> Read(const std::filesystem::path& file, const IconSet& set);

 private:
  IconAtlas(const IconSet& set, int width, int height, std::vector<uint8_t> pixels);

  uint32_t version;
  std::vector<std::string> names;
  int width;
  int height;
  std::vector<uint8_t> pixels;
};

}  // namespace jw
