/*
 * Runs the settings screen: a click changes a setting, and the control is then redrawn from the
 * value read back or just set. Sound, music and vibration have handlers that redraw their own
 * toggle. The steppers and the other toggles go through PlayerSettings or QualityController and
 * are redrawn together by RefreshPlayerSettings, which also runs when PlayerSettings announces a
 * change. Start binds the controls, and Show refreshes the view before the base class shows the
 * menu.
 */
#include "game/ui/MenuSettings.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Application.h"
#include "engine/platform/Haptics.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/flow/QualityController.h"
#include "game/model/save/PlayerSettings.h"
#include "game/model/save/SaveData.h"
#include "game/model/services/AudioController.h"
#include "game/model/services/KTConsentManagement.h"
#include "game/model/services/KTNativeUtilsManager.h"
#include "game/ui/MenuManager.h"

using namespace jetwash;

namespace {

// The Bind overloads accept a control the scene lacks: an empty handle binds nothing, so Start can
// list every control without checks.
void Bind(const jw::Handle<jw::Button>& button, std::function<void()> action) {
  if (jw::Button* b = button.Get()) b->AddListener(std::move(action));
}

void Bind(const jw::Handle<ToggleItem>& toggle, std::function<void()> action) {
  if (ToggleItem* t = toggle.Get()) Bind(t->Button, std::move(action));
}

// Joins two buttons into one handler that takes a direction, -1 or 1. Each lambda keeps its own
// copy of step, since the parameter ends with this call.
void Bind(const jw::Handle<SettingStepper>& stepper, std::function<void(int)> step) {
  if (SettingStepper* s = stepper.Get()) {
    Bind(s->decreaseButton, [step] { step(-1); });
    Bind(s->increaseButton, [step] { step(1); });
  }
}

void ShowToggle(const jw::Handle<ToggleItem>& toggle, bool state) {
  if (ToggleItem* t = toggle.Get()) t->ToggleButton(state);
}

void ShowValue(const jw::Handle<SettingStepper>& stepper, const std::string& text) {
  if (SettingStepper* s = stepper.Get()) s->SetValueText(text);
}

// The format must hold exactly one floating-point conversion: "%.2fx" turns 1.5 into "1.50x". Text
// beyond 31 characters is cut off by snprintf.
std::string Fixed(float value, const char* format) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, static_cast<double>(value));
  return buffer;
}

}  // namespace

void MenuSettings::Start() {
  Bind(toggleMusicButton, [this] { ToggleMusicOnClick(); });
  Bind(toggleSoundButton, [this] { ToggleSoundOnClick(); });
  Bind(toggleVibrationButton, [this] { ToggleVibrationOnClick(); });
  Bind(privacyButton, [this] { PrivacyOnClick(); });
  Bind(termsButton, [this] { TermsOnClick(); });
  Bind(contactUsButton, [this] { ContactUsOnClick(); });
  Bind(updateConsentButton, [this] { UpdateConsentOnClick(); });
  Bind(cheatsMenuButton, [this] { CheatsMenuOnClick(); });
  Bind(fieldOfViewStepper, [this](int d) { StepFieldOfView(d); });
  Bind(lookSensitivityStepper, [this](int d) { StepLookSensitivity(d); });
  Bind(masterVolumeStepper, [this](int d) { StepMasterVolume(d); });
  Bind(qualityStepper, [this](int d) { StepQuality(d); });
  Bind(frameRateStepper, [this](int d) { StepFrameRate(d); });
  Bind(invertLookToggle, [this] { ToggleInvertLookOnClick(); });
  Bind(stripedHighlightToggle, [this] { ToggleHighlightOnClick(); });
  Bind(fullScreenToggle, [this] { ToggleFullScreenOnClick(); });
  // Show does not redraw this toggle; it is set here and afterwards by its own click handler.
  ShowToggle(toggleVibrationButton, SaveData::VibrationEnabled());
  settingsChanged = jw::Listen(this, PlayerSettings::changed.Current(), [](MenuSettings& m) { m.RefreshPlayerSettings(); });
}

