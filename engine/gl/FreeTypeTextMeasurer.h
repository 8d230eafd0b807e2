// The interface's text measurer on the real font: widths are the FreeType advances (unhinted,
// with kerning) of DejaVu Sans, measured once at a reference size and scaled, so a label's
// preferred width matches what the renderer draws at any canvas scale. Main thread only
// (shares the renderer's glyph atlas).
#pragma once

#include <memory>

#include "engine/gl/GlyphAtlas.h"
#include "engine/ui/TextMeasure.h"

namespace jw {

class FreeTypeTextMeasurer : public TextMeasurer {
 public:
  explicit FreeTypeTextMeasurer(std::shared_ptr<GlyphAtlas> atlas) : glyphs(std::move(atlas)) {}

  float MeasureWidth(std::string_view utf8, float fontSize) const override;
  float LineHeight(float fontSize) const override;
  float SpriteWidth(float fontSize) const override { return fontSize; }

  static constexpr int kReferencePixels = 64;

 private:
  std::shared_ptr<GlyphAtlas> glyphs;
};

}  // namespace jw
