/*
 * Keeps the parsed runs in step with the string and the rich-text flag, while widths and heights
 * are computed from the runs on every call, so a new font size needs no reparse.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/UiSystem.h"

namespace jw {

void Text::SetText(std::string value) {
  if (value == text) return;
  text = std::move(value);
  Reparse();
}

void Text::SetRichText(bool v) {
  if (v == richText) return;
  richText = v;
  Reparse();
}

void Text::Reparse() { runs = ParseRichText(text, richText); }

std::vector<float> Text::LineWidths() const {
  const TextMeasurer& m = UiSystem::Get().Measurer();
  // Starts with one line, so back() is valid and PreferredWidth has an element to take.
  std::vector<float> widths{0.0f};
  for (const TextRun& r : runs) {
    switch (r.kind) {
      case TextRun::Kind::Text: widths.back() += m.MeasureWidth(r.text, fontSize); break;
      case TextRun::Kind::Sprite: widths.back() += m.SpriteWidth(fontSize); break;
      case TextRun::Kind::LineBreak: widths.push_back(0.0f); break;
    }
  }
  return widths;
}

float Text::PreferredWidth() const {
  const auto widths = LineWidths();
  return *std::max_element(widths.begin(), widths.end());
}

float Text::PreferredHeight() const {
  // LineWidths reports one line even for empty text.
  if (text.empty()) return 0.0f;
  return UiSystem::Get().Measurer().LineHeight(fontSize) * static_cast<float>(LineWidths().size());
}

}  // namespace jw
