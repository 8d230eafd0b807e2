/*
 * Offers an amount of coins and pays it out when a rewarded advert reports success. Initialize
 * stores the amount and shows the panel; VideoAdCoinsWatched later reads the same field to credit
 * it, then hides the panel. The button listeners last from OnEnable to OnDisable.
 */
#include "game/ui/economy/OutOfCash.h"

#include <string>

#include "game/model/save/SaveData.h"
#include "game/model/services/AudioController.h"
#include "game/model/services/KTAdvertManager.h"
#include "game/ui/KTMsgBox.h"

void OutOfCash::OnEnable() {
  if (jw::Button* ok = okButton.Get()) okListener = ok->AddListener([this] { ClosePanel(); });
  if (jw::Button* ad = watchAdButton.Get()) watchAdListener = ad->AddListener([this] { OnRewardedAd(); });
}

// Removes by stored id what OnEnable added. Without this, a disable and enable would leave two
// listeners on a button and one press would act twice.
void OutOfCash::OnDisable() {
  if (jw::Button* ok = okButton.Get()) ok->onClick.Unsubscribe(okListener);
  if (jw::Button* ad = watchAdButton.Get()) ad->onClick.Unsubscribe(watchAdListener);
  okListener = watchAdListener = 0;
}

void OutOfCash::LateUpdate() {
  // Later than every Update, so a screen left this frame takes the panel along before drawing.
  const jw::SceneObject* owner = ownerScreen.Get();
  // ActiveInHierarchy is also false when a parent of the owner is hidden, so the owner need not be
  // switched off itself.
  if (owner != nullptr && !owner->ActiveInHierarchy() && IsPanelShowing()) ClosePanel();
}

void OutOfCash::Initialize(int _earnAmount) {
  DisplayPanel();
  earnAmount = _earnAmount;
  if (jw::Text* label = earnAmountText.Get()) label->SetText(std::to_string(earnAmount));
}

void OutOfCash::DisplayPanel() {
  if (jw::SceneObject* panel = _panel.Get()) panel->SetActive(true);
}

bool OutOfCash::IsPanelShowing() const {
  const jw::SceneObject* panel = _panel.Get();
  return panel != nullptr && panel->ActiveSelf();
}

void OutOfCash::ClosePanel() {
  if (jw::SceneObject* panel = _panel.Get()) panel->SetActive(false);
}

void OutOfCash::OnRewardedAd() {
  AudioController::PlayButtonClick();
  // The reward may arrive after this panel's scene has gone.
  jw::Handle<OutOfCash> self(this);
  KTAdvertManager::Rewarded().Show(
      kPlacement,
      [self] {
        if (OutOfCash* panel = self.Get()) panel->VideoAdCoinsWatched();
      },
      [] { KTMsgBox::ShowAdFailedMessage(); });
}

// Pays whatever earnAmount holds when the reward arrives.
void OutOfCash::VideoAdCoinsWatched() {
  AudioController::OnCashChanged();
  SaveData::AddCoins(earnAmount);
  ClosePanel();
}
