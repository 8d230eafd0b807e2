// The title screen at the bottom of the menu stack: play goes to the tool menu (a first-time
// player is sent there as soon as the menu shows, until a level has been started), a rewarded
// advert pays 100 coins once per scene load, and back asks whether to quit. The rate button
// opens the rating page, a setting with a default; only an http or https address is opened
// (through Application::OpenURL, as the settings' links are), and without one the button hides.
#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "game/ui/MenuBase.h"

class MenuMain : public MenuBase {
 public:
  jw::Handle<jw::Button> playButton;
  jw::Handle<jw::Button> videoAdCoinsButton;
  jw::Handle<jw::Button> btnRateMe;
  std::string rateUrl = kDefaultRateUrl;
  static constexpr const char* kDefaultRateUrl = "https://jetwash.game/rate";
  // The characters screen, when the scene has one.
  jw::Handle<jw::Button> charactersButton;
  jw::Handle<MenuBase> charactersMenu;

  void Show() override;
  void OnBackButtonPressed() override;
  void PlayOnClick();
  void VideoAdCoinsOnClick();
  void CharactersOnClick();
  void RateOnClick();
  // rateUrl is an http or https address the link opener accepts.
  bool HasRateLink() const;

  static constexpr int kVideoAdCoins = 100;
  static constexpr const char* kVideoAdPlacement = "MainMenuVideoCoins";

 protected:
  void Start() override;

 private:
  void VideoAdCoinsWatched();
};
