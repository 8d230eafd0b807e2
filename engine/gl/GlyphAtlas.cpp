#include "engine/gl/GlyphAtlas.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

namespace jw {
namespace {

FT_Face Face(void* f) { return static_cast<FT_Face>(f); }

uint64_t Key(uint32_t codepoint, int pixelSize, int style) {
  return (static_cast<uint64_t>(codepoint) << 16) | (static_cast<uint64_t>(pixelSize) << 1) | static_cast<uint64_t>(style);
}

int ClampSize(int pixelSize) { return std::clamp(pixelSize, 4, 256); }

}  // namespace

GlyphAtlas::GlyphAtlas(int atlasSize) : size(std::max(64, atlasSize)), pixels(static_cast<size_t>(size) * size, 0) {}

GlyphAtlas::~GlyphAtlas() {
  for (void*& f : faces) {
    if (f != nullptr) FT_Done_Face(Face(f));
    f = nullptr;
  }
  if (library != nullptr) FT_Done_FreeType(static_cast<FT_Library>(library));
}

std::string GlyphAtlas::FindFontFile(const std::string& pattern) {
  // A private configuration, destroyed after the match, so nothing of fontconfig outlives it.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return {};
  std::string path;
  if (FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()))) {
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pat, &result)) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) path = reinterpret_cast<char*>(file);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
  }
  FcConfigDestroy(config);
  return path;
}

bool GlyphAtlas::Load(std::string& error) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    error = "FreeType could not start";
    return false;
  }
  library = lib;
  const char* patterns[2] = {"DejaVu Sans", "DejaVu Sans:bold"};
  for (int i = 0; i < 2; ++i) {
    fontFiles[i] = FindFontFile(patterns[i]);
    FT_Face face = nullptr;
    if (fontFiles[i].empty() || FT_New_Face(lib, fontFiles[i].c_str(), 0, &face) != 0) {
      if (i == 0) {
        error = "no DejaVu Sans font found through fontconfig (install fonts-dejavu-core)";
        return false;
      }
      // No bold face: draw bold with the regular one.
      fontFiles[1] = fontFiles[0];
      FT_New_Face(lib, fontFiles[0].c_str(), 0, &face);
    }
    faces[i] = face;
  }
  return true;
}

bool GlyphAtlas::SetSize(int styleIndex, int pixelSize) {
  if (faces[styleIndex] == nullptr) return false;
  if (currentSize[styleIndex] != pixelSize) {
    if (FT_Set_Pixel_Sizes(Face(faces[styleIndex]), 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    currentSize[styleIndex] = pixelSize;
  }
  return true;
}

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
  GlyphInfo info;
  if (SetSize(s, pixelSize)) {
    FT_Face face = Face(faces[s]);
    const FT_UInt index = FT_Get_Char_Index(face, codepoint);
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
      const FT_GlyphSlot g = face->glyph;
      info.present = index != 0;
      info.advance = static_cast<float>(g->linearHoriAdvance) / 65536.0f;  // unhinted: scales linearly
      info.bearingX = g->bitmap_left;
      info.bearingY = g->bitmap_top;
      info.width = static_cast<int>(g->bitmap.width);
      info.height = static_cast<int>(g->bitmap.rows);
      if (info.width > 0 && info.height > 0) {
        int x = 0, y = 0;
        if (!Place(info.width, info.height, x, y)) {
          Reset();
          if (!Place(info.width, info.height, x, y)) info.width = info.height = 0;
        }
        if (info.width > 0) {
          info.atlasX = x;
          info.atlasY = y;
          for (int row = 0; row < info.height; ++row) {
            std::memcpy(&pixels[static_cast<size_t>(y + row) * size + x], g->bitmap.buffer + row * g->bitmap.pitch,
                        static_cast<size_t>(info.width));
          }
          dirty = RectInt::Union(dirty, {x, y, info.width, info.height});
        }
      }
    }
  }
  return glyphs.emplace(key, info).first->second;
}

float GlyphAtlas::Advance(uint32_t codepoint, int pixelSize, FontStyle style) {
  pixelSize = ClampSize(pixelSize);
  const int s = static_cast<int>(style);
  const uint64_t key = Key(codepoint, pixelSize, s);
  if (const auto it = glyphs.find(key); it != glyphs.end()) return it->second.advance;
  if (const auto it = advances.find(key); it != advances.end()) return it->second;
  float advance = 0.0f;
  if (SetSize(s, pixelSize)) {
    FT_Face face = Face(faces[s]);
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, codepoint), FT_LOAD_TARGET_LIGHT) == 0) {
      advance = static_cast<float>(face->glyph->linearHoriAdvance) / 65536.0f;
    }
  }
  advances.emplace(key, advance);
  return advance;
}

float GlyphAtlas::Kerning(uint32_t left, uint32_t right, int pixelSize, FontStyle style) {
  const int s = static_cast<int>(style);
  pixelSize = ClampSize(pixelSize);
  if (!SetSize(s, pixelSize) || !FT_HAS_KERNING(Face(faces[s]))) return 0.0f;
  FT_Face face = Face(faces[s]);
  FT_Vector k{};
  FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_UNFITTED, &k);
  return static_cast<float>(k.x) / 64.0f;
}

FontMetrics GlyphAtlas::Metrics(int pixelSize, FontStyle style) {
  const int s = static_cast<int>(style);
  pixelSize = ClampSize(pixelSize);
  if (!SetSize(s, pixelSize)) return {};
  const FT_Size_Metrics& m = Face(faces[s])->size->metrics;
  return {static_cast<float>(m.ascender) / 64.0f, static_cast<float>(-m.descender) / 64.0f,
          static_cast<float>(m.height) / 64.0f};
}

RectInt GlyphAtlas::TakeDirtyRect() {
  const RectInt r = dirty;
  dirty = {};
  return r;
}

}  // namespace jw
