// The level-end screen: opened when every part of the level's object is clean. It unlocks the
// next level at once and offers the standard payout (100 coins, then an interstitial advert)
// or a rewarded advert for 200 (no interstitial). Either way the buttons go, coins fly into
// the counter, the total rises 1.5 s later, and 1 s after that the level closes and the stack
// becomes the main menu with the level list on top. The back button cannot leave this screen.
// Instance() is set when the component is created; it listens for the cleaning code's
// level-won announcement. The component must sit on an object that stays active while the
// menu is hidden: it owns the payout sequence. Main thread only.
#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/MenuBase.h"

class MenuLevelEnd : public MenuBase {
 public:
  MenuLevelEnd();
  ~MenuLevelEnd() override;

  static MenuLevelEnd* Instance();

  static constexpr int kStandardPayout = 100;
  static constexpr int kRewardedPayout = 200;
  static constexpr const char* kRewardPlacement = "LevelEndVideoCoins";

  // Authored.
  jw::Handle<jw::SceneObject> levelSuccessPanel;
  jw::Handle<jw::Button> rewardButton;
  jw::Handle<jw::Button> nextLevelButton;
  jw::Handle<jw::Image> levelImage;
  // Authored, optional: the selected character's picture and name, and the gems a first win
  // paid ("+2", shown only then).
  jw::Handle<jw::Image> characterImage;
  jw::Handle<jw::Text> characterNameText;
  jw::Handle<jw::Text> gemsEarnedText;

  // Opens the screen on top of the HUD; false does nothing.
  void ShowEndScreen(bool _isSuccess);

  void Show() override;
  void OnBackButtonPressed() override {}

  void OnReward();
  // The advert service's completion: may come from any thread, so it only hands over.
  void VideoAdCoinsWatched();
  jw::Coroutine OnNextLevelClick(int _earnAmount, bool _fromRewarded);
  void OnAnimatedHide();

 protected:
  void Start() override { BindOnce(); }

 private:
  void BindOnce();

  static inline jw::Handle<MenuLevelEnd> instance;
  jw::ListenerId wonListener = 0;
  bool bound = false;
};
