/*
 * Measures text by adding up glyph advances and kerning at one reference size and scaling the sum,
 * so widths grow in proportion to the font size. Until glyphs are loaded, DefaultTextMeasurer
 * answers instead.
 */
#include "engine/gl/FreeTypeTextMeasurer.h"

#include <string>

#include "engine/gl/TextLayout.h"

namespace jw {

float FreeTypeTextMeasurer::MeasureWidth(std::string_view utf8, float fontSize) const {
  if (!glyphs || !glyphs->Loaded()) return DefaultTextMeasurer().MeasureWidth(utf8, fontSize);
  const std::string text(utf8);
  float width = 0.0f;
  uint32_t previous = 0;
  // No increment here: DecodeUtf8 moves i past each character.
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = TextLayout::DecodeUtf8(text, i);
    // Zero marks the start of the text, where there is no pair to kern.
    if (previous != 0) width += glyphs->Kerning(previous, cp, kReferencePixels);
    width += glyphs->Advance(cp, kReferencePixels);
    previous = cp;
  }
  return width * fontSize / static_cast<float>(kReferencePixels);
}

float FreeTypeTextMeasurer::LineHeight(float fontSize) const {
  if (!glyphs || !glyphs->Loaded()) return DefaultTextMeasurer().LineHeight(fontSize);
  return glyphs->Metrics(kReferencePixels).lineHeight * fontSize / static_cast<float>(kReferencePixels);
}

}  // namespace jw
