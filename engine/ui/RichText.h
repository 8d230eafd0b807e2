// The two rich-text tags the game writes, parsed into runs:
//   <color=#RRGGBB> or <color=#RRGGBBAA> ... </color>   colour of the enclosed text (nests)
//   <sprite name="star">                                  an inline picture one line high
// Anything else, including a malformed tag, stays literal text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace jw {

struct TextRun {
  enum class Kind { Text, Sprite, LineBreak };
  Kind kind = Kind::Text;
  std::string text;        // UTF-8 for Text runs
  std::string spriteName;  // for Sprite runs
  Color color = Color::White();
  bool hasColor = false;   // false: the label's own colour
};

// Runs of `source`; with richText false the whole string is text (line breaks still split).
std::vector<TextRun> ParseRichText(std::string_view source, bool richText = true);
// "#RRGGBB" or "#RRGGBBAA" (also without '#'); false when it is neither.
bool ParseHexColor(std::string_view hex, Color& out);
// The text without tags (sprites dropped), for tests and logs.
std::string StripRichText(std::string_view source);

}  // namespace jw
