// The desktop rasteriser: FreeType, with the font found through fontconfig.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "engine/gl/GlyphAtlas.h"

namespace jw {

// Owns the FreeType library and one face per FontStyle, index 0 regular and 1 bold. A face works
// at one pixel size at a time, so the methods that measure or draw go through SetSize() first.
struct GlyphAtlas::Fonts {
  FT_Library library = nullptr;
  FT_Face faces[2] = {nullptr, nullptr};
  int currentSize[2] = {0, 0};

  bool SetSize(int style, int pixelSize) {
    if (faces[style] == nullptr) return false;
    // The size is set only when it changes. The initial 0 never equals a clamped size (4 or more),
    // so the first call for a face does reach FreeType.
    if (currentSize[style] != pixelSize) {
      if (FT_Set_Pixel_Sizes(faces[style], 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
      currentSize[style] = pixelSize;
    }
    return true;
  }
};

namespace {
int ClampSize(int pixelSize) { return std::clamp(pixelSize, 4, 256); }
}  // namespace

GlyphAtlas::~GlyphAtlas() {
  if (fonts == nullptr) return;
  // Faces go before the library, because FT_Done_FreeType also frees faces that are still open and
  // a later FT_Done_Face would touch freed memory.
  for (FT_Face& f : fonts->faces) {
    if (f != nullptr) FT_Done_Face(f);
    f = nullptr;
  }
  if (fonts->library != nullptr) FT_Done_FreeType(fonts->library);
  delete fonts;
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
      // The string belongs to `match`, so it is copied into `path` before the pattern is
      // destroyed.
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) path = reinterpret_cast<char*>(file);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
  }
  FcConfigDestroy(config);
  return path;
}

bool GlyphAtlas::Load(std::string& error) {
  if (fonts == nullptr) fonts = new Fonts;
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    error = "FreeType could not start";
    return false;
  }
  fonts->library = lib;
  const char* patterns[2] = {"DejaVu Sans", "DejaVu Sans:bold"};
  for (int i = 0; i < 2; ++i) {
    fontFiles[i] = FindFontFile(patterns[i]);
    FT_Face face = nullptr;
    // Without a regular face the load ends with `loaded` still false, which keeps Glyph(),
    // Advance(), Kerning() and Metrics() away from the faces; the destructor frees what was
    // opened.
    if (fontFiles[i].empty() || FT_New_Face(lib, fontFiles[i].c_str(), 0, &face) != 0) {
      if (i == 0) {
        error = "no DejaVu Sans font found through fontconfig (install fonts-dejavu-core)";
        return false;
      }
      // No bold face: draw bold with the regular one.
      fontFiles[1] = fontFiles[0];
      FT_New_Face(lib, fontFiles[0].c_str(), 0, &face);
    }
    fonts->faces[i] = face;
  }
  loaded = true;
  return true;
}

bool GlyphAtlas::Rasterize(int s, uint32_t codepoint, int pixelSize, Raster& out) {
  if (!fonts->SetSize(s, pixelSize)) return false;
  FT_Face face = fonts->faces[s];
  // Index 0 is the font's missing-glyph shape: it is still drawn, with `present` false.
  const FT_UInt index = FT_Get_Char_Index(face, codepoint);
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return false;
  const FT_GlyphSlot g = face->glyph;
  out.info.present = index != 0;
  out.info.advance = static_cast<float>(g->linearHoriAdvance) / 65536.0f;  // unhinted: scales linearly
  out.info.bearingX = g->bitmap_left;
  out.info.bearingY = g->bitmap_top;
  out.info.width = static_cast<int>(g->bitmap.width);
  out.info.height = static_cast<int>(g->bitmap.rows);
  // The buffer belongs to the face's glyph slot, and the next FT_Load_Glyph on that face,
  // LoadAdvance() included, overwrites it. Glyph() therefore copies it at once.
  out.bitmap = g->bitmap.buffer;
  out.pitch = g->bitmap.pitch;
  return true;
}

float GlyphAtlas::LoadAdvance(int s, uint32_t codepoint, int pixelSize) {
  if (!fonts->SetSize(s, pixelSize)) return 0.0f;
  FT_Face face = fonts->faces[s];
  if (FT_Load_Glyph(face, FT_Get_Char_Index(face, codepoint), FT_LOAD_TARGET_LIGHT) != 0) return 0.0f;
  // The same 16.16 fixed-point value that Rasterize() reads, so measured and drawn widths agree:
  // 786432 / 65536 = 12 pixels.
  return static_cast<float>(face->glyph->linearHoriAdvance) / 65536.0f;
}

float GlyphAtlas::Kerning(uint32_t left, uint32_t right, int pixelSize, FontStyle style) {
  const int s = static_cast<int>(style);
  pixelSize = ClampSize(pixelSize);
  if (!loaded || !fonts->SetSize(s, pixelSize) || !FT_HAS_KERNING(fonts->faces[s])) return 0.0f;
  FT_Face face = fonts->faces[s];
  FT_Vector k{};
  FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_UNFITTED, &k);
  // Kerning comes in 1/64 pixel and is not rounded to whole pixels under FT_KERNING_UNFITTED: -96
  // becomes -1.5.
  return static_cast<float>(k.x) / 64.0f;
}

FontMetrics GlyphAtlas::Metrics(int pixelSize, FontStyle style) {
  const int s = static_cast<int>(style);
  pixelSize = ClampSize(pixelSize);
  if (!loaded || !fonts->SetSize(s, pixelSize)) return {};
  const FT_Size_Metrics& m = fonts->faces[s]->size->metrics;
  // FreeType's descender is negative below the baseline while FontMetrics holds it as positive:
  // -320 in 1/64 pixel gives 5.
  return {static_cast<float>(m.ascender) / 64.0f, static_cast<float>(-m.descender) / 64.0f,
          static_cast<float>(m.height) / 64.0f};
}

}  // namespace jw
