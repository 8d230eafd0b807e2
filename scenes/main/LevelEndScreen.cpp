// The level-end screen (the success panel with the object before and after, the character who
// cleaned it, the gems a first win paid, the replay and save-picture buttons, the two payouts,
// and the replay's caption) and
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
  // The replay's caption, and what steps aside for the replay: the panel and its dim.
  SceneObject* caption = UiObject("ReplayCaption", root, {0.5f, 0.0f}, {600, 100}, {0, 150});
  Panel(caption, kPanel);
  Label(UiObject("Text", &caption->GetTransform(), {0.5f, 0.5f}, {560, 84}, {}), "REPLAY", 56, TextAlignment::MiddleCenter, kGold)
      ->SetBold(true);
  caption->SetActive(false);
  SceneObject* hidden = UiObject("ReplayHidden", root, {0.5f, 0.5f}, {0, 0}, {});
  RectOf(hidden)->Stretch();
  screen->replayHidden = hidden;
  screen->replayShown = caption;
  root = &hidden->GetTransform();
  SceneObject* dim = UiObject("Dim", root, {0.5f, 0.5f}, {0, 0}, {});
  Panel(dim, {0.0f, 0.0f, 0.0f, 0.45f}, "rounded:0");
  RectOf(dim)->Stretch();

  SceneObject* panel = UiObject("SuccessPanel", root, {0.5f, 0.5f}, {900, 820}, {0, -20});
  Panel(panel, kPanel);
  Transform* p = &panel->GetTransform();
  Text* title = Label(UiObject("Title", p, {0.5f, 1.0f}, {860, 100}, {0, -66}), "SPARKLING CLEAN!", 72,
                      TextAlignment::MiddleCenter, kGold);
  title->SetBold(true);
  for (int i = 0; i < 3; ++i) {
    Panel(UiObject("Star", p, {0.5f, 1.0f}, {70, 70}, {-90.0f + 90.0f * i, -152}), kGold, "star")->SetRaycastTarget(false);
  }
  // The object before and after, side by side in one picture, below the stars.
  SceneObject* frame = UiObject("Picture", p, {0.5f, 1.0f}, {520, 270}, {0, -330});
  Panel(frame, {0.0f, 0.0f, 0.0f, 0.35f});
  auto* picture = UiObject("Image", &frame->GetTransform(), {0.5f, 0.5f}, {500, 250}, {})->AddComponent<Image>();
  picture->SetPreserveAspect(true);
  picture->SetRaycastTarget(false);
  screen->levelImage = picture;
  // Left of the picture the character who cleaned it; right of it the gems a first win paid.
  SceneObject* who = UiObject("Character", p, {0.5f, 1.0f}, {170, 220}, {-355, -330});
  auto* face = UiObject("Icon", &who->GetTransform(), {0.5f, 1.0f}, {150, 150}, {0, -75})->AddComponent<Image>();
  face->SetPreserveAspect(true);
  face->SetRaycastTarget(false);
  screen->characterImage = face;
  screen->characterNameText = Label(UiObject("Name", &who->GetTransform(), {0.5f, 0.0f}, {170, 50}, {0, 28}), "", 34,
                                    TextAlignment::MiddleCenter, kGold);
  SceneObject* gems = UiObject("GemsEarned", p, {0.5f, 1.0f}, {150, 90}, {355, -330});
  Text* earned = Label(gems, "", 48, TextAlignment::MiddleRight, kGem);
  earned->SetBold(true);
  Panel(UiObject("Gem", &gems->GetTransform(), {0.0f, 0.5f}, {60, 60}, {30, 0}), Color::White(), "gem")->SetRaycastTarget(false);
  earned->GetSceneObject()->SetActive(false);
  screen->gemsEarnedText = earned;
  // What became of a saved picture, one line under it.
  Text* saved = Label(UiObject("SavedText", p, {0.5f, 1.0f}, {860, 44}, {0, -492}), "", 34, TextAlignment::MiddleCenter);
  saved->GetSceneObject()->SetActive(false);
  screen->savedText = saved;
  screen->replayButton = TextButton(p, "ReplayButton", "REPLAY", {0.5f, 0.0f}, {300, 124}, {-275, 234}, kButton);
  screen->savePictureButton = TextButton(p, "SavePictureButton", "SAVE PICTURE", {0.5f, 0.0f}, {520, 124}, {165, 234}, kButton);
  screen->rewardButton =
      TextButton(p, "RewardButton", "200", {0.5f, 0.0f}, {380, 124}, {-200, 90}, kButtonGold, "eye");
  screen->nextLevelButton = TextButton(p, "NextButton", "100", {0.5f, 0.0f}, {380, 124}, {200, 90}, kButtonGreen, "coin");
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
