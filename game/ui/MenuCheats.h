// The in-house cheats: add or clear coins and gems (through SaveData, so analytics, the top
// bar and the flush all happen as for a real change) and switch the frame-rate overlay.
// Reached from the settings menu on in-house builds only.
#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/MenuBase.h"

class MenuCheats : public MenuBase {
 public:
  MenuCheats() { popMenuOnBackButtonPressed = true; }

  jw::Handle<jw::Button> addCoinsSmallButton;
  jw::Handle<jw::Button> addCoinsMediumButton;
  jw::Handle<jw::Button> addCoinsLargeButton;
  jw::Handle<jw::Button> clearCoinsButton;
  jw::Handle<jw::Button> addGemsSmallButton;
  jw::Handle<jw::Button> addGemsMediumButton;
  jw::Handle<jw::Button> addGemsLargeButton;
  jw::Handle<jw::Button> clearGemsButton;
  jw::Handle<jw::Button> toggleFpsCounterButton;
  jw::Handle<jw::Text> smallCoinsText;
  jw::Handle<jw::Text> mediumCoinsText;
  jw::Handle<jw::Text> largeCoinsText;
  jw::Handle<jw::Text> smallGemsText;
  jw::Handle<jw::Text> mediumGemsText;
  jw::Handle<jw::Text> largeGemsText;

  static constexpr int CoinsAmountSmall = 100;
  static constexpr int CoinsAmountMedium = 1000;
  static constexpr int CoinsAmountLarge = 10000;
  static constexpr int GemsAmountSmall = 1;
  static constexpr int GemsAmountMedium = 10;
  static constexpr int GemsAmountLarge = 100;

 protected:
  void Start() override;
};
