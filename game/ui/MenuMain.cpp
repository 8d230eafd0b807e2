/*
 * Wires the title screen's buttons and carries out their actions, mostly by pushing another menu
 * onto MenuManager's stack. Start attaches the click handlers, while Show sets the rate button
 * before the base class shows the menu. The coin payout takes a longer way: the click asks for a
 * rewarded advert, and only its success callback pays.
 */
#include "game/ui/MenuMain.h"

#include "engine/core/Application.h"
#include "game/model/state/GameConstants.h"
#include "game/model/save/SaveData.h"
#include "game/model/services/AudioController.h"
#include "game/model/services/KTAdvertManager.h"
#include "game/ui/KTMsgBox.h"
#include "game/ui/MenuManager.h"

void MenuMain::Start() {
  if (jw::Button* b = playButton.Get()) b->AddListener([this] { PlayOnClick(); });
  if (jw::Button* b = videoAdCoinsButton.Get()) b->AddListener([this] { VideoAdCoinsOnClick(); });
  if (jw::Button* b = charactersButton.Get()) b->AddListener([this] { CharactersOnClick(); });
  if (jw::Button* b = btnRateMe.Get()) b->AddListener([this] { RateOnClick(); });
}

bool MenuMain::HasRateLink() const {
  const bool web = rateUrl.rfind("https://", 0) == 0 || rateUrl.rfind("http://", 0) == 0;
  return web && jw::IsOpenableLink(rateUrl);
}

void MenuMain::RateOnClick() {
  if (!HasRateLink()) return;
  AudioController::PlayButtonClick();
  jw::Application::OpenURL(rateUrl);
}

void MenuMain::CharactersOnClick() {
  MenuManager* manager = MenuManager::Instance();
  if (manager != nullptr && charactersMenu) manager->PushMenu(charactersMenu.Get());
}

void MenuMain::Show() {
  if (jw::Button* b = btnRateMe.Get()) b->GetSceneObject()->SetActive(HasRateLink());
  MenuBase::Show();
  // Runs after the base Show because PushMenu hides the current top, this menu; in the other order
  // this menu would be shown last, over the tool menu.
  if (SaveData::FirstOpen()) {
    if (MenuManager* manager = MenuManager::Instance()) manager->PushMenu(manager->toolSelectionMenu.Get());
  }
}

void MenuMain::PlayOnClick() {
  if (MenuManager* manager = MenuManager::Instance()) manager->PushMenu(manager->toolSelectionMenu.Get());
}

void MenuMain::VideoAdCoinsOnClick() {
  // The advert may finish after this menu is destroyed. The handle then reads as none and nothing
  // is paid, where a captured this would dangle.
  jw::Handle<MenuMain> self(this);
  KTAdvertManager::Rewarded().Show(
      kVideoAdPlacement,
      [self] {
        if (MenuMain* menu = self.Get()) menu->VideoAdCoinsWatched();
      },
      [] { KTMsgBox::ShowAdFailedMessage(); });
}

void MenuMain::VideoAdCoinsWatched() {
  AudioController::OnCashChanged();
  SaveData::AddCoins(kVideoAdCoins);
  if (jw::Button* b = videoAdCoinsButton.Get()) b->GetSceneObject()->SetActive(false);
}

void MenuMain::OnBackButtonPressed() {
  KTMsgBox::Show("Quit Game?", "Are you sure you want to quit the game?", KTMsgBoxType::YesNo,
                 [](KTMsgBoxResponse answer) {
                   if (answer == KTMsgBoxResponse::Yes && !GameConstants::IsEditor()) jw::Application::Quit();
                 });
}
