/*
 * Packs glyph bitmaps into one square of coverage bytes, shelf by shelf, and remembers where each
 * went. Glyph() answers from its cache or asks the rasteriser, finds room with Place(), copies the
 * bitmap and grows the rectangle that TakeDirtyRect() hands over. When no room is left, Reset()
 * drops the cached glyphs, so positions and references handed out earlier are void once the
 * generation rises.
 */
#include "engine/gl/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace jw {
namespace {

// Bit 0 is the style and bits 1 to 9 the size, which callers clamp to 256 first: 'A' (65) at 16 px
// bold gives (65 << 16) | 33.
uint64_t Key(uint32_t codepoint, int pixelSize, int style) {
  return (static_cast<uint64_t>(codepoint) << 16) | (static_cast<uint64_t>(pixelSize) << 1) | static_cast<uint64_t>(style);
}

int ClampSize(int pixelSize) { return std::clamp(pixelSize, 4, 256); }

}  // namespace

GlyphAtlas::GlyphAtlas(int atlasSize) : size(std::max(64, atlasSize)), pixels(static_cast<size_t>(size) * size, 0) {}

void GlyphAtlas::Reset() {
  std::fill(pixels.begin(), pixels.end(), 0);
  glyphs.clear();
  shelfX = shelfY = 1;
  shelfHeight = 0;
  dirty = {0, 0, size, size};
  ++generation;
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  if (w + 2 > size || h + 2 > size) return false;
  // One pixel stays free beside each glyph: at size 1024 with shelfX 1000, a width of 30 would
  // need 1031 and opens a new shelf.
  if (shelfX + w + 1 > size) {
    shelfX = 1;
    shelfY += shelfHeight + 1;
    shelfHeight = 0;
  }
  if (shelfY + h + 1 > size) return false;
  x = shelfX;
  y = shelfY;
  shelfX += w + 1;
  shelfHeight = std::max(shelfHeight, h);
  return true;
}

const GlyphInfo& GlyphAtlas::Glyph(uint32_t codepoint, int pixelSize, FontStyle style) {
  pixelSize = ClampSize(pixelSize);
  const int s = static_cast<int>(style);
  const uint64_t key = Key(codepoint, pixelSize, s);
  if (const auto it = glyphs.find(key); it != glyphs.end()) return it->second;
  Raster raster;
  if (loaded && Rasterize(s, codepoint, pixelSize, raster)) {
    GlyphInfo& info = raster.info;
    if (info.width > 0 && info.height > 0) {
      int x = 0, y = 0;
      if (!Place(info.width, info.height, x, y)) {
        Reset();
        // On an empty atlas this fails only for a glyph too big for it, which is then cached
        // without a size but with its advance.
        if (!Place(info.width, info.height, x, y)) info.width = info.height = 0;
      }
      if (info.width > 0) {
        info.atlasX = x;
        info.atlasY = y;
        for (int row = 0; row < info.height; ++row) {
          std::memcpy(&pixels[static_cast<size_t>(y + row) * size + x], raster.bitmap + row * raster.pitch,
                      static_cast<size_t>(info.width));
        }
        dirty = RectInt::Union(dirty, {x, y, info.width, info.height});
      }
    }
  }
  return glyphs.emplace(key, raster.info).first->second;
}

float GlyphAtlas::Advance(uint32_t codepoint, int pixelSize, FontStyle style) {
  pixelSize = ClampSize(pixelSize);
  const int s = static_cast<int>(style);
  const uint64_t key = Key(codepoint, pixelSize, s);
  if (const auto it = glyphs.find(key); it != glyphs.end()) return it->second.advance;
  if (const auto it = advances.find(key); it != advances.end()) return it->second;
  const float advance = loaded ? LoadAdvance(s, codepoint, pixelSize) : 0.0f;
  advances.emplace(key, advance);
  return advance;
}

RectInt GlyphAtlas::TakeDirtyRect() {
  const RectInt r = dirty;
  dirty = {};
  return r;
}

}  // namespace jw
