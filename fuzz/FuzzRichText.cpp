// The rich-text parser of the interface's labels: any text (a translator's, a player's name)
// parses into runs without a crash; text without tags or line breaks comes back unchanged.
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/ui/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t chars = 0;
  for (const auto& run : jw::ParseRichText(text, true)) {
    chars += run.text.size();
    if (run.kind != jw::TextRun::Kind::Text && !run.text.empty()) std::abort();
  }
  if (chars > size) std::abort();  // runs only ever hold pieces of the source
  const std::string stripped = jw::StripRichText(text);
  if (text.find_first_of("<\n\r") == std::string_view::npos && stripped != text) std::abort();
  jw::Color color;
  (void)jw::ParseHexColor(text, color);
  size_t plain = 0;
  for (const auto& run : jw::ParseRichText(text, false)) {
    if (run.kind == jw::TextRun::Kind::Sprite || run.hasColor) std::abort();  // no tags without rich text
    plain += run.text.size();
  }
  if (plain > size) std::abort();
  return 0;
}
