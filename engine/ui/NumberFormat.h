// Number formatting of the game's culture, en-GB: '.' decimals, ',' thousands. Rounds from the
// exact value of the double, exact decimal halves away from zero, as the game's formatting did
// on the phone (1.005 is stored a little below the half and gives "1.00").
//   FormatNumber(12345, 0)             -> "12,345"
//   Format("{0:N0}%", 45.6)            -> "46%"
//   Format("{0}", 12345)               -> "12345"
//   Format("${0}", 250)                -> "$250"
// Patterns: literal text with "{0}", "{0:N<d>}" or "{0:F<d>}" (fixed, no separators); "{{" and
// "}}" are literal braces. An unknown format item is written back unchanged.
#pragma once

#include <string>
#include <string_view>

namespace jw {

std::string FormatNumber(double value, int decimals, bool groupThousands = true);
std::string Format(std::string_view pattern, double value);
std::string Format(std::string_view pattern, long long value);
inline std::string Format(std::string_view pattern, int value) { return Format(pattern, static_cast<long long>(value)); }
inline std::string Format(std::string_view pattern, float value) { return Format(pattern, static_cast<double>(value)); }
// value.ToString("N0") and friends: "N<d>", "F<d>", "" (plain).
std::string ToString(double value, std::string_view format);
std::string ToString(long long value, std::string_view format);
inline std::string ToString(int value, std::string_view format) { return ToString(static_cast<long long>(value), format); }

}  // namespace jw
