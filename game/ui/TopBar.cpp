/*
 * Fits the shared strip to whichever menu is current. Start wires the buttons and one listener for
 * currency changes; SetUp then picks what to show from the menu's flags, and UpdateCurrencyText
 * rereads both balances from SaveData, so the bar keeps no amounts of its own. ShakeCoinHolder
 * stands apart from that path and reports its end through a callback.
 */
#include "game/ui/TopBar.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/NumberFormat.h"
#include "game/model/save/SaveData.h"
#include "game/ui/ExtensionMethods.h"
#include "game/ui/MenuBase.h"
#include "game/ui/MenuManager.h"

namespace {
void SetButtonShown(const jw::Handle<jw::Button>& b, bool shown) {
  if (jw::Button* button = b.Get()) button->GetSceneObject()->SetActive(shown);
}
}  // namespace

void TopBar::Start() {
  if (jw::Button* b = settingsButton.Get()) {
    b->AddListener([] {
      if (MenuManager* m = MenuManager::Instance()) m->DisplaySettingsMenu();
    });
  }
  if (jw::Button* b = backButton.Get()) {
    b->AddListener([] {
      if (MenuManager* m = MenuManager::Instance()) m->BackButtonPressed();
    });
  }
  if (jw::Button* b = gemsButton.Get()) {
    jw::Handle<TopBar> self(this);
    b->AddListener([self] {
      if (TopBar* bar = self.Get()) bar->GemsOnClick();
    });
  }
  // The broadcast outlives this scene: listen through a weak handle and leave on destroy.
  jw::Handle<TopBar> self(this);
  currencyListener = SaveData::currencyUpdated.Subscribe([self] {
    if (TopBar* bar = self.Get()) bar->UpdateCurrencyText();
  });
  // This flag, not the listener id, tells OnDestroy whether there is a listener to remove, so a
  // bar destroyed before Start leaves the broadcast alone.
  subscribed = true;
}

void TopBar::OnDestroy() {
  if (subscribed) SaveData::currencyUpdated.Unsubscribe(currencyListener);
  subscribed = false;
}

void TopBar::SetUp(MenuBase* _menu) {
  currentMenu = _menu;
  if (_menu == nullptr) return;
  const TopBarOptions options = _menu->topBarOptions;
  // Nothing is zero and has no bit to test for, so it is compared directly.
  if (options == TopBarOptions::Nothing) {
    if (jw::SceneObject* p = panel.Get()) p->SetActive(false);
    return;
  }
  // The two buttons share one place in the logic: a menu that asks for both gets the settings
  // button only.
  if (ExtensionMethods::UnsafeHasFlags(options, TopBarOptions::SettingsButton)) {
    SetButtonShown(settingsButton, true);
    SetButtonShown(backButton, false);
  } else {
    SetButtonShown(settingsButton, false);
    SetButtonShown(backButton, ExtensionMethods::UnsafeHasFlags(options, TopBarOptions::BackButton));
  }
  // CoinsHolder alone (8) shows both counters; GemsHolder alone (4) shows just the gems.
  const bool showCoins = ExtensionMethods::UnsafeHasFlags(options, TopBarOptions::CoinsHolder);
  if (jw::SceneObject* coins = coinsHolder.Get()) coins->SetActive(showCoins);
  // The gems show wherever the coins do, and where a menu asks for them alone.
  if (jw::SceneObject* gems = gemsHolder.Get()) {
    gems->SetActive(showCoins || ExtensionMethods::UnsafeHasFlags(options, TopBarOptions::GemsHolder));
  }
  // Written before the panel is switched on, so the bar appears with current figures.
  UpdateCurrencyText();
  if (jw::SceneObject* p = panel.Get()) p->SetActive(true);
}

void TopBar::UpdateCurrencyText() {
  if (jw::Text* gems = gemsAmountText.Get()) gems->SetText(jw::ToString(SaveData::Gems(), "N0"));
  if (jw::Text* coins = coinsAmountText.Get()) coins->SetText(jw::ToString(SaveData::Coins(), "N0"));
}

// The callback runs even without a holder, at once, because MoneyControl waits for it before it
// allows another shake. Otherwise it runs after both scale steps, about 0.16 s later.
void TopBar::ShakeCoinHolder(std::function<void()> _callback) {
  jw::SceneObject* holder = coinsHolder.Get();
  if (holder == nullptr) {
    if (_callback) _callback();
    return;
  }
  jw::Transform& t = holder->GetTransform();
  auto sequence = jw::Tweens::Sequence();
  sequence->Append(jw::Tweens::Scale(t, jw::Vector3::One() * kShakeScale, kShakeSeconds));
  sequence->Append(jw::Tweens::Scale(t, jw::Vector3::One(), kShakeSeconds));
  sequence->AppendCallback([cb = std::move(_callback)] {
    if (cb) cb();
  });
  // Stops with the counter, so the callback never runs into a freed scene.
  sequence->SetLifeToken(holder->LifeToken());
}
