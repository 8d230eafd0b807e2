// A text label: a string drawn in the element's rectangle with a size, an alignment and a
// colour. With rich text on (the default) the colour and sprite tags become runs; the runs are
// re-parsed only when the string changes. Preferred sizes come from the UiSystem's text
// measurer, so they are defined headless too.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace jw {

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
 public:
  Text() { SetRaycastTarget(false); }

  const std::string& GetText() const { return text; }
  void SetText(std::string value);
  float FontSize() const { return fontSize; }
  void SetFontSize(float v) { fontSize = v; }
  TextAlignment Alignment() const { return alignment; }
  void SetAlignment(TextAlignment a) { alignment = a; }
  bool RichText() const { return richText; }
  void SetRichText(bool v);
  bool Bold() const { return bold; }
  void SetBold(bool v) { bold = v; }

  const std::vector<TextRun>& Runs() const { return runs; }
  // Widest line and total height of the runs, in canvas units.
  float PreferredWidth() const;
  float PreferredHeight() const;
  // Width of each line (split at line breaks), for the backend's alignment.
  std::vector<float> LineWidths() const;
  const Text* AsText() const override { return this; }

 private:
  void Reparse();

  std::string text;
  float fontSize = 36.0f;
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool richText = true;
  bool bold = false;
  std::vector<TextRun> runs;
};

}  // namespace jw
