// The in-game HUD: the look pad and the stick, the progress panel (part name, three stars and a
// bar, the object's bar and percentage), the crosshair, the water, rotate, crouch and reveal
// buttons, the auto-complete button, the tool and pause buttons, the coin and gem counts, the pause
// panel, and the tutorial's overlay with its own stick, look pad, buttons and hands. The play
// controls are shared with the sandbox (HudScreen.h).
#include "scenes/main/HudScreen.h"

#include <memory>

#include <functional>

#include "engine/core/Engine.h"
#include "game/model/state/TempData.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/ui/controls/ControlHints.h"
#include "game/ui/controls/Joystick.h"
#include "game/ui/controls/JoystickController.h"
#include "game/ui/controls/LookPad.h"
#include "game/ui/MenuInGame.h"
#include "game/ui/MenuManager.h"
#include "scenes/SceneKit.h"
#include "scenes/main/MainSceneParts.h"

using namespace jw;
using namespace scenekit;

namespace mainscene {
namespace {

Button* RoundButton(Transform* parent, const char* name, const char* icon, Vector2 anchor, Vector2 position,
                    float size, Image** background = nullptr) {
  SceneObject* o = UiObject(name, parent, anchor, {size, size}, position);
  Image* back = Panel(o, kButtonIdle, "circle");
  auto* button = o->AddComponent<Button>();
  Panel(UiObject("Icon", &o->GetTransform(), {0.5f, 0.5f}, {size * 0.57f, size * 0.57f}, {}), Color::White(), icon)
      ->SetRaycastTarget(false);
  if (background != nullptr) *background = back;
  return button;
}

// Lights a round button while its state is on (the HUD swaps the sprite; this tints too).
class ButtonTint : public Component {
 public:
  Handle<Image> image;
  std::function<bool()> isOn;

