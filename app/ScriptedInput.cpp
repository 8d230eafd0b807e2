#include "app/ScriptedInput.h"

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace {

// Touch ids far above any real finger's.
constexpr int kPointerId = 90;

bool Centre(const std::string& name, jw::Vector2& out) {
  for (jw::Button* b : jw::Engine::Get().FindObjectsOfType<jw::Button>()) {
    jw::SceneObject* o = b->GetSceneObject();
    if (o->Name() != name || !o->ActiveInHierarchy()) continue;
    const jw::Rect r = jw::RectOf(o)->WorldRect();
    out = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    return true;
  }
  return false;
}

}  // namespace

bool ParseTap(const std::string& text, ScriptedTap& out, std::string& error) {
  const auto colon = text.find(':');
  char* end = nullptr;
  const long long frame = colon == std::string::npos ? -1 : std::strtoll(text.c_str(), &end, 10);
  if (colon == std::string::npos || end != text.c_str() + colon || frame < 0 || colon + 1 >= text.size()) {
    error = "--tap expects FRAME:BUTTON, for example 30:PlayButton, got \"" + text + "\"";
    return false;
  }
  out.frame = frame;
  out.name = text.substr(colon + 1);
  return true;
}

void FeedScriptedTaps(jw::Engine& engine, const std::vector<ScriptedTap>& taps, long long frame) {
  jw::Input& input = engine.Service<jw::Input>();
  for (const ScriptedTap& tap : taps) {
    if (tap.frame != frame && tap.frame + 1 != frame) continue;
    jw::Vector2 at;
    if (!Centre(tap.name, at)) {
      if (tap.frame == frame) jw::Log::Error("--tap: no button \"" + tap.name + "\" on screen at frame " + std::to_string(frame));
      continue;
    }
    input.PushPointer({kPointerId, tap.frame == frame ? jw::PointerPhase::Press : jw::PointerPhase::Release, at});
  }
}
