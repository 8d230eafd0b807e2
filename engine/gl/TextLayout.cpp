/*
 * Turns rich-text runs into positioned quads. Items flattens the runs to one entry per character,
 * sprite or line break; Layout then moves a pen along them to break lines, trims trailing spaces,
 * and only afterwards places quads, because alignment needs the final widths and line count. Glyph
 * metrics come from the atlas at a whole pixel size. MeasureWidth runs the same path with wrapping
 * off and keeps just the width.
 */
#include "engine/gl/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace jw {
// Needs i < s.size(). Every path advances i by at least one byte, so a caller's loop ends even on
// malformed input. The bytes E2 82 AC build up as 0x02, 0x82, 0x20AC.
uint32_t TextLayout::DecodeUtf8(const std::string& s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  int extra = 0;
  uint32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // The string ends inside the sequence: the remainder is swallowed as a single U+FFFD.
  if (i + static_cast<size_t>(extra) >= s.size()) {
    i = s.size();
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) {
      // Stop on the offending byte, not past it, as it may start a valid character.
      i += static_cast<size_t>(k);
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

std::vector<RichItem> TextLayout::Items(const std::vector<TextRun>& runs, Color baseColor) {
  std::vector<RichItem> items;
  for (const TextRun& run : runs) {
    // A run's own colour still fades with the label: run alpha 0.5 under base alpha 0.5 gives
    // 0.25.
    const Color c = run.hasColor ? Color{run.color.r, run.color.g, run.color.b, run.color.a * baseColor.a} : baseColor;
    switch (run.kind) {
      case TextRun::Kind::LineBreak:
        items.push_back({'\n', {}, c});
        break;
      case TextRun::Kind::Sprite:
        items.push_back({0, run.spriteName, c});
        break;
      case TextRun::Kind::Text:
        for (size_t i = 0; i < run.text.size();) {
          const uint32_t cp = DecodeUtf8(run.text, i);
          if (cp != '\r') items.push_back({cp, {}, c});
        }
        break;
    }
  }
  return items;
}

TextLayoutResult TextLayout::Layout(GlyphAtlas& atlas, const std::string& text, const TextStyle& style, float rectWidth,
                                    float rectHeight, float pixelScale) {
  return Layout(atlas, ParseRichText(text), style, rectWidth, rectHeight, pixelScale);
}

TextLayoutResult TextLayout::Layout(GlyphAtlas& atlas, const std::vector<TextRun>& runs, const TextStyle& style,
                                    float rectWidth, float rectHeight, float pixelScale) {
  TextLayoutResult result;
  // Glyphs are requested at whole pixel sizes, never below 1: size 36 at scale 0.4 is 14.4, so 14.
  const int px = std::max(1, static_cast<int>(std::lround(style.fontSize * pixelScale)));
  const FontMetrics metrics = atlas.Metrics(px, style.style);
  const float lineHeight = (metrics.lineHeight > 0 ? metrics.lineHeight : static_cast<float>(px) * 1.17f) * style.lineSpacing;
  const std::vector<RichItem> items = Items(runs, style.color);

  // Advance of each item, then break into lines.
  struct Placed {
    size_t item;
    float x;
  };
  std::vector<std::vector<Placed>> lines(1);
  std::vector<float> lineWidths(1, 0.0f);
  float pen = 0.0f;
  size_t lastSpace = static_cast<size_t>(-1);  // index into the current line
  uint32_t previous = 0;
  const auto advanceOf = [&](const RichItem& it) {
    if (!it.sprite.empty()) return static_cast<float>(px);
    return atlas.Glyph(it.codepoint, px, style.style).advance;
  };
  for (size_t k = 0; k < items.size(); ++k) {
    const RichItem& it = items[k];
    if (it.sprite.empty() && it.codepoint == '\n') {
      lineWidths.back() = pen;
      lines.emplace_back();
      lineWidths.push_back(0.0f);
      pen = 0.0f;
      lastSpace = static_cast<size_t>(-1);
      previous = 0;
      continue;
    }
    // previous is 0 after a line break or a sprite, so no kerning is applied across either.
    if (it.sprite.empty() && previous != 0) pen += atlas.Kerning(previous, it.codepoint, px, style.style);
    const float adv = advanceOf(it);
    const bool isSpace = it.sprite.empty() && it.codepoint == ' ';
    // Spaces may hang past the edge. An item wider than the rectangle is still placed when its
    // line is empty, since breaking before it would gain nothing.
    if (style.wrap && rectWidth > 0.0f && !isSpace && pen + adv > rectWidth && !lines.back().empty()) {
      std::vector<Placed> carry;
      if (lastSpace != static_cast<size_t>(-1)) {
        // Move the word after the last space to a new line.
        auto& line = lines.back();
        // With items 10 wide and a width of 45, "ab cd" overflows at d: c moves from x 30 to x 0
        // on the new line, the space is dropped, the first line becomes 20 wide, and the pen goes
        // from 40 to 10.
        carry.assign(line.begin() + static_cast<long>(lastSpace) + 1, line.end());
        lineWidths.back() = line[lastSpace].x;
        line.resize(lastSpace);
      } else {
        lineWidths.back() = pen;
      }
      lines.emplace_back();
      lineWidths.push_back(0.0f);
      const float shift = carry.empty() ? 0.0f : carry.front().x;
      for (Placed p : carry) lines.back().push_back({p.item, p.x - shift});
      pen = carry.empty() ? 0.0f : pen - shift;
      lastSpace = static_cast<size_t>(-1);
    }
    if (isSpace) lastSpace = lines.back().size();
    lines.back().push_back({k, pen});
    pen += adv;
    previous = it.sprite.empty() ? it.codepoint : 0;
  }
  lineWidths.back() = pen;
  // Trailing spaces do not count towards a line's width for alignment.
  for (size_t l = 0; l < lines.size(); ++l) {
    auto& line = lines[l];
    while (!line.empty() && items[line.back().item].sprite.empty() && items[line.back().item].codepoint == ' ') {
      lineWidths[l] = line.back().x;
      line.pop_back();
    }
  }

  // Empty text still counts as one line, with that line's height and zero width.
  result.lines = static_cast<int>(lines.size());
  result.height = lineHeight * static_cast<float>(lines.size());
  for (float w : lineWidths) result.width = std::max(result.width, w);

  // For a rectangle 100 high and a block 40 high, top is 100, 70 or 40 for Top, Middle or Bottom.
  float top = rectHeight;  // y of the text block's top edge
  if (style.vAlign == TextVAlign::Middle) top = (rectHeight + result.height) * 0.5f;
  else if (style.vAlign == TextVAlign::Bottom) top = result.height;
  const float ascent = metrics.ascender > 0 ? metrics.ascender : static_cast<float>(px) * 0.93f;
  // Spare line height is split evenly above and below the glyphs; the descender counts as a
  // positive depth.
  const float extraLeading = (lineHeight - (metrics.ascender + metrics.descender)) * 0.5f;

  for (size_t l = 0; l < lines.size(); ++l) {
    float x0 = 0.0f;
    if (style.hAlign == TextHAlign::Center) x0 = (rectWidth - lineWidths[l]) * 0.5f;
    else if (style.hAlign == TextHAlign::Right) x0 = rectWidth - lineWidths[l];
    // Whole-pixel baselines, like the rounded x below, help keep glyph texels lined up with screen
    // pixels.
    const float baseline = std::round(top - extraLeading - ascent - lineHeight * static_cast<float>(l));
    for (const Placed& p : lines[l]) {
      const RichItem& it = items[p.item];
      LaidQuad q;
      q.color = it.color;
      if (!it.sprite.empty()) {
        const float s = static_cast<float>(px);
        q.sprite = it.sprite;
        q.x = std::round(x0 + p.x);
        q.y = baseline - metrics.descender * 0.6f;
        q.w = q.h = s;
        result.quads.push_back(q);
        continue;
      }
      const GlyphInfo& g = atlas.Glyph(it.codepoint, px, style.style);
      if (g.width == 0 || g.height == 0) continue;
      q.x = std::round(x0 + p.x) + static_cast<float>(g.bearingX);
      q.y = baseline + static_cast<float>(g.bearingY - g.height);
      q.w = static_cast<float>(g.width);
      q.h = static_cast<float>(g.height);
      q.atlasX = g.atlasX;
      q.atlasY = g.atlasY;
      q.atlasW = g.width;
      q.atlasH = g.height;
      result.quads.push_back(q);
    }
  }
  return result;
}

// At scale 1, pixels equal canvas units. The size is still rounded to a whole pixel, so 17.6 is
// measured as 18.
float TextLayout::MeasureWidth(GlyphAtlas& atlas, const std::string& text, float fontSize, FontStyle style) {
  TextStyle s;
  s.fontSize = fontSize;
  s.style = style;
  s.wrap = false;
  return Layout(atlas, text, s, 0.0f, 0.0f, 1.0f).width;
}

}  // namespace jw
