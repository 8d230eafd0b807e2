#include "engine/ui/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace jw {

namespace {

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
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", value);
    return buf;
  }
  char buf[64];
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
      if (code[i] < '0' || code[i] > '9' || decimals > 15) return {'?', -1};
      decimals = decimals * 10 + (code[i] - '0');
    }
  }
  return {kind, decimals};
}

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
        if (item.size() > 2 && item.substr(0, 2) == "0:" && ParseFormatItem(item.substr(2)).first != '?') {
          out += ToString(value, item.substr(2));
          i = close + 1;
          continue;
        }
      }
    }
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
  const double scale = std::pow(10.0, decimals);
  // Halves away from zero. The tiny nudge keeps 0.125 (stored as 0.12499999...) at 0.13, as a
  // person reading the number expects.
  const double scaled = value * scale;
  double rounded = std::round(scaled);
  if (std::fabs(scaled - std::trunc(scaled)) != 0.5 && std::fabs(std::fabs(scaled - std::trunc(scaled)) - 0.5) < 1e-9)
    rounded = std::trunc(scaled) + (scaled < 0 ? -1.0 : 1.0);
  const bool negative = rounded < 0.0;
  const double magnitude = std::fabs(rounded);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", magnitude);
  std::string digits = buf;
  if (decimals > 0) {
    while (digits.size() <= static_cast<size_t>(decimals)) digits.insert(digits.begin(), '0');
  }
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
