// The stored date text "y:m:d:h:mi:s": any text either yields a date-time or the clear error
// for an impossible date; a yielded date writes back to a text that reads the same.
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "game/model/save/KTSaveText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const jw::DateTime fallback = jw::DateTime::FromParts(2001, 2, 3, 4, 5, 6, 0, jw::DateTimeKind::Utc);
  try {
    const jw::DateTime value = KTSaveText::ParseDate(text, fallback);
    const jw::DateTime again = KTSaveText::ParseDate(KTSaveText::FormatDate(value), fallback);
    if (!(again == value)) std::abort();
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