 protected:
  void Update() override {
    if (Image* i = image.Get(); i != nullptr && isOn) i->SetColor(isOn() ? kButtonLit : kButtonIdle);
  }
};

Joystick* Stick(Transform* parent, const char* name) {
  SceneObject* stick = UiObject(name, parent, {0.0f, 0.0f}, {260, 260}, {230, 230});
  Image* ring = Panel(stick, {1, 1, 1, 0.18f}, "circle");
  SceneObject* knob = UiObject("Knob", &stick->GetTransform(), {0.5f, 0.5f}, {110, 110}, {});
  Image* knobImage = Panel(knob, {1, 1, 1, 0.55f}, "circle");
  knobImage->SetRaycastTarget(false);
  auto* joystick = stick->AddComponent<Joystick>();
  joystick->imgOuterCircle = ring;
  joystick->imgInnerCircle = knobImage;
  joystick->staticPosition = true;
  return joystick;
}

LookPad* Pad(Transform* parent, const char* name) {
  SceneObject* pad = UiObject(name, parent, {0.5f, 0.5f}, {0, 0}, {});
  RectOf(pad)->Stretch();
  Panel(pad, Color::Clear(), "rounded:0");
  return pad->AddComponent<LookPad>();
}

void BuildProgressPanel(MenuInGame* hud, Transform* menu, bool belowTopButtons) {
  SceneObject* top = UiObject("ProgressPanel", menu, {0.5f, 1.0f}, {760, 190}, {0, -24}, {0.5f, 1.0f});
  Panel(top, {0.05f, 0.07f, 0.1f, 0.7f});
  if (belowTopButtons) {
    // Upright, or where the screen is too narrow for it between them (a 4:3 tablet), the strip
    // goes below the pause button and the coin count (each takes 400 units of its side).
    auto* placement = top->AddComponent<OrientationPlacement>();
    placement->landscape = {0, -24};
    placement->portrait = {0, -150};
    placement->narrowBelow = 760.0f + 2.0f * 400.0f;
  }
  hud->selectedPartText = Label(UiObject("SelectedPart", &top->GetTransform(), {0.5f, 1.0f}, {700, 56}, {0, -10}, {0.5f, 1.0f}),
                                "", 40, TextAlignment::MiddleCenter);
  for (int i = 0; i < 3; ++i) {
    SceneObject* back = UiObject("StarBack", &top->GetTransform(), {0.5f, 1.0f}, {54, 54}, {-60.0f + 60.0f * i, -96});
    Panel(back, {0, 0, 0, 0.45f}, "star")->SetRaycastTarget(false);
    auto* star = UiObject("Star", &back->GetTransform(), {0.5f, 0.5f}, {54, 54}, {})->AddComponent<Image>();
    star->SetSprite(Sprite::Named("star"));
    star->SetType(ImageType::Filled);
    star->SetFillMethod(FillMethod::Horizontal);
    star->SetFillAmount(0.0f);
    star->SetRaycastTarget(false);
    hud->localProgressStarFillImages.emplace_back(star);
  }
  SceneObject* localBack = UiObject("LocalBar", &top->GetTransform(), {0.5f, 1.0f}, {200, 8}, {0, -132});
  Panel(localBack, {0, 0, 0, 0.5f}, "pill");
  Image* local = Panel(UiObject("Fill", &localBack->GetTransform(), {0.5f, 0.5f}, {200, 8}, {}), {1.0f, 0.82f, 0.2f, 1.0f}, "pill");
  local->SetType(ImageType::Filled);
  local->SetFillMethod(FillMethod::Horizontal);
  local->SetRaycastTarget(false);
  hud->localProgressFillImage = local;
  SceneObject* barBack = UiObject("ProgressBar", &top->GetTransform(), {0.5f, 0.0f}, {520, 30}, {-60, 18}, {0.5f, 0.0f});
  Panel(barBack, {0.0f, 0.0f, 0.0f, 0.55f}, "pill");
  Image* fill = Panel(UiObject("Fill", &barBack->GetTransform(), {0.5f, 0.5f}, {520, 30}, {}), {0.25f, 0.85f, 0.45f, 1.0f}, "pill");
  fill->SetType(ImageType::Filled);
  fill->SetFillMethod(FillMethod::Horizontal);
  fill->SetRaycastTarget(false);
  hud->totalProgressFillImage = fill;
  Text* percent = Label(UiObject("TotalProgress", &top->GetTransform(), {0.5f, 0.0f}, {150, 56}, {280, 6}, {0.5f, 0.0f}), "0%", 44,
                        TextAlignment::MiddleRight, kGold);
  percent->SetBold(true);
  hud->totalProgressText = percent;
}

// Every control for the device in hand; F1, the pad's Back or the "?" button open and close it.
void BuildHelpCard(MenuInGame* hud, Transform* menu) {
  SceneObject* help = UiObject("HelpCard", menu, {0.5f, 0.5f}, {0, 0}, {});
  RectOf(help)->Stretch();
  Panel(help, {0.0f, 0.0f, 0.0f, 0.6f}, "rounded:0");
  SceneObject* card = UiObject("Card", &help->GetTransform(), {0.5f, 0.5f}, {760, 640}, {});
  Panel(card, kPanel);
  Text* title = Label(UiObject("Title", &card->GetTransform(), {0.5f, 1.0f}, {700, 90}, {0, -60}), "CONTROLS", 60,
                      TextAlignment::MiddleCenter, kGold);
  title->SetBold(true);
  hud->helpCardText = Label(UiObject("Controls", &card->GetTransform(), {0.5f, 0.5f}, {680, 470}, {0, -50}), "", 34,
                            TextAlignment::UpperLeft);
  hud->helpCard = help;
  help->SetActive(false);
}

void BuildPausePanel(MenuInGame* hud, Transform* menu) {
  SceneObject* pause = UiObject("PausePanel", menu, {0.5f, 0.5f}, {0, 0}, {});
  RectOf(pause)->Stretch();
  Panel(pause, {0.0f, 0.0f, 0.0f, 0.6f}, "rounded:0");
  SceneObject* card = UiObject("Card", &pause->GetTransform(), {0.5f, 0.5f}, {640, 640}, {});
  Panel(card, kPanel);
  Text* title = Label(UiObject("Title", &card->GetTransform(), {0.5f, 1.0f}, {600, 100}, {0, -80}), "PAUSED", 72,
                      TextAlignment::MiddleCenter, kGold);
  title->SetBold(true);
  hud->resumeButton = TextButton(&card->GetTransform(), "ResumeButton", "RESUME", {0.5f, 0.5f}, {460, 126}, {0, 70}, kButtonGreen);
  hud->settingsButton = TextButton(&card->GetTransform(), "SettingsButton", "SETTINGS", {0.5f, 0.5f}, {460, 126}, {0, -70}, kButton, "gear");
  hud->homeButton = TextButton(&card->GetTransform(), "HomeButton", "HOME", {0.5f, 0.5f}, {460, 126}, {0, -210}, kButtonIdle, "back");
  hud->pauseMenu = pause;
  pause->SetActive(false);
}

// The overlay lies under the HUD's buttons (BuildHud places it), so its dim, stick, look pad
// and hands never cover a HUD control: pause and water answer at every step.
SceneObject* BuildTutorial(MenuInGame* hud, JoystickController* controls, Transform* menu) {
  SceneObject* overlay = UiObject("Tutorial", menu, {0.5f, 0.5f}, {0, 0}, {});
  RectOf(overlay)->Stretch();
  auto* group = overlay->AddComponent<CanvasGroup>();
  group->SetAlpha(0.0f);
  hud->tutorialCanvas = group;
  Image* dim = Panel(UiObject("Dim", &overlay->GetTransform(), {0.5f, 0.5f}, {0, 0}, {}), {0.1f, 0.1f, 0.1f, 0.0f}, "rounded:0");
  RectOf(dim->GetSceneObject())->Stretch();
  dim->SetRaycastTarget(false);
  hud->imgTutorialBackground = dim;
  Transform* t = &overlay->GetTransform();
  // The overlay's own controls, so moving and looking work while it is up.
  controls->lookTutorialJoystick = Pad(t, "TutorialLookPad");
  controls->hudTutorialJoystick = Stick(t, "TutorialJoystick");

  // Where the reveal step's hint goes too, clear of the held gun.
  SceneObject* washHint = UiObject("WashHint", t, {1.0f, 0.0f}, {700, 60}, {-520, 420});
  hud->washHintText = Label(washHint, "", 40, TextAlignment::MiddleRight, kGold);
  hud->washHintText->SetRaycastTarget(false);
  hud->washHint = washHint;
  washHint->SetActive(false);

  SceneObject* moveHand = UiObject("MovementHand", t, {0.0f, 0.0f}, {120, 120}, {300, 200});
  Panel(moveHand, Color::White(), "hand")->SetRaycastTarget(false);
  hud->moveHintText = Label(UiObject("Hint", &moveHand->GetTransform(), {0.5f, 1.0f}, {600, 60}, {120, 60}),
                            "Move with the stick", 40, TextAlignment::MiddleCenter);
  hud->moveHintText->SetRaycastTarget(false);
  Tweens::AnchorPos(*RectOf(moveHand), {340, 260}, 0.8f)->SetLoops(-1, LoopType::Yoyo);
  hud->movementHand = moveHand;
  moveHand->SetActive(false);

  SceneObject* lookHand = UiObject("LookHand", t, {0.5f, 0.5f}, {120, 120}, {200, -60});
  SceneObject* swipe = UiObject("Swipe", &lookHand->GetTransform(), {0.5f, 0.5f}, {120, 120}, {});
  Panel(swipe, Color::White(), "hand")->SetRaycastTarget(false);
  Tweens::AnchorPos(*RectOf(swipe), {-160, 0}, 0.9f)->SetLoops(-1, LoopType::Yoyo);
  hud->lookHintText = Label(UiObject("Hint", &lookHand->GetTransform(), {0.5f, 1.0f}, {700, 60}, {0, 80}),
                            "Drag to look around, then let go", 40, TextAlignment::MiddleCenter);
  hud->lookHintText->SetRaycastTarget(false);
  hud->lookHand = lookHand;
  lookHand->SetActive(false);

  SceneObject* hint = UiObject("RevealHint", t, {1.0f, 0.0f}, {700, 60}, {-520, 420});
  hud->revealHintText = Label(hint, "Tap the eye to see the dirt", 40, TextAlignment::MiddleRight, kGold);
  hud->revealHintText->SetRaycastTarget(false);
  hud->tutorialHideMove = hint;
  hint->SetActive(false);
  overlay->SetActive(false);
  return overlay;
}

// The tutorial's own water and reveal buttons lie over the HUD's, above every HUD control, so
// the player learns where those are; each shows only during its step.
void BuildTutorialButtons(MenuInGame* hud, Transform* menu) {
  SceneObject* layer = UiObject("TutorialButtons", menu, {0.5f, 0.5f}, {0, 0}, {});
  RectOf(layer)->Stretch();
  Transform* t = &layer->GetTransform();
  Button* wash = RoundButton(t, "TutorialWash", "water", {1.0f, 0.0f}, {-140, 150}, 150);
  wash->GetImage()->SetColor(kButtonLit);
  hud->btnTutorialWash = wash;
  wash->GetSceneObject()->SetActive(false);
  Button* eye = RoundButton(t, "TutorialEye", "eye", {1.0f, 0.0f}, {-320, 290}, 150);
  eye->GetImage()->SetColor(kButtonLit);
  hud->btnTutorialEye = eye;
  eye->GetSceneObject()->SetActive(false);
}

}  // namespace

Text* BuildKeyHintLine(Transform* menu, bool belowTopButtons) {
  // Under the progress panel: clear of the stick and the buttons whichever way the screen is held.
  SceneObject* line = UiObject("KeyHints", menu, {0.5f, 1.0f}, {760, 76}, {0, -226}, {0.5f, 1.0f});
  if (belowTopButtons) {
    auto* placement = line->AddComponent<OrientationPlacement>();
    placement->landscape = {0, -226};
    placement->portrait = {0, -352};
  }
  Text* text = Label(line, controlhints::KeyLine(InputDevice::KeyboardMouse), 28, TextAlignment::UpperCenter,
                     {1, 1, 1, 0.85f});
  text->SetRaycastTarget(false);
  return text;
}

JoystickController* BuildHudSticks(SceneObject* holder, Transform* padParent, Transform* stickParent) {
  auto* controls = holder->AddComponent<JoystickController>();
  controls->lookJoystick = Pad(padParent, "LookPad");
  controls->hudJoystick = Stick(stickParent, "Joystick");
  return controls;
}

Button* BuildHudPlayControls(MenuInGame* hud, SceneObject* holder, Transform* menu, bool belowTopButtons) {
  BuildProgressPanel(hud, menu, belowTopButtons);
  // The reticle: the spray's footprint (the HUD sizes it to the hose and turns the whole
  // reticle with it), a line along its long side and a small dot where the ray lands.
  SceneObject* cross = UiObject("Crosshair", menu, {0.5f, 0.5f}, {64, 64}, {});
  Image* footprint = Panel(UiObject("Footprint", &cross->GetTransform(), {0.5f, 0.5f},
                                    {MenuInGame::kFootprintLongSide, MenuInGame::kFootprintLongSide / 3.0f}, {}),
                           {1.0f, 1.0f, 1.0f, 0.3f}, "rounded:10");
  footprint->SetRaycastTarget(false);
  hud->footprintImage = footprint;
  SceneObject* axis =
      UiObject("Axis", &footprint->GetTransform(), {0.5f, 0.5f}, {MenuInGame::kFootprintLongSide * 0.8f, 3}, {});
  Panel(axis, {1.0f, 1.0f, 1.0f, 0.7f}, "pill")->SetRaycastTarget(false);
  // On the line, drawn with it: one mark, whichever way the hose turns (the dot is round).
  Panel(UiObject("Dot", &axis->GetTransform(), {0.5f, 0.5f}, {22, 22}, {}), Color::White(), "crosshair")
      ->SetRaycastTarget(false);
  cross->AddComponent<ScreenCentre>();  // where the spray lands, not the middle of the safe area
  hud->crosshairContainer = cross;

  const Handle<MenuInGame> self(hud);
  Image* waterBack = nullptr;
  hud->waterToggleButton = RoundButton(menu, "WaterButton", "water", {1.0f, 0.0f}, {-140, 150}, 150, &waterBack);
  auto* waterTint = holder->AddComponent<ButtonTint>();
  waterTint->image = waterBack;
  waterTint->isOn = [self] { return self.Get() != nullptr && self->IsWaterOn(); };
  hud->hoseRotationButton = RoundButton(menu, "RotateButton", "rotate", {1.0f, 0.0f}, {-320, 110}, 150);
  Image* crouchBack = nullptr;
  hud->btnCrouch = RoundButton(menu, "CrouchButton", "crouch", {1.0f, 0.0f}, {-140, 330}, 150, &crouchBack);
  auto* crouchTint = holder->AddComponent<ButtonTint>();
  crouchTint->image = crouchBack;
  crouchTint->isOn = [] { return TempData::isCrouched; };
  Button* reveal = RoundButton(menu, "RevealButton", "eye", {1.0f, 0.0f}, {-320, 290}, 150);
  hud->autoCompleteButton = TextButton(menu, "AutoComplete", "FINISH!", {1.0f, 0.5f}, {300, 100}, {-200, 120}, kButtonGreen);
  return reveal;
}

void BuildHud(const Interface& ui) {
  const MenuFrame f = MakeMenuFrame(ui, "MenuInGame");
  auto* hud = f.holder->AddComponent<MenuInGame>();
  WireMenu(hud, ui, f, "InGame");
  hud->topBarOptions = TopBarOptions::Nothing;
  hud->buttonUnselectedSprite = Sprite::Named("circle");
  hud->buttonSelectedSprite = Sprite::Named("circle");
  Transform* menu = &f.root->GetTransform();

  JoystickController* controls = BuildHudSticks(f.holder, menu, menu);
  hud->btnRevealDirt = BuildHudPlayControls(hud, f.holder, menu, true);

  // 130 units: over 44 CSS px on a phone.
  hud->pauseButton = RoundButton(menu, "PauseButton", "pause", {0.0f, 1.0f}, {90, -90}, 130);
  hud->toolMenuButton = RoundButton(menu, "ToolButton", "spraygun", {0.0f, 1.0f}, {90, -240}, 130);
  SceneObject* coins = UiObject("Coins", menu, {1.0f, 1.0f}, {360, 80}, {-210, -70});
  Panel(coins, kButtonIdle, "pill");
  Panel(UiObject("Coin", &coins->GetTransform(), {0.0f, 0.5f}, {60, 60}, {42, 0}), Color::White(), "coin")->SetRaycastTarget(false);
  hud->currencyText = Label(UiObject("Amount", &coins->GetTransform(), {0.5f, 0.5f}, {260, 64}, {40, 0}), "0", 38,
                            TextAlignment::MiddleRight, kGold);
  // The gems under the coins, clear of the progress strip; upright, where the strip drops below
  // the top row, beside them.
  SceneObject* gems = UiObject("Gems", menu, {1.0f, 1.0f}, {200, 64}, {-130, -150});
  Place(gems, {-130, -150}, {-510, -70});
  // Beside the coins wherever the strip drops below the top row (upright or too narrow).
  gems->GetComponent<OrientationPlacement>()->narrowBelow = 760.0f + 2.0f * 400.0f;
  Panel(gems, kButtonIdle, "pill");
  Panel(UiObject("Gem", &gems->GetTransform(), {0.0f, 0.5f}, {48, 48}, {34, 0}), Color::White(), "gem")->SetRaycastTarget(false);
  hud->gemsText = Label(UiObject("Amount", &gems->GetTransform(), {0.5f, 0.5f}, {120, 56}, {22, 0}), "0", 34,
                        TextAlignment::MiddleRight, kGem);

  // Under the tool button, as large (44 CSS px on a phone).
  SceneObject* helpObject = UiObject("HelpButton", menu, {0.0f, 1.0f}, {130, 130}, {90, -390});
  Panel(helpObject, kButtonIdle, "circle");
  auto* helpButton = helpObject->AddComponent<Button>();
  Text* mark = Label(UiObject("Mark", &helpObject->GetTransform(), {0.5f, 0.5f}, {130, 130}, {}), "?", 64,
                     TextAlignment::MiddleCenter);
  mark->SetBold(true);
  mark->SetRaycastTarget(false);
  hud->helpButton = helpButton;
  hud->keyHintText = BuildKeyHintLine(menu, true);

  SceneObject* overlay = BuildTutorial(hud, controls, menu);
  // Under the first of the HUD's buttons: the progress panel and the crosshair stay below it.
  overlay->GetTransform().SetSiblingIndex(hud->waterToggleButton->GetTransform().GetSiblingIndex());
  BuildTutorialButtons(hud, menu);
  BuildHelpCard(hud, menu);
  BuildPausePanel(hud, menu);
  ui.menus->inGameMenu = hud;
}

}  // namespace mainscene
