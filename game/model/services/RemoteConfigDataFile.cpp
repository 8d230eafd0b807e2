/*
 * Keeps a value as text and converts it on each typed read, so defaults and fetched values follow
 * the same rules.
 */
#include "game/model/services/RemoteConfigDataFile.h"

#include <cctype>
#include <cmath>

#include "game/model/save/KTSaveText.h"

RemoteConfigDataFile RemoteConfigDataFile::FromDefault(const KTRemoteConfigValue& value) {
  if (const bool* b = std::get_if<bool>(&value)) return {*b ? "true" : "false", Source::Default};
  if (const int32_t* i = std::get_if<int32_t>(&value)) return {std::to_string(*i), Source::Default};
  return {std::get<std::string>(value), Source::Default};
}

// White space is dropped inside the text too, so "T rue" reads as true.
bool RemoteConfigDataFile::BooleanValue() const {
  std::string lower;
  for (const char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c))) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return lower == "true" || lower == "1" || lower == "yes" || lower == "y" || lower == "on";
}

double RemoteConfigDataFile::DoubleValue() const {
  double d = 0.0;
  return KTSaveText::TryParseDouble(text, d) ? d : 0.0;
}

int64_t RemoteConfigDataFile::LongValue() const {
  int64_t i = 0;
  if (KTSaveText::TryParseInt64(text, i)) return i;
  // The limit lies just below the int64_t maximum of about 9.22e18, because casting a double
  // outside the range is undefined.
  double d = 0.0;
  // Whole part of a number text; out-of-range or not-a-number reads as 0 rather than overflowing.
  if (KTSaveText::TryParseDouble(text, d) && std::isfinite(d) && std::fabs(d) < 9.2e18) return static_cast<int64_t>(d);
  return 0;
}
