/*
 * Turns saved values into text and back with functions that share no state. Each parser writes its
 * result only on success, so a caller's default survives a failed read, and ToText writes forms
 * that the parsers take back, such as "Infinity" and "True". Text sequences pass through
 * NeedsEscape and EscapeElement before they are stored, and through Split and then UnescapeElement
 * when they are read. Dates combine Split and TryParseInt32 with a fallback for each component.
 */
#include "game/model/save/KTSaveText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/RealText.h"

namespace KTSaveText {
namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Folds only A to Z, by the fixed 32 between the cases in ASCII, so the result does not depend on
// the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
    const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] + 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

template <class Int>
bool ParseInteger(std::string_view text, Int& out) {
  text = Trim(text);
  // from_chars accepts a leading '-' but no '+', so the plus is dropped here; "+-5" must then
  // fail, as it would otherwise read as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return false;
  }
  if (text.empty()) return false;
  Int value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  // A number out of range sets ec, and leftover characters leave end short: "12x" stops after two
  // characters and is refused.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

template <class Real>
bool ParseReal(std::string_view text, Real& out) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // One sign has been taken already, so a second one as in "--1" is refused, and so is a lone
  // sign.
  if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  Real value{};
  if (EqualsIgnoreCase(text, "Infinity") || EqualsIgnoreCase(text, "inf")) {
    value = std::numeric_limits<Real>::infinity();
  } else if (EqualsIgnoreCase(text, "NaN")) {
    value = std::numeric_limits<Real>::quiet_NaN();
  } else {
    if (!jw::ParseRealText(text, value)) return false;
  }
  out = negative ? -value : value;
  return true;
}

template <class Real>
std::string RealToText(Real value) {
  // Written in the spellings ParseReal compares against, so these values survive a save and a
  // load.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return jw::ShortestRealText(value);
}

}  // namespace

bool TryParseInt32(std::string_view text, int32_t& out) { return ParseInteger(text, out); }
bool TryParseInt64(std::string_view text, int64_t& out) { return ParseInteger(text, out); }
bool TryParseFloat(std::string_view text, float& out) { return ParseReal(text, out); }
bool TryParseDouble(std::string_view text, double& out) { return ParseReal(text, out); }

bool TryParseBool(std::string_view text, bool& out) {
  text = Trim(text);
  if (EqualsIgnoreCase(text, "True")) {
    out = true;
    return true;
  }
  if (EqualsIgnoreCase(text, "False")) {
    out = false;
    return true;
  }
  return false;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      // The last piece, empty when the text ends with the separator: "a," gives "a" and "". The
      // pieces are views into text, which must outlive them.
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::string ToText(int32_t value) { return std::to_string(value); }
std::string ToText(int64_t value) { return std::to_string(value); }
std::string ToText(float value) { return RealToText(value); }
std::string ToText(double value) { return RealToText(value); }
std::string ToText(bool value) { return value ? "True" : "False"; }

bool NeedsEscape(const std::vector<std::string>& values) {
  for (const std::string& value : values) {
    if (value.find_first_of(",%") != std::string::npos) return true;
  }
  return false;
}

std::string EscapeElement(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // A single pass, so the '%' of an inserted code is not escaped again: "a,5%" becomes "a%2C5%25".
  for (const char c : text) {
    if (c == '%') out += "%25";
    else if (c == ',') out += "%2C";
    else out += c;
  }
  return out;
}

std::string UnescapeElement(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && text[i + 1] == '2') {
      const char code = text[i + 2];
      if (code == '5' || code == 'C' || code == 'c') {
        out += code == '5' ? '%' : ',';
        // With the loop's own step this passes the whole code, so decoded output is not decoded
        // again: "%252C" gives "%2C", not ",".
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string FormatDate(const jw::DateTime& value) {
  return std::to_string(value.Year()) + ":" + std::to_string(value.Month()) + ":" + std::to_string(value.Day()) +
         ":" + std::to_string(value.Hour()) + ":" + std::to_string(value.Minute()) + ":" +
         std::to_string(value.Second());
}

jw::DateTime ParseDate(std::string_view text, const jw::DateTime& fallback) {
  int parts[6] = {fallback.Year(), fallback.Month(), fallback.Day(),
                  fallback.Hour(), fallback.Minute(), fallback.Second()};
  const std::vector<std::string_view> pieces = Split(text, ':');
  for (size_t i = 0; i < 6 && i < pieces.size(); ++i) {
    int32_t v = 0;
    // With a fallback of 2020:1:5:0:0:0, "2024:3::7" reads as 2024:3:5:7:0:0, the empty day taking
    // the 5.
    if (TryParseInt32(pieces[i], v)) parts[i] = v;
  }
  return jw::DateTime::FromParts(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], 0,
                                 jw::DateTimeKind::Utc);
}

}  // namespace KTSaveText
