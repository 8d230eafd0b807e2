// How wide a piece of text is. The window backend installs a measurer built on the real font
// (FreeType); headless runs use the default metric, so layout widths are still defined and
// testable: each code point advances 0.5 x the font size, a line is 1.2 x the font size high
// and an inline sprite is one font size wide.
#pragma once

#include <memory>
#include <string_view>

namespace jw {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Advance of a run of UTF-8 text on one line, in the same units as fontSize.
  virtual float MeasureWidth(std::string_view utf8, float fontSize) const = 0;
  virtual float LineHeight(float fontSize) const = 0;
  virtual float SpriteWidth(float fontSize) const { return fontSize; }
};

class DefaultTextMeasurer : public TextMeasurer {
 public:
  float MeasureWidth(std::string_view utf8, float fontSize) const override;
  float LineHeight(float fontSize) const override { return 1.2f * fontSize; }
};

// Number of code points in a UTF-8 string (invalid bytes count one each).
size_t CountCodePoints(std::string_view utf8);

}  // namespace jw