void MenuSettings::Show() {
  // Decided at each opening, so a change in consent status since the last visit takes effect.
  if (jw::Button* b = updateConsentButton.Get()) b->GetSceneObject()->SetActive(KTConsentManagement::CanUpdateConsentStatus());
  if (jw::Button* b = cheatsMenuButton.Get()) b->GetSceneObject()->SetActive(KTNativeUtilsManager::IsInHouseDevBuild());
  ShowToggle(toggleSoundButton, SaveData::SoundEnabled());
  ShowToggle(toggleMusicButton, SaveData::MusicEnabled());
  if (jw::Text* t = footerText.Get()) t->SetText(Footer());
  RefreshPlayerSettings();
  MenuBase::Show();
}

std::string MenuSettings::Footer() const {
  return FooterText(jw::Application::ProductName(), jw::Application::CompanyName(), jw::Application::Version());
}

// Joins the parts with gaps of eight spaces. "Game", "Maker" and "1.2" give the game, the maker
// and "v1.2"; an empty company drops out together with its gap, leaving the game and "v1.2".
std::string MenuSettings::FooterText(const std::string& product, const std::string& company, const std::string& version) {
  // A maker of the same name as the game would read as the name twice.
  const std::string maker = company.empty() || company == product ? std::string() : "        " + company;
  return product + maker + "        v" + version;
}

void MenuSettings::ToggleSoundOnClick() {
  AudioController::SetAudioEnabled(!SaveData::SoundEnabled());
  // Reads the flag again instead of reusing the requested value, so the toggle shows what SaveData
  // holds after the call.
  ShowToggle(toggleSoundButton, SaveData::SoundEnabled());
}

void MenuSettings::ToggleMusicOnClick() {
  AudioController::SetMusicEnabled(!SaveData::MusicEnabled());
  ShowToggle(toggleMusicButton, SaveData::MusicEnabled());
}

// The saved flag and the haptics switch are separate, so both are given the same value; saving
// alone would not pass the choice on to Haptics from here.
void MenuSettings::ToggleVibrationOnClick() {
  const bool on = !SaveData::VibrationEnabled();
  SaveData::SetVibrationEnabled(on);
  jw::Haptics::Get().SetEnabled(on);
  ShowToggle(toggleVibrationButton, on);
}

void MenuSettings::PrivacyOnClick() { jw::Application::OpenURL(privacyPolicyUrl); }

void MenuSettings::TermsOnClick() { jw::Application::OpenURL(termsUrl); }

void MenuSettings::ContactUsOnClick() { jw::Application::OpenURL(ContactUsLink()); }

void MenuSettings::UpdateConsentOnClick() { KTConsentManagement::ShowConsentForm(); }

void MenuSettings::CheatsMenuOnClick() {
  if (MenuManager* manager = MenuManager::Instance()) manager->PushMenu(manager->cheatsMenu.Get());
}

// Percent-encodes each byte outside the letters, digits and "-_.~". The high four bits pick the
// first hex digit and the low four the second: "&" (0x26) becomes "%26" and a newline (0x0A)
// "%0A". A UTF-8 character yields one escape per byte, so "é" becomes "%C3%A9". Spaces pass
// through "+" and are turned by the second loop.
std::string MenuSettings::MyEscapeURL(const std::string& _url) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(_url.size() * 3);
  // The byte must be unsigned: as a negative signed char, 0xC3 would make c >> 4 index before the
  // start of kHex.
  for (const unsigned char c : _url) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '_' || c == '.' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  // Mail programs read "+" literally; spaces must come out as "%20". A "+" of the text itself
  // was encoded as "%2B" above, so only spaces are turned.
  std::string spaced;
  spaced.reserve(out.size());
  for (const char c : out) {
    if (c == '+') spaced += "%20";
    else spaced += c;
  }
  return spaced;
}

// Subject and body are escaped separately, before joining; a raw "&" in the product name or device
// model would otherwise end its field early. The "?", "&" and "=" added here must stay unescaped,
// as they divide the link. supportEmail goes in as it is.
std::string MenuSettings::ContactUsLink() const {
  const std::string subject = MyEscapeURL("What I think of " + jw::Application::ProductName());
  const std::string body = MyEscapeURL("\n\n\n\n\n\n\nModel: " + jw::SystemInfo::DeviceModel() +
                                       "\nOperating System: " + jw::SystemInfo::OperatingSystem() +
                                       "\nApp Version: " + jw::Application::Version());
  return "mailto:" + supportEmail + "?subject=" + subject + "&body=" + body;
}

