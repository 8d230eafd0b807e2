// The strip shared by every menu: settings button, back button and the gem and coin counters.
// Each menu's Show calls SetUp with itself and the bar shows what that menu's topBarOptions ask
// for; the gem counter shows wherever the coin counter does (or for GemsHolder alone). The
// counters follow every change of the saved currencies (SaveData::currencyUpdated);
// the coin counter shakes when flying coins land in it. Reached as MenuManager::Instance()->topBar.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class MenuBase;

class TopBar : public jw::Component {
 public:
  jw::Handle<MenuBase> currentMenu;
  jw::Handle<jw::Button> settingsButton;
  jw::Handle<jw::Button> backButton;
  jw::Handle<jw::Button> gemsButton;
  jw::Handle<jw::Text> gemsAmountText;
  jw::Handle<jw::Text> coinsAmountText;
  jw::Handle<jw::SceneObject> panel;
  jw::Handle<jw::SceneObject> gemsHolder;
  jw::Handle<jw::SceneObject> coinsHolder;

  void SetUp(MenuBase* _menu);
  void UpdateCurrencyText();
  // Scale the coin counter to 1.2 and back (0.08 s each way), then run the callback.
  void ShakeCoinHolder(std::function<void()> _callback);
  void GemsOnClick() {}

  static constexpr float kShakeScale = 1.2f;
  static constexpr float kShakeSeconds = 0.08f;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  jw::ListenerId currencyListener = 0;
  bool subscribed = false;
};
