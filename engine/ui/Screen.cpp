/*
 * Reads the screen size from the Input service and keeps the safe area override in UiSystem, so
 * Screen holds no state. ParseSafeArea only fills a Rect; applying it takes a separate SetSafeArea
 * call.
 */
#include "engine/ui/Screen.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/ui/UiSystem.h"

namespace jw {

int Screen::Width() { return Engine::Get().Service<Input>().ScreenWidth(); }
int Screen::Height() { return Engine::Get().Service<Input>().ScreenHeight(); }

Rect Screen::SafeArea() {
  if (const auto area = UiSystem::Get().SafeAreaOverride()) return *area;
  return {0.0f, 0.0f, static_cast<float>(Width()), static_cast<float>(Height())};
}

void Screen::SetSafeArea(Rect area) { UiSystem::Get().SetSafeAreaOverride(area); }
void Screen::ClearSafeArea() { UiSystem::Get().SetSafeAreaOverride(std::nullopt); }

bool Screen::ParseSafeArea(std::string_view text, Rect& out, std::string& error) {
  float v[4] = {};
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    const size_t comma = text.find(',', start);
    const bool last = i == 3;
    // The first three numbers need a comma after them and the fourth must have none: "1,2,3" fails
    // at i = 2, "1,2,3,4,5" at i = 3.
    if (last != (comma == std::string_view::npos)) {
      error = "--safe-area: expected four numbers x,y,width,height, got \"" + std::string(text) + "\"";
      return false;
    }
    const std::string part(text.substr(start, last ? std::string_view::npos : comma - start));
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success.
    errno = 0;
    v[i] = std::strtof(part.c_str(), &end);
    // The *end test refuses "12px"; isfinite refuses "inf" and "nan", which strtof accepts.
    if (part.empty() || end == part.c_str() || *end != '\0' || errno != 0 || !std::isfinite(v[i])) {
      error = "--safe-area: \"" + part + "\" is not a number";
      return false;
    }
    start = comma + 1;
  }
  if (v[2] <= 0.0f || v[3] <= 0.0f || v[0] < 0.0f || v[1] < 0.0f) {
    error = "--safe-area: the position must not be negative and the size must be above 0";
    return false;
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

}  // namespace jw
