/*
 * Converts float and double to and from text through two templates, Parse and Format, which the
 * public overloads instantiate. One macro picks between charconv and a strtod/snprintf path.
 * Either way, parsing must use up the whole text and writes its result only on success.
 */
#include "engine/core/RealText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define JW_FLOAT_CHARCONV 0
#else
#define JW_FLOAT_CHARCONV 1
#endif

namespace jw {
namespace {

template <class Real>
bool Parse(std::string_view text, Real& out) {
  if (text.empty()) return false;
#if JW_FLOAT_CHARCONV
  Real value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
#else
  // from_chars takes no sign, hex prefix, spaces, inf or nan here: keep strtod to the same.
  for (const char c : text) {
    const bool ok = (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+';
    if (!ok) return false;
  }
  // strtod would take a leading plus where from_chars does not. A plus inside an exponent, as in
  // 1e+5, still passes.
  if (text.front() == '+') return false;
  // strtod needs a terminating zero, which a string_view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return false;
  out = static_cast<Real>(value);
  return true;
#endif
}

template <class Real>
std::string Format(Real value, int minDigits, int maxDigits) {
  char buf[64];
#if JW_FLOAT_CHARCONV
  (void)minDigits;
  (void)maxDigits;
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
#else
  // Starts with the fewest digits and stops at the first text that reads back equal, so 0.1f ends
  // at 6 digits as "0.1".
  for (int digits = minDigits; digits <= maxDigits; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    if (static_cast<Real>(std::strtod(buf, nullptr)) == value) break;
  }
  return buf;
#endif
}

}  // namespace

bool ParseRealText(std::string_view text, float& out) { return Parse(text, out); }
bool ParseRealText(std::string_view text, double& out) { return Parse(text, out); }
std::string ShortestRealText(float value) { return Format(value, 6, 9); }
std::string ShortestRealText(double value) { return Format(value, 15, 17); }

}  // namespace jw
