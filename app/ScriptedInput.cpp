/*
 * Checks FRAME:BUTTON texts and replays them as touches. ParseTap fills one ScriptedTap, TapScript
 * keeps its own copy of each with a press state, and Feed pushes the press and, one frame later,
 * the release. Feed needs consecutive frame numbers, because both are matched by equality.
 */
#include "app/ScriptedInput.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace {

// A touch id far above any real finger's.
constexpr int kPointerId = 90;

// Takes the first active button of that name that has a rectangle, in the order the engine lists
// them; out is left alone when there is none.
bool Centre(jw::Engine& engine, const std::string& name, jw::Vector2& out) {
  for (jw::Button* b : engine.FindObjectsOfType<jw::Button>()) {
    jw::SceneObject* o = b->GetSceneObject();
    const jw::RectTransform* rect = jw::RectOf(o);
    if (o->Name() != name || !o->ActiveInHierarchy() || rect == nullptr) continue;
    const jw::Rect r = rect->WorldRect();
    out = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    return true;
  }
  return false;
}

}  // namespace

bool ParseTap(const std::string& text, ScriptedTap& out, std::string& error) {
  const auto colon = text.find(':');
  const std::string digits = colon == std::string::npos ? std::string() : text.substr(0, colon);
  // Digits only: no sign, no spaces, nothing a number parser would quietly skip.
  const bool number = !digits.empty() && digits.size() <= 12 && digits.find_first_not_of("0123456789") == std::string::npos;
  // Without a colon digits is empty, so number is false and colon + 1 is never evaluated.
  if (!number || colon + 1 >= text.size()) {
    error = "--tap expects FRAME:BUTTON with FRAME a whole number from 0 to " + std::to_string(kLastTapFrame) +
            ", for example 30:PlayButton, got \"" + text + "\"";
    return false;
  }
  // Cannot overflow: at most 12 digits get this far.
  out.frame = std::strtoll(digits.c_str(), nullptr, 10);
  out.name = text.substr(colon + 1);
  return true;
}

TapScript::TapScript(const std::vector<ScriptedTap>& script) {
  for (const ScriptedTap& s : script) taps.push_back({s});
}

void TapScript::Feed(jw::Engine& engine, long long frame) {
  jw::Input& input = engine.Service<jw::Input>();
  for (Tap& tap : taps) {
    if (tap.pressed && tap.script.frame + 1 == frame) {
      // Lifted where it went down, even if the button has moved or gone meanwhile.
      input.PushPointer({kPointerId, jw::PointerPhase::Release, tap.at});
      tap.pressed = false;
      continue;
    }
    if (tap.script.frame != frame) continue;
    // Stores the point in tap.at for the later release. A tap that finds no button stays
    // unpressed, so no release follows it.
    if (!Centre(engine, tap.script.name, tap.at)) {
      jw::Log::Error("--tap: no button \"" + tap.script.name + "\" on screen at frame " + std::to_string(frame));
      continue;
    }
    tap.pressed = true;
    input.PushPointer({kPointerId, jw::PointerPhase::Press, tap.at});
    char where[64];
    std::snprintf(where, sizeof where, " at %.0f,%.0f", static_cast<double>(tap.at.x), static_cast<double>(tap.at.y));
    jw::Log::Info("tap " + tap.script.name + where);
  }
}
