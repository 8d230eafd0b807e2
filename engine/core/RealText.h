// Real numbers to and from text in the C locale: parsing takes the whole text or fails, and
// formatting gives the shortest text that reads back to the same value. std::from_chars and
// std::to_chars for floating point where the standard library has them; a strtod/printf path
// for the web toolchain's libc++ 13, which has only the integer ones.
#pragma once

#include <string>
#include <string_view>

namespace jw {

bool ParseRealText(std::string_view text, float& out);
bool ParseRealText(std::string_view text, double& out);
std::string ShortestRealText(float value);
std::string ShortestRealText(double value);

}  // namespace jw
