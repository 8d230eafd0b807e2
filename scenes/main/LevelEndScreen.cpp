// The level-end screen (the success panel with the level's picture, the character who cleaned
// it, the gems a first win paid, and the two payouts) and
// the coin flight that carries the payout into the top bar's counter.
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/economy/MoneyControl.h"
#include "game/model/economy/MoneyEntity.h"
#include "game/ui/MenuLevelEnd.h"
#include "game/ui/MenuManager.h"
#include "game/ui/TopBar.h"
#include "scenes/SceneKit.h"
#include "scenes/main/MainSceneParts.h"

using namespace jw;
using namespace scenekit;

namespace mainscene {

void BuildLevelEnd(const Interface& ui) {
  const MenuFrame f = MakeMenuFrame(ui, "MenuLevelEnd");
  auto* screen = f.holder->AddComponent<MenuLevelEnd>();
  WireMenu(screen, ui, f, "LevelEnd");
  screen->topBarOptions = TopBarOptions::CoinsHolder;
  Transform* root = &f.root->GetTransform();
  Panel(UiObject("Dim", root, {0.5f, 0.5f}, {0, 0}, {}), {0.0f, 0.0f, 0.0f, 0.45f}, "rounded:0");
  RectOf(root->GetChild(0)->GetSceneObject())->Stretch();

  SceneObject* panel = UiObject("SuccessPanel", root, {0.5f, 0.5f}, {900, 820}, {0, -20});
  Panel(panel, kPanel);
  Transform* p = &panel->GetTransform();
  Text* title = Label(UiObject("Title", p, {0.5f, 1.0f}, {860, 110}, {0, -75}), "SPARKLING CLEAN!", 76,
                      TextAlignment::MiddleCenter, kGold);
  title->SetBold(true);
  for (int i = 0; i < 3; ++i) {
    Panel(UiObject("Star", p, {0.5f, 1.0f}, {90, 90}, {-110.0f + 110.0f * i, -180}), kGold, "star")->SetRaycastTarget(false);
  }
  SceneObject* frame = UiObject("Picture", p, {0.5f, 0.5f}, {320, 320}, {0, 10});  // below the stars
  Panel(frame, {0.0f, 0.0f, 0.0f, 0.35f});
  auto* picture = UiObject("Image", &frame->GetTransform(), {0.5f, 0.5f}, {300, 300}, {})->AddComponent<Image>();
  picture->SetPreserveAspect(true);
  picture->SetRaycastTarget(false);
  screen->levelImage = picture;
  // Left of the picture the character who cleaned it; right of it the gems a first win paid.
  SceneObject* who = UiObject("Character", p, {0.5f, 0.5f}, {200, 260}, {-320, 40});
  auto* face = UiObject("Icon", &who->GetTransform(), {0.5f, 1.0f}, {180, 180}, {0, -90})->AddComponent<Image>();
  face->SetPreserveAspect(true);
  face->SetRaycastTarget(false);
  screen->characterImage = face;
  screen->characterNameText = Label(UiObject("Name", &who->GetTransform(), {0.5f, 0.0f}, {200, 56}, {0, 34}), "", 36,
                                    TextAlignment::MiddleCenter, kGold);
  SceneObject* gems = UiObject("GemsEarned", p, {0.5f, 0.5f}, {200, 100}, {320, 40});
  Text* earned = Label(gems, "", 52, TextAlignment::MiddleRight, kGem);
  earned->SetBold(true);
  Panel(UiObject("Gem", &gems->GetTransform(), {0.0f, 0.5f}, {70, 70}, {40, 0}), Color::White(), "gem")->SetRaycastTarget(false);
  earned->GetSceneObject()->SetActive(false);
  screen->gemsEarnedText = earned;
  screen->rewardButton =
      TextButton(p, "RewardButton", "200", {0.5f, 0.0f}, {380, 128}, {-200, 110}, kButtonGold, "eye");
  screen->nextLevelButton = TextButton(p, "NextButton", "100", {0.5f, 0.0f}, {380, 128}, {200, 110}, kButtonGreen, "coin");
  screen->levelSuccessPanel = panel;
  panel->SetActive(false);
  ui.menus->levelEndMenu = screen;
}

void BuildCoinFlight(const Interface& ui) {
  // Above the menus, in the middle of the screen; coins pop up below it and fly to the counter.
  SceneObject* node = UiObject("CoinFlight", ui.screen, {0.5f, 0.5f}, {10, 10}, {0, 0});
  const Template coin("Coin", [](Transform* parent) {
    SceneObject* o = UiObject("Coin", parent, {0.5f, 0.5f}, {72, 72}, {});
    Panel(o, Color::White(), "coin")->SetRaycastTarget(false);
    o->AddComponent<MoneyEntity>();
    return o;
  });
  node->SetActive(false);
  auto* money = node->AddComponent<MoneyControl>();
  money->moneyTemplate = TemplateOf<MoneyEntity>(coin);
  node->SetActive(true);
  (void)ui;
}

void WireCoinCounter(const Interface& ui) {
  MoneyControl* money = MoneyControl::Instance();
  TopBar* bar = ui.menus->topBar.Get();
  if (money != nullptr && bar != nullptr) money->coinHolder = bar->coinsHolder;
}

}  // namespace mainscene
