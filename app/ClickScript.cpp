/*
 * Turns FRAME:NAME entries into clicks and plays them as a press and a release of pointer 0. Parse
 * appends to the list that Inject walks on every call. Both halves of a click match the frame
 * number by equality, so Inject has to be given the numbers in turn: a skipped one loses its press
 * or release.
 */
#include "app/ClickScript.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

bool ClickScript::Parse(const std::vector<std::string>& entries, std::string& error) {
  for (const std::string& e : entries) {
    const size_t colon = e.find(':');
    char* end = nullptr;
    const long long frame = colon == std::string::npos ? -1 : std::strtoll(e.c_str(), &end, 10);
    // The number has to end exactly at the colon: "12:Play" passes, while "12x:Play" fails because
    // reading stops at the x.
    if (colon == std::string::npos || end != e.c_str() + colon || frame < 0 || colon + 1 >= e.size()) {
      error = "--click expects FRAME:NAME, got \"" + e + "\"";
      return false;
    }
    clicks.push_back({frame, e.substr(colon + 1)});
  }
  return true;
}

void ClickScript::Inject(jw::Engine& engine, long long frame) {
  jw::Input& input = engine.Service<jw::Input>();
  for (Click& c : clicks) {
    // The release reuses the stored point, so it lands where the press did even if the button has
    // moved.
    if (c.pressed && c.frame + 1 == frame) {
      input.PushPointer({0, jw::PointerPhase::Release, {c.x, c.y}});
      continue;
    }
    if (c.frame != frame) continue;
    jw::Button* target = nullptr;
    for (jw::Button* b : engine.FindObjectsOfType<jw::Button>()) {
      if (b->GetSceneObject()->Name() == c.name && b->GetSceneObject()->ActiveInHierarchy()) {
        target = b;
        break;
      }
    }
    if (target == nullptr) {
      std::printf("click %s: not found\n", c.name.c_str());
      continue;
    }
    const jw::Rect r = jw::RectOf(target->GetSceneObject())->WorldRect();
    c.x = r.x + r.width * 0.5f;
    c.y = r.y + r.height * 0.5f;
    c.pressed = true;
    input.PushPointer({0, jw::PointerPhase::Press, {c.x, c.y}});
    std::printf("click %s at %.0f,%.0f\n", c.name.c_str(), static_cast<double>(c.x), static_cast<double>(c.y));
  }
}
