// The settings screen: the sound, music and vibration switches (music has its own saved flag;
// sound stays the master switch over it), links to the privacy policy and the
// terms, the support e-mail link, the button that reopens the consent form, the cheats button
// on in-house builds, and a footer with product, maker and version. Beyond those it holds the
// player's view, look, highlight, quality, frame rate, window and volume settings
// (PlayerSettings, QualityController); every change is saved and flushed at once.
//
// The link addresses are settings with defaults; only http, https and mailto links are handed
// to the system (Application::OpenURL), never through a shell.
#pragma once

#include <string>

#include "engine/core/Listen.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/MenuBase.h"
#include "game/ui/SettingStepper.h"
#include "game/ui/ToggleItem.h"

class MenuSettings : public MenuBase {
 public:
  jw::Handle<ToggleItem> toggleMusicButton;
  jw::Handle<ToggleItem> toggleSoundButton;
  jw::Handle<ToggleItem> toggleVibrationButton;
  jw::Handle<jw::Button> privacyButton;
  jw::Handle<jw::Button> termsButton;
  jw::Handle<jw::Button> contactUsButton;
  jw::Handle<jw::Button> updateConsentButton;
  jw::Handle<jw::Button> cheatsMenuButton;
  jw::Handle<jw::Text> audioButtonText;
  jw::Handle<jw::Text> footerText;

  // The player's own settings.
  jw::Handle<jetwash::SettingStepper> fieldOfViewStepper;
  jw::Handle<jetwash::SettingStepper> lookSensitivityStepper;
  jw::Handle<jetwash::SettingStepper> masterVolumeStepper;
  jw::Handle<jetwash::SettingStepper> qualityStepper;
  jw::Handle<jetwash::SettingStepper> frameRateStepper;
  jw::Handle<ToggleItem> invertLookToggle;
  jw::Handle<ToggleItem> stripedHighlightToggle;
  jw::Handle<ToggleItem> fullScreenToggle;

  // Link settings.
  std::string privacyPolicyUrl = kDefaultPrivacyPolicyUrl;
  std::string termsUrl = kDefaultTermsUrl;
  std::string supportEmail = kDefaultSupportEmail;
  static constexpr const char* kDefaultPrivacyPolicyUrl = "https://jetwash.game/privacy";
  static constexpr const char* kDefaultTermsUrl = "https://jetwash.game/terms";
  static constexpr const char* kDefaultSupportEmail = "support@jetwash.game";

  static constexpr float kFieldOfViewStep = 5.0f;
  static constexpr float kLookSensitivityStep = 0.25f;
  static constexpr float kMasterVolumeStep = 0.1f;

  void Show() override;

  void ToggleMusicOnClick();
  void ToggleSoundOnClick();
  void ToggleVibrationOnClick();
  void PrivacyOnClick();
  void TermsOnClick();
  void ContactUsOnClick();
  void UpdateConsentOnClick();
  void CheatsMenuOnClick();

  void StepFieldOfView(int _direction);
  void StepLookSensitivity(int _direction);
  void StepMasterVolume(int _direction);
  void StepQuality(int _direction);
  // 30 and 60 frames a second, either way round.
  void StepFrameRate(int _direction);
  void ToggleInvertLookOnClick();
  void ToggleHighlightOnClick();
  void ToggleFullScreenOnClick();

  // Percent-encodes UTF-8 for a link, spaces as "%20".
  static std::string MyEscapeURL(const std::string& _url);
  // The support link: subject and body with the device facts, percent-encoded.
  std::string ContactUsLink() const;
  std::string Footer() const;
  // The product name, the maker when it is someone else, and the version.
  static std::string FooterText(const std::string& product, const std::string& company, const std::string& version);

 protected:
  void Start() override;

 private:
  void RefreshPlayerSettings();

  // A setting changed elsewhere (full screen left by the browser) shows at once.
  jw::Subscription settingsChanged;
};
