// Lays out interface text with the glyph atlas: the runs of engine/ui's rich-text parser
// (coloured text, inline sprites one font size wide, line breaks), word wrap inside a width,
// horizontal and vertical alignment, kerning. Advances are FreeType's unhinted ones, so a
// width measured at one size scales exactly to another (layout and drawing agree).
// Positions come out in pixels, y up, relative to the bottom-left corner of the rectangle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gl/GlyphAtlas.h"
#include "engine/math/Color.h"
#include "engine/ui/RichText.h"

namespace jw {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
  float fontSize = 36.0f;  // canvas units
  FontStyle style = FontStyle::Regular;
  Color color = Color::White();
  TextHAlign hAlign = TextHAlign::Left;
  TextVAlign vAlign = TextVAlign::Top;
  bool wrap = true;
  float lineSpacing = 1.0f;
};

// One parsed element: a character or an inline sprite, with its colour.
struct RichItem {
  uint32_t codepoint = 0;
  std::string sprite;  // non-empty for <sprite name="...">
  Color color;
};

struct LaidQuad {
  float x = 0, y = 0, w = 0, h = 0;  // pixels, y up, from the rectangle's bottom-left
  int atlasX = 0, atlasY = 0, atlasW = 0, atlasH = 0;
  Color color;
  std::string sprite;                // non-empty: draw this picture instead of a glyph
};

struct TextLayoutResult {
  std::vector<LaidQuad> quads;
  float width = 0.0f;   // widest line, pixels
  float height = 0.0f;  // all lines, pixels
  int lines = 0;
};

class TextLayout {
 public:
  static std::vector<RichItem> Items(const std::vector<TextRun>& runs, Color baseColor);
  // `pixelScale`: pixels per canvas unit. rectWidth/rectHeight in pixels.
  static TextLayoutResult Layout(GlyphAtlas& atlas, const std::vector<TextRun>& runs, const TextStyle& style,
                                 float rectWidth, float rectHeight, float pixelScale = 1.0f);
  // Parses the rich-text tags first.
  static TextLayoutResult Layout(GlyphAtlas& atlas, const std::string& text, const TextStyle& style, float rectWidth,
                                 float rectHeight, float pixelScale = 1.0f);
  // Width in canvas units of one unwrapped line (the widest line when the text has breaks).
  static float MeasureWidth(GlyphAtlas& atlas, const std::string& text, float fontSize, FontStyle style = FontStyle::Regular);
  // Decodes one UTF-8 sequence at `i` (advancing it); malformed bytes read as U+FFFD.
  static uint32_t DecodeUtf8(const std::string& s, size_t& i);
};

}  // namespace jw
