/*
 * Wires the cheat buttons to the save data and the frame-rate overlay, and labels them with their
 * amounts. Start does it all once; a press then goes straight to SaveData or FPS, and the menu
 * keeps no state of its own.
 */
#include "game/ui/MenuCheats.h"

#include <functional>

#include "engine/ui/NumberFormat.h"
#include "game/model/save/SaveData.h"
#include "game/ui/FPS.h"

namespace {

// A button that is not wired in the scene is skipped, so its action is simply not offered.
void Bind(const jw::Handle<jw::Button>& button, std::function<void()> action) {
  if (jw::Button* b = button.Get()) b->AddListener(std::move(action));
}

void Label(const jw::Handle<jw::Text>& text, const char* pattern, int amount) {
  if (jw::Text* t = text.Get()) t->SetText(jw::Format(pattern, amount));
}

constexpr const char* kCoinLabel = "+ <sprite name=\"coin\">{0:N0}";
constexpr const char* kGemLabel = "+ <sprite name=\"gem\">{0:N0}";

}  // namespace

void MenuCheats::Start() {
  Bind(addCoinsSmallButton, [] { SaveData::AddCoins(CoinsAmountSmall); });
  Bind(addCoinsMediumButton, [] { SaveData::AddCoins(CoinsAmountMedium); });
  Bind(addCoinsLargeButton, [] { SaveData::AddCoins(CoinsAmountLarge); });
  Bind(clearCoinsButton, [] { SaveData::SetCoins(0); });
  Bind(addGemsSmallButton, [] { SaveData::AddGems(GemsAmountSmall); });
  Bind(addGemsMediumButton, [] { SaveData::AddGems(GemsAmountMedium); });
  Bind(addGemsLargeButton, [] { SaveData::AddGems(GemsAmountLarge); });
  Bind(clearGemsButton, [] { SaveData::SetGems(0); });
  // Looks the overlay up at each press, so it need not exist when this menu starts.
  Bind(toggleFpsCounterButton, [] {
    if (FPS* fps = FPS::Instance()) fps->ToggleActiveState();
  });
  // Labels use the same constants as the button actions, so changing an amount changes both.
  Label(smallCoinsText, kCoinLabel, CoinsAmountSmall);
  Label(mediumCoinsText, kCoinLabel, CoinsAmountMedium);
  Label(largeCoinsText, kCoinLabel, CoinsAmountLarge);
  Label(smallGemsText, kGemLabel, GemsAmountSmall);
  Label(mediumGemsText, kGemLabel, GemsAmountMedium);
  Label(largeGemsText, kGemLabel, GemsAmountLarge);
}
