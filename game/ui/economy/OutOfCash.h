// The panel a purchase the player cannot afford opens: it offers the missing coins for a
// rewarded advert ("LevelSelectionUnlock" placement). OK closes it without payment; a paid-out
// advert adds the coins, plays the cash sound and closes it; a failed advert shows the advert
// failure message and leaves the panel open. The purchase itself is not retried.
// It belongs to the screen it was opened over (`ownerScreen`, the tool menu's root): when that
// screen hides, by back, the top bar or the HUD's return, the panel closes with it, so it never
// waits over the main menu or the HUD.
// Scene singleton; only `_panel` is shown and hidden, the component stays active. Main thread.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/model/util/Singleton.h"

class OutOfCash : public Singleton<OutOfCash> {
 public:
  jw::Handle<jw::SceneObject> _panel;
  jw::Handle<jw::Button> okButton;
  jw::Handle<jw::Button> watchAdButton;
  jw::Handle<jw::Text> earnAmountText;
  // Authored: the screen the panel is opened over; none, and it stays until closed.
  jw::Handle<jw::SceneObject> ownerScreen;
  int earnAmount = 0;

  void Initialize(int _earnAmount);
  void DisplayPanel();
  bool IsPanelShowing() const;

  static constexpr const char* kPlacement = "LevelSelectionUnlock";

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void ClosePanel();
  void OnRewardedAd();
  void VideoAdCoinsWatched();

  jw::ListenerId okListener = 0;
  jw::ListenerId watchAdListener = 0;
};
