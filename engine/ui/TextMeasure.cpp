#include "engine/ui/TextMeasure.h"

namespace jw {

size_t CountCodePoints(std::string_view utf8) {
  size_t n = 0;
  for (const char ch : utf8) {
    // Continuation bytes (10xxxxxx) belong to the code point before them.
    if ((static_cast<unsigned char>(ch) & 0xC0u) != 0x80u) ++n;
  }
  return n;
}

float DefaultTextMeasurer::MeasureWidth(std::string_view utf8, float fontSize) const {
  return 0.5f * fontSize * static_cast<float>(CountCodePoints(utf8));
}

}  // namespace jw