// No range is checked here. The refresh reads the value back, so the screen shows what
// PlayerSettings kept and not what was asked for.
void MenuSettings::StepFieldOfView(int _direction) {
  PlayerSettings::SetFieldOfView(PlayerSettings::FieldOfView() + kFieldOfViewStep * static_cast<float>(_direction));
  RefreshPlayerSettings();
}

void MenuSettings::StepLookSensitivity(int _direction) {
  PlayerSettings::SetLookSensitivity(PlayerSettings::LookSensitivity() +
                                     kLookSensitivityStep * static_cast<float>(_direction));
  RefreshPlayerSettings();
}

void MenuSettings::StepMasterVolume(int _direction) {
  // Whole tenths, so repeated steps land on 0 and 1 exactly.
  const float tenths = std::round(PlayerSettings::MasterVolume() * 10.0f) + static_cast<float>(_direction);
  // A stored 0.73 rounds to 7 tenths, and one step up gives 8. This works only while
  // kMasterVolumeStep is one tenth. A step up from 1 asks for 11 tenths, so any limit is left to
  // PlayerSettings.
  PlayerSettings::SetMasterVolume(tenths * kMasterVolumeStep);
  RefreshPlayerSettings();
}

// Steps through the levels in a ring: up from High gives Low, and down from Low gives High. A
// level below Low counts as Low before the step, so the first press up gives the level after Low.
// This relies on the enum values running without gaps from Low to High.
void MenuSettings::StepQuality(int _direction) {
  QualityController* quality = QualityController::Instance();
  int level = static_cast<int>(quality->QualityLevel());
  if (level < static_cast<int>(QualityLevel::Low)) level = static_cast<int>(QualityLevel::Low);
  level += _direction;
  if (level < static_cast<int>(QualityLevel::Low)) level = static_cast<int>(QualityLevel::High);
  if (level > static_cast<int>(QualityLevel::High)) level = static_cast<int>(QualityLevel::Low);
  quality->OverrideQualityLevel(static_cast<QualityLevel>(level));
  jw::PreferenceStore::Current().Save();
  RefreshPlayerSettings();
}

// There are two choices, so both buttons do the same and the direction is ignored. Any rate other
// than 30 goes to 30: 60 becomes 30, and the next press gives 60 again.
void MenuSettings::StepFrameRate(int) {
  PlayerSettings::SetTargetFrameRate(PlayerSettings::TargetFrameRate() == 30 ? 60 : 30);
  RefreshPlayerSettings();
}

void MenuSettings::ToggleInvertLookOnClick() {
  PlayerSettings::SetInvertLook(!PlayerSettings::InvertLook());
  RefreshPlayerSettings();
}

void MenuSettings::ToggleHighlightOnClick() {
  // Any style other than Stripes switches to Stripes, matching RefreshPlayerSettings, which draws
  // the toggle as on for Stripes alone.
  PlayerSettings::SetRevealHighlightStyle(PlayerSettings::RevealHighlightStyle() == HighlightStyle::Stripes
                                              ? HighlightStyle::Tint
                                              : HighlightStyle::Stripes);
  RefreshPlayerSettings();
}

void MenuSettings::ToggleFullScreenOnClick() {
  PlayerSettings::SetFullScreen(!PlayerSettings::FullScreen());
  RefreshPlayerSettings();
}

// Only reads settings and must stay that way: it also runs from the change listener, so a setter
// called here could announce another change and come straight back in.
void MenuSettings::RefreshPlayerSettings() {
  ShowValue(fieldOfViewStepper, Fixed(PlayerSettings::FieldOfView(), "%.0f"));
  ShowValue(lookSensitivityStepper, Fixed(PlayerSettings::LookSensitivity(), "%.2fx"));
  // The volume is a fraction shown as a percentage: 0.7 reads "70%". Rounding to whole numbers
  // hides float error such as 69.99999.
  ShowValue(masterVolumeStepper, Fixed(PlayerSettings::MasterVolume() * 100.0f, "%.0f%%"));
  ShowValue(qualityStepper, QualityController::NameFor(QualityController::Instance()->QualityLevel()));
  ShowValue(frameRateStepper, std::to_string(PlayerSettings::TargetFrameRate()));
  ShowToggle(invertLookToggle, PlayerSettings::InvertLook());
  ShowToggle(stripedHighlightToggle, PlayerSettings::RevealHighlightStyle() == HighlightStyle::Stripes);
  ShowToggle(fullScreenToggle, PlayerSettings::FullScreen());
}
