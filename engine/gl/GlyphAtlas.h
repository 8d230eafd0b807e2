// Glyphs rasterised on demand into one 8-bit coverage atlas, cached by (font, code point, pixel
// size). CPU only, so text measuring and layout work without a GL context; the renderer uploads
// the atlas' changed rectangle each frame. When the atlas is full it is cleared and
// Generation() rises (glyphs are re-rasterised as they are asked for again).
// The font is DejaVu Sans and its bold face. Two rasterisers, one per build: FreeType with the
// font found through fontconfig on the desktop (GlyphAtlasFreeType.cpp), stb_truetype with the
// font files packed into the build's data on the web (GlyphAtlasStb.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/RectInt.h"

namespace jw {

enum class FontStyle { Regular = 0, Bold = 1 };

struct GlyphInfo {
  float advance = 0.0f;  // pixels to the next pen position
  int bearingX = 0;      // left edge from the pen
  int bearingY = 0;      // top edge above the baseline
  int width = 0;
  int height = 0;
  int atlasX = 0;
  int atlasY = 0;
  bool present = false;  // the font has this glyph
};

struct FontMetrics {
  float ascender = 0.0f;  // pixels above the baseline
  float descender = 0.0f; // pixels below (positive)
  float lineHeight = 0.0f;
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(int atlasSize = 1024);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Finds the font and loads it. False (with `error`) when the rasteriser or the font is
  // missing; text then measures as zero width and draws nothing.
  bool Load(std::string& error);
  bool Loaded() const { return loaded; }
  const std::string& FontFile() const { return fontFiles[0]; }

  // Pixel sizes are clamped to 4..256.
  const GlyphInfo& Glyph(uint32_t codepoint, int pixelSize, FontStyle style = FontStyle::Regular);
  // The advance alone, without rasterising (measuring text that is not drawn at this size).
  float Advance(uint32_t codepoint, int pixelSize, FontStyle style = FontStyle::Regular);
  float Kerning(uint32_t left, uint32_t right, int pixelSize, FontStyle style = FontStyle::Regular);
  FontMetrics Metrics(int pixelSize, FontStyle style = FontStyle::Regular);

  int Size() const { return size; }
  const std::vector<uint8_t>& Pixels() const { return pixels; }
  // Rectangle rasterised since the last take (the renderer's upload).
  RectInt TakeDirtyRect();
  uint64_t Generation() const { return generation; }
  size_t CachedGlyphs() const { return glyphs.size(); }

  // Path of the best match for a family name ("DejaVu Sans", "DejaVu Sans:bold"), or empty.
  static std::string FindFontFile(const std::string& pattern);

 private:
  // What a rasteriser hands back for one glyph: the metrics and a coverage bitmap that stays
  // valid until its next call.
  struct Raster {
    GlyphInfo info;
    const uint8_t* bitmap = nullptr;
    int pitch = 0;
  };
  struct Fonts;  // the rasteriser's own state, defined by its file
  bool Rasterize(int styleIndex, uint32_t codepoint, int pixelSize, Raster& out);
  float LoadAdvance(int styleIndex, uint32_t codepoint, int pixelSize);
  bool Place(int w, int h, int& x, int& y);
  void Reset();

  int size;
  std::vector<uint8_t> pixels;
  RectInt dirty{};
  uint64_t generation = 1;
  int shelfX = 1, shelfY = 1, shelfHeight = 0;
  Fonts* fonts = nullptr;
  bool loaded = false;
  std::string fontFiles[2];
  std::unordered_map<uint64_t, GlyphInfo> glyphs;
  std::unordered_map<uint64_t, float> advances;
};

}  // namespace jw
