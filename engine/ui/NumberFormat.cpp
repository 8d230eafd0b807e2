/*
 * Turns numbers into text by rounding and grouping strings of decimal digits instead of scaling
 * the value. Format scans a pattern and hands each item it knows to ToString, which parses the
 * item's code and picks grouped, fixed or plain output. Doubles with a code go on to FormatNumber,
 * while whole numbers only get zeros appended. No state is kept between calls.
 */
#include "engine/ui/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace jw {

namespace {

// Expects bare digits, without sign or point. A comma follows a digit when the count of digits
// still to come is a multiple of three above zero: "12345" gets one after the 2, "123" gets none.
std::string GroupDigits(const std::string& digits) {
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    out += digits[i];
    const size_t left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return out;
}

// Shortest text that reads back as the same double ("{0}" of a fractional value).
std::string PlainDouble(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Whole values take this path because %g with one digit of precision would write 100000 as
  // "1e+05", which also reads back equal.
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", value);
    return buf;
  }
  char buf[64];
  // 17 significant digits bring back any finite double, so the loop ends on a text that reads back
  // equal; 0.1 already stops at precision 1.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, value);
    if (std::strtod(buf, nullptr) == value) break;
  }
  return buf;
}

// "N2" -> ('N', 2); "" -> ('\0', -1); anything else -> ('?', -1).
std::pair<char, int> ParseFormatItem(std::string_view code) {
  if (code.empty()) return {'\0', -1};
  const char kind = static_cast<char>(code[0] & ~0x20);  // upper case
  if (kind != 'N' && kind != 'F') return {'?', -1};
  int decimals = 2;  // .NET's default for N and F without digits
  if (code.size() > 1) {
    decimals = 0;
    for (size_t i = 1; i < code.size(); ++i) {
      // The bound is tested before the next digit is added, so the count cannot overflow: "N159"
      // still parses as 159, while "N160" has reached 16 when the last digit comes and counts as
      // unknown.
      if (code[i] < '0' || code[i] > '9' || decimals > 15) return {'?', -1};
      decimals = decimals * 10 + (code[i] - '0');
    }
  }
  return {kind, decimals};
}

// V selects the ToString overload, so whole numbers never pass through a double. Doubled braces
// are taken before items, which makes "{{0}}" come out as "{0}" with nothing filled in.
template <class V>
std::string FormatPattern(std::string_view pattern, V value) {
  std::string out;
  size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
      out += '}';
      i += 2;
      continue;
    }
    if (c == '{') {
      const size_t close = pattern.find('}', i);
      if (close != std::string_view::npos) {
        const std::string_view item = pattern.substr(i + 1, close - i - 1);
        if (item == "0") {
          out += ToString(value, "");
          i = close + 1;
          continue;
        }
        // The size check keeps "{0:}" literal, since an empty code would parse as plain and not as
        // unknown.
        if (item.size() > 2 && item.substr(0, 2) == "0:" && ParseFormatItem(item.substr(2)).first != '?') {
          out += ToString(value, item.substr(2));
          i = close + 1;
          continue;
        }
      }
    }
    // For an unknown item only the brace is copied here; the scan goes on right behind it and
    // copies the rest as ordinary text.
    out += c;
    ++i;
  }
  return out;
}

}  // namespace

std::string FormatNumber(double value, int decimals, bool groupThousands) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;
  // Round from the exact decimal value of the double: a double is a whole multiple of
  // 2^(exponent-53), so that many fractional digits print it without any rounding, and only
  // the first dropped digit decides (5 or more rounds away from zero). Scaling by 10^d in
  // double instead rounds twice and turns 0.4999999999 into a half.
  int exponent = 0;
  std::frexp(value, &exponent);
  // At least one digit past the kept ones must be printed, as the rounding below reads it. 12345
  // has exponent 14 and prints 39 fractional digits; for very large values decimals + 1 wins.
  const int exactDigits = std::max(decimals + 1, 53 - exponent);
  // The first call only measures; the buffer gets one more byte for the terminator, which is cut
  // off after printing.
  const int length = std::snprintf(nullptr, 0, "%.*f", exactDigits, std::fabs(value));
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.*f", exactDigits, std::fabs(value));
  text.resize(static_cast<size_t>(length));
  // The search relies on the C numeric locale writing '.' as its decimal point.
  const size_t point = text.find('.');
  std::string digits = text.substr(0, point) + text.substr(point + 1, static_cast<size_t>(decimals));
  if (text[point + 1 + static_cast<size_t>(decimals)] >= '5') {
    // The carry runs left through the nines. 9.96875 with one decimal has digits "99" and drops a
    // 6, so they become "00" and then "100"; the split below counts decimals from the right and
    // gives "10.0".
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) digits.insert(digits.begin(), '1');
    else ++digits[i - 1];
  }
  // The sign is settled after rounding, so -0.4 without decimals gives "0" and not "-0".
  const bool negative = value < 0.0 && digits.find_first_not_of('0') != std::string::npos;
  const std::string whole = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
  const std::string frac = digits.substr(digits.size() - static_cast<size_t>(decimals));
  std::string out = negative ? "-" : "";
  out += groupThousands ? GroupDigits(whole) : whole;
  if (decimals > 0) out += "." + frac;
  return out;
}

std::string ToString(double value, std::string_view format) {
  const auto [kind, decimals] = ParseFormatItem(format);
  if (kind == 'N') return FormatNumber(value, decimals, true);
  if (kind == 'F') return FormatNumber(value, decimals, false);
  return PlainDouble(value);
}

// The magnitude of a negative value is built as -(value + 1) + 1ULL because negating the smallest
// long long would overflow; -5 becomes 4 + 1 = 5.
std::string ToString(long long value, std::string_view format) {
  const auto [kind, decimals] = ParseFormatItem(format);
  if (kind == 'N' || kind == 'F') {
    // Whole numbers format exactly (a double would lose digits past 2^53).
    std::string digits = std::to_string(value < 0 ? -(value + 1) + 1ULL : static_cast<unsigned long long>(value));
    std::string out = value < 0 ? "-" : "";
    out += kind == 'N' ? GroupDigits(digits) : digits;
    if (decimals > 0) out += "." + std::string(static_cast<size_t>(decimals), '0');
    return out;
  }
  return std::to_string(value);
}

std::string Format(std::string_view pattern, double value) { return FormatPattern(pattern, value); }
std::string Format(std::string_view pattern, long long value) { return FormatPattern(pattern, value); }

}  // namespace jw
