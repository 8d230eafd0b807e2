/*
 * Keeps the player's settings as saved values, each with a key and a default. Setters store the
 * value and then call Changed, which flushes and raises the event. Numbers are brought into range
 * on the way in and again on the way out, since the store may hold values that no setter wrote.
 * Everything goes through F(), so the cached values and the listeners belong to the current game
 * context.
 */
#include "game/model/save/PlayerSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/prefs/PreferenceStore.h"
#include "game/model/save/KTSaveBool.h"
#include "game/model/save/KTSaveFloat.h"
#include "game/model/save/KTSaveInt.h"

using namespace jetwash;

namespace {

struct Fields {
  KTSaveFloat fieldOfView{"FieldOfView", PlayerSettings::kDefaultFieldOfView};
  KTSaveFloat lookSensitivity{"LookSensitivity", PlayerSettings::kDefaultLookSensitivity};
  KTSaveBool invertLook{"InvertLook", false};
  KTSaveEnum<HighlightStyle> highlightStyle{"HighlightStyle", HighlightStyle::Stripes};
  KTSaveBool fullScreen{"FullScreen", false};
  KTSaveFloat masterVolume{"MasterVolume", 1.0f};
  KTSaveInt targetFrameRate{"TargetFrameRate", PlayerSettings::kDefaultTargetFrameRate};
  jw::Event<> changed;
};

Fields& F() { return GameContext::Current().State<Fields>(); }

float Clamp(float v, float lo, float hi, float fallback) {
  // std::clamp would hand NaN back unchanged. Infinity takes the fallback too, not the nearer
  // limit: a field of view of 120 becomes 100, but an infinite one becomes 60.
  if (!std::isfinite(v)) return fallback;
  return std::clamp(v, lo, hi);
}

void Changed() {
  // Flushed before the listeners run, and directly through the store, so an open FlushBatch does
  // not delay it. Setting a value equal to the old one still flushes and notifies.
  jw::PreferenceStore::Current().Save();
  PlayerSettings::changed.Invoke();
}

}  // namespace

// Holds only a function that finds the event in the current context's Fields, so no context has to
// exist at static initialisation.
constinit const GameContext::Event<> PlayerSettings::changed{[]() -> jw::Event<>& { return F().changed; }};

float PlayerSettings::FieldOfView() {
  return Clamp(F().fieldOfView.Value(), kMinFieldOfView, kMaxFieldOfView, kDefaultFieldOfView);
}
void PlayerSettings::SetFieldOfView(float degrees) {
  F().fieldOfView.SetValue(Clamp(degrees, kMinFieldOfView, kMaxFieldOfView, kDefaultFieldOfView));
  Changed();
}
float PlayerSettings::LookSensitivity() {
  return Clamp(F().lookSensitivity.Value(), kMinLookSensitivity, kMaxLookSensitivity, kDefaultLookSensitivity);
}
void PlayerSettings::SetLookSensitivity(float multiplier) {
  F().lookSensitivity.SetValue(Clamp(multiplier, kMinLookSensitivity, kMaxLookSensitivity, kDefaultLookSensitivity));
  Changed();
}
bool PlayerSettings::InvertLook() { return F().invertLook.Value(); }
void PlayerSettings::SetInvertLook(bool invert) {
  F().invertLook.SetValue(invert);
  Changed();
}
HighlightStyle PlayerSettings::RevealHighlightStyle() {
  const HighlightStyle s = F().highlightStyle.Value();
  // Any value other than Tint, even one outside the enum, reads as Stripes.
  return s == HighlightStyle::Tint ? HighlightStyle::Tint : HighlightStyle::Stripes;
}
void PlayerSettings::SetRevealHighlightStyle(HighlightStyle style) {
  F().highlightStyle.SetValue(style);
  Changed();
}
bool PlayerSettings::FullScreen() { return F().fullScreen.Value(); }
void PlayerSettings::SetFullScreen(bool fullScreen) {
  F().fullScreen.SetValue(fullScreen);
  Changed();
}
float PlayerSettings::MasterVolume() { return Clamp(F().masterVolume.Value(), 0.0f, 1.0f, 1.0f); }
void PlayerSettings::SetMasterVolume(float volume) {
  F().masterVolume.SetValue(Clamp(volume, 0.0f, 1.0f, 1.0f));
  Changed();
}
int PlayerSettings::TargetFrameRate() {
  // Only the two choices the menu offers: anything else in the file reads as the default.
  const int fps = F().targetFrameRate.Value();
  return fps == 30 || fps == 60 ? fps : kDefaultTargetFrameRate;
}
void PlayerSettings::SetTargetFrameRate(int fps) {
  // A request for 45 is stored as 60.
  F().targetFrameRate.SetValue(fps == 30 ? 30 : kDefaultTargetFrameRate);
  Changed();
}
