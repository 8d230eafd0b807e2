// The web rasteriser: stb_truetype on the DejaVu files packed into the build's data (the web
// toolchain has no FreeType). Advances are unhinted and metrics rounded the way FreeType rounds
// them, so layout matches the desktop.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/FileBytes.h"
#include "engine/gl/GlyphAtlas.h"

namespace jw {

// stbtt_fontinfo keeps a pointer into the font bytes, so `files` must live as long as `info` and
// must not be reassigned without a new stbtt_InitFont. `scratch` holds the last bitmap handed out
// by Rasterize().
struct GlyphAtlas::Fonts {
  std::vector<unsigned char> files[2];
  stbtt_fontinfo info[2]{};
  std::vector<uint8_t> scratch;

  // Makes the em `pixelSize` pixels high, as FT_Set_Pixel_Sizes does. With 2048 units per em at 16
  // px the factor is 1/128, so an advance of 1280 units is 10 px.
  float Scale(int style, int pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info[style], static_cast<float>(pixelSize)); }
};

namespace {

int ClampSize(int pixelSize) { return std::clamp(pixelSize, 4, 256); }

bool ReadWhole(const std::string& path, std::vector<unsigned char>& out) {
  const std::optional<std::string> bytes = ReadFileBytes(path);
  if (!bytes) return false;
  out.assign(bytes->begin(), bytes->end());
  // An empty file counts as a failure, so stb_truetype is not given an empty buffer.
  return !out.empty();
}

}  // namespace

GlyphAtlas::~GlyphAtlas() { delete fonts; }

std::string GlyphAtlas::FindFontFile(const std::string& pattern) {
  // Only the ":bold" part of the pattern matters here; the family name is not looked at.
  const std::string file = pattern.find(":bold") != std::string::npos ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  std::vector<std::filesystem::path> folders;
  if (const char* dir = std::getenv("JETWASH_FONT_DIR"); dir != nullptr && *dir != '\0') folders.emplace_back(dir);
  folders.emplace_back("/fonts");  // where the web build packs them
  folders.emplace_back("/usr/share/fonts/truetype/dejavu");
  std::error_code ec;
  for (const auto& folder : folders) {
    // The error_code form yields false for a missing folder instead of throwing, so the search
    // goes on to the next one.
    if (std::filesystem::is_regular_file(folder / file, ec)) return (folder / file).string();
  }
  return {};
}

bool GlyphAtlas::Load(std::string& error) {
  if (fonts == nullptr) fonts = new Fonts;
  const char* patterns[2] = {"DejaVu Sans", "DejaVu Sans:bold"};
  for (int i = 0; i < 2; ++i) {
    fontFiles[i] = FindFontFile(patterns[i]);
    const bool ok = !fontFiles[i].empty() && ReadWhole(fontFiles[i], fonts->files[i]) &&
                    stbtt_InitFont(&fonts->info[i], fonts->files[i].data(), stbtt_GetFontOffsetForIndex(fonts->files[i].data(), 0)) != 0;
    if (!ok) {
      if (i == 0) {
        error = "no usable DejaVu Sans font file (the build packs it from fonts-dejavu-core)";
        return false;
      }
      // No bold face: draw bold with the regular one.
      fontFiles[1] = fontFiles[0];
      // Bold gets its own copy of the bytes and its own init, replacing whatever a failed bold
      // file left in `files[1]`.
      fonts->files[1] = fonts->files[0];
      stbtt_InitFont(&fonts->info[1], fonts->files[1].data(), stbtt_GetFontOffsetForIndex(fonts->files[1].data(), 0));
    }
  }
  loaded = true;
  return true;
}

bool GlyphAtlas::Rasterize(int s, uint32_t codepoint, int pixelSize, Raster& out) {
  const stbtt_fontinfo& font = fonts->info[s];
  const float scale = fonts->Scale(s, pixelSize);
  const int cp = static_cast<int>(codepoint);
  const int index = stbtt_FindGlyphIndex(&font, cp);
  int advance = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&font, index, &advance, &lsb);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The box has y growing downwards from the baseline: y0 = -11 and y1 = 2 give a bearingY of 11
  // and a height of 13.
  stbtt_GetGlyphBitmapBox(&font, index, scale, scale, &x0, &y0, &x1, &y1);
  out.info.present = index != 0;
  out.info.advance = static_cast<float>(advance) * scale;
  out.info.bearingX = x0;
  out.info.bearingY = -y0;
  out.info.width = std::max(0, x1 - x0);
  out.info.height = std::max(0, y1 - y0);
  // A glyph without ink, such as a space, leaves `scratch` empty; Glyph() then sees a zero size
  // and does not read the bitmap pointer.
  fonts->scratch.assign(static_cast<size_t>(out.info.width) * static_cast<size_t>(out.info.height), 0);
  if (!fonts->scratch.empty()) {
    stbtt_MakeGlyphBitmap(&font, fonts->scratch.data(), out.info.width, out.info.height, out.info.width, scale, scale, index);
  }
  out.bitmap = fonts->scratch.data();
  out.pitch = out.info.width;
  return true;
}

float GlyphAtlas::LoadAdvance(int s, uint32_t codepoint, int pixelSize) {
  int advance = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&fonts->info[s], static_cast<int>(codepoint), &advance, &lsb);
  return static_cast<float>(advance) * fonts->Scale(s, pixelSize);
}

float GlyphAtlas::Kerning(uint32_t left, uint32_t right, int pixelSize, FontStyle style) {
  if (!loaded) return 0.0f;
  const int s = static_cast<int>(style);
  pixelSize = ClampSize(pixelSize);
  // The kern value is in font units, so it is scaled like an advance: -128 units at a scale of
  // 1/128 is -1 px.
  const int k = stbtt_GetCodepointKernAdvance(&fonts->info[s], static_cast<int>(left), static_cast<int>(right));
  return static_cast<float>(k) * fonts->Scale(s, pixelSize);
}

FontMetrics GlyphAtlas::Metrics(int pixelSize, FontStyle style) {
  if (!loaded) return {};
  const int s = static_cast<int>(style);
  pixelSize = ClampSize(pixelSize);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&fonts->info[s], &ascent, &descent, &lineGap);
  const float scale = fonts->Scale(s, pixelSize);
  // Descent is negative, so floor followed by minus rounds away from the baseline. At a scale of
  // 1/128, ascent 1901, descent -483 and no gap give 15, 4 and 19.
  return {std::ceil(static_cast<float>(ascent) * scale), -std::floor(static_cast<float>(descent) * scale),
          std::round(static_cast<float>(ascent - descent + lineGap) * scale)};
}

}  // namespace jw
