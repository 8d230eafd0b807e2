// The text conversions behind the saved values' stored forms: number and boolean parsing in
// the invariant style (surrounding white space and a sign allowed, nothing else), the element
// text of arrays and lists, and the colon-separated date form "2024:3:5:7:8:9".
// Pure functions, so the fuzz targets can reach them without a store.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/DateTime.h"

namespace KTSaveText {

bool TryParseInt32(std::string_view text, int32_t& out);
bool TryParseInt64(std::string_view text, int64_t& out);
bool TryParseFloat(std::string_view text, float& out);
bool TryParseDouble(std::string_view text, double& out);
bool TryParseBool(std::string_view text, bool& out);  // "True" / "False", any case

// Splits at every separator; an empty piece still counts ("a,,b" is three pieces, "" one).
std::vector<std::string_view> Split(std::string_view text, char separator);

// Element text forms for arrays and lists (never containing ",").
std::string ToText(int32_t value);
std::string ToText(int64_t value);
std::string ToText(float value);
std::string ToText(double value);
std::string ToText(bool value);
inline const std::string& ToText(const std::string& value) { return value; }

// The escaped element form of text sequences (KTSaveSequence.h): "%" -> "%25", "," -> "%2C".
bool NeedsEscape(const std::vector<std::string>& values);
std::string EscapeElement(std::string_view text);
// Any other "%" is kept as it stands.
std::string UnescapeElement(std::string_view text);

// One piece of an array or list text into T; false when it does not convert.
template <class T>
bool FromText(std::string_view text, T& out) {
  if constexpr (std::is_same_v<T, bool>) return TryParseBool(text, out);
  else if constexpr (std::is_same_v<T, int32_t>) return TryParseInt32(text, out);
  else if constexpr (std::is_same_v<T, int64_t>) return TryParseInt64(text, out);
  else if constexpr (std::is_same_v<T, float>) return TryParseFloat(text, out);
  else if constexpr (std::is_same_v<T, double>) return TryParseDouble(text, out);
  else if constexpr (std::is_same_v<T, std::string>) {
    out.assign(text);
    return true;
  } else {
    static_assert(sizeof(T) == 0, "no stored text form for this element type");
  }
}

// "{year}:{month}:{day}:{hour}:{minute}:{second}", plain decimals, no sub-second part.
std::string FormatDate(const jw::DateTime& value);
// Reads the colon form: each of the six pieces that is missing or not an integer takes the
// fallback's component; surplus pieces are ignored. The result is UTC. Throws
// std::invalid_argument when the six numbers form no date-time (month 13, 30 February).
jw::DateTime ParseDate(std::string_view text, const jw::DateTime& fallback);

}  // namespace KTSaveText
