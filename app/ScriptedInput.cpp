/*
 * Parses scripted taps and key holds from text and plays them into the engine's input service
 * frame by frame. The parsers write their result only once the whole text has been accepted, so a
 * refused option leaves it as it was. Feed compares the frame number with each entry: keys are
 * worked out afresh as a set of held keys and sent as changes, while a tap remembers its position
 * between press and release. It has to be called for each frame in turn, because a release is sent
 * only on the exact frame after its press.
 */
#include "app/ScriptedInput.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace {

// A touch id far above any real finger's.
constexpr int kPointerId = 90;

// Takes the first button whose object has this name, is active in the hierarchy and has a
// rectangle, so an inactive namesake is passed over. When none fits, the output is left untouched.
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

// SDL's names of the keys the game reads (SDL_GetScancodeName), and the few other names those
// keys go by in SDL.
struct KeyName {
  const char* name;
  jw::Key key;
};
constexpr KeyName kKeyNames[] = {
    {"W", jw::Key::W},         {"A", jw::Key::A},           {"S", jw::Key::S},         {"D", jw::Key::D},
    {"Up", jw::Key::Up},       {"Down", jw::Key::Down},     {"Left", jw::Key::Left},   {"Right", jw::Key::Right},
    {"Space", jw::Key::Space}, {"R", jw::Key::R},           {"C", jw::Key::C},         {"E", jw::Key::E},
    {"Escape", jw::Key::Escape}, {"AC Back", jw::Key::Back}, {"Return", jw::Key::Enter}, {"Keypad Enter", jw::Key::Enter},
    {"F1", jw::Key::F1},       {"F3", jw::Key::F3},
};

bool SameName(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  // Both texts must end together, otherwise a mere prefix such as "Esc" would pass for "Escape".
  return i == a.size() && b[i] == '\0';
}

// Twelve digits at most keeps the value well inside a long long, so the strtoll calls that follow
// cannot overflow. Empty text and signs fail too.
bool Digits(const std::string& text) {
  return !text.empty() && text.size() <= 12 && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

bool ParseKey(const std::string& text, ScriptedKey& out, std::string& error) {
  const auto first = text.find(':');
  const auto last = text.rfind(':');
  const std::string frame = first == std::string::npos ? std::string() : text.substr(0, first);
  // The key's name runs to the last colon when a count follows it.
  std::string name = first == std::string::npos ? std::string() : text.substr(first + 1);
  std::string frames = "1";
  // With "60:W:300" the colons differ and the tail is a number, giving name "W" and count "300".
  // With "60:W" both positions are the same and the count stays "1". In "60:W:x" the name stays
  // "W:x", which matches no key and is refused below; text without a colon leaves both positions
  // at npos and skips this.
  if (last != first && Digits(text.substr(last + 1))) {
    name = text.substr(first + 1, last - first - 1);
    frames = text.substr(last + 1);
  }
  const KeyName* known = nullptr;
  for (const KeyName& k : kKeyNames) {
    if (SameName(name, k.name)) known = &k;
  }
  // A count that is not a number becomes 0, so it is refused by the same count < 1 test as a
  // written 0.
  const long long count = Digits(frames) ? std::strtoll(frames.c_str(), nullptr, 10) : 0;
  if (!Digits(frame) || known == nullptr || count < 1) {
    std::string names;
    for (const KeyName& k : kKeyNames) names += std::string(names.empty() ? "" : ", ") + k.name;
    error = "--key expects FRAME:KEY or FRAME:KEY:FRAMES with FRAME a whole number from 0 to " +
            std::to_string(kLastTapFrame) + ", FRAMES one or more (up to 12 digits) and KEY one of " + names +
            ", for example 60:W:300, got \"" + text + "\"";
    return false;
  }
  out.frame = std::strtoll(frame.c_str(), nullptr, 10);
  out.key = known->key;
  out.frames = count;
  return true;
}

std::string PlayerPositionLine() {
  // The camera is looked up only while an engine is current; having no engine and having no main
  // camera give the same answer.
  const jw::Camera* camera = jw::Engine::HasCurrent() ? jw::Camera::Main() : nullptr;
  if (camera == nullptr) return "player_position none";
  const jw::Vector3 p = camera->GetTransform().Position();
  char line[128];
  std::snprintf(line, sizeof line, "player_position %.4f %.4f %.4f", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return line;
}

bool ParseTap(const std::string& text, ScriptedTap& out, std::string& error) {
  const auto colon = text.find(':');
  const std::string digits = colon == std::string::npos ? std::string() : text.substr(0, colon);
  // Digits only: no sign, no spaces, nothing a number parser would quietly skip.
  const bool number = !digits.empty() && digits.size() <= 12 && digits.find_first_not_of("0123456789") == std::string::npos;
  // The order of the tests matters: without a colon, number is already false, so colon + 1, which
  // would wrap round to 0, is never relied on. The second test refuses an empty button name.
  if (!number || colon + 1 >= text.size()) {
    error = "--tap expects FRAME:BUTTON with FRAME a whole number from 0 to " + std::to_string(kLastTapFrame) +
            ", for example 30:PlayButton, got \"" + text + "\"";
    return false;
  }
  out.frame = std::strtoll(digits.c_str(), nullptr, 10);
  // Only the first colon splits the text, so a button name may itself contain colons.
  out.name = text.substr(colon + 1);
  return true;
}

// One flag for each value below Key::Count, so a key's enum value can index the list directly.
TapScript::TapScript(const std::vector<ScriptedTap>& script, const std::vector<ScriptedKey>& keyScript)
    : keys(keyScript), held(static_cast<size_t>(jw::Key::Count), false) {
  for (const ScriptedTap& s : script) taps.push_back({s});
}

void TapScript::Feed(jw::Engine& engine, long long frame) {
  jw::Input& input = engine.Service<jw::Input>();
  if (!keys.empty()) {
    // Starting from all up and marking each running hold makes overlapping holds merge by
    // themselves. A hold from frame 60 for 300 frames marks its key on frames 60 to 359, and at
    // 360 the difference from held sends the release.
    std::vector<bool> down(held.size(), false);
    for (const ScriptedKey& k : keys) {
      // frame - k.frame, not k.frame + k.frames: the sum could pass the largest number.
      if (frame >= k.frame && frame - k.frame < k.frames) down[static_cast<size_t>(k.key)] = true;
    }
    // Only changes reach the input, so a key pressed on the keyboard meanwhile is left alone.
    for (size_t i = 0; i < down.size(); ++i) {
      if (down[i] == held[i]) continue;
      input.SetKey(static_cast<jw::Key>(i), down[i]);
      held[i] = down[i];
    }
  }
  for (Tap& tap : taps) {
    if (tap.pressed && tap.script.frame + 1 == frame) {
      // Lifted where it went down, even if the button has moved or gone meanwhile.
      input.PushPointer({kPointerId, jw::PointerPhase::Release, tap.at});
      tap.pressed = false;
      continue;
    }
    if (tap.script.frame != frame) continue;
    // A failed lookup leaves pressed false, so no stray release follows on the next frame.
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
