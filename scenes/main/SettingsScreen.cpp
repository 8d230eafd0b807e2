// The settings screen (switches on the left, steppers on the right, the links along the
// bottom, the footer under them), the in-house cheats menu, the frame-rate overlay and the
// component that applies the player's settings.
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/SettingsApplier.h"
#include "game/ui/FPS.h"
#include "game/ui/MenuCheats.h"
#include "game/ui/MenuManager.h"
#include "game/ui/MenuSettings.h"
#include "scenes/SceneKit.h"
#include "scenes/main/MainSceneParts.h"

using namespace jetwash;

using namespace jw;
using namespace scenekit;

namespace mainscene {
namespace {

constexpr Color kOn{0.22f, 0.78f, 0.42f, 1.0f};
constexpr Color kOff{0.35f, 0.38f, 0.45f, 1.0f};

Text* Title(Transform* parent, const char* text) {
  Text* t = Label(UiObject("Title", parent, {0.5f, 1.0f}, {1000, 110}, {0, -55}), text, 80, TextAlignment::MiddleCenter,
                  kGold);
  t->SetBold(true);
  return t;
}

// A labelled switch: the name on the left, the pill with its knob on the right.
ToggleItem* Switch(Transform* parent, const std::string& name, const char* label, Vector2 at) {
  SceneObject* row = UiObject(name + "Row", parent, {0.5f, 0.5f}, {640, 90}, at);
  Label(UiObject("Label", &row->GetTransform(), {0.0f, 0.5f}, {440, 80}, {220, 0}), label, 38, TextAlignment::MiddleLeft);
  SceneObject* pill = UiObject(name, &row->GetTransform(), {1.0f, 0.5f}, {150, 76}, {-75, 0});
  auto* toggle = pill->AddComponent<ToggleItem>();
  toggle->background = Panel(pill, kOn, "pill");
  toggle->Button = pill->AddComponent<Button>();
  SceneObject* knob = UiObject("Knob", &pill->GetTransform(), {0.5f, 0.5f}, {62, 62}, {36, 0});
  Panel(knob, Color::White(), "circle")->SetRaycastTarget(false);
  toggle->toggle = RectOf(knob);
  toggle->onPosition = {36, 0};
  toggle->offPosition = {-36, 0};
  toggle->onBackground = kOn;
  toggle->offBackground = kOff;
  return toggle;
}

// The row added last.
SceneObject* GetRow(Transform* parent) { return parent->GetChild(parent->ChildCount() - 1)->GetSceneObject(); }

SettingStepper* Stepper(Transform* parent, const std::string& name, const char* label, Vector2 at) {
  SceneObject* row = UiObject(name, parent, {0.5f, 0.5f}, {640, 90}, at);
  auto* stepper = row->AddComponent<SettingStepper>();
  Transform* r = &row->GetTransform();
  Label(UiObject("Label", r, {0.0f, 0.5f}, {300, 80}, {150, 0}), label, 38, TextAlignment::MiddleLeft);
  stepper->decreaseButton = TextButton(r, (name + "Down").c_str(), "-", {1.0f, 0.5f}, {80, 80}, {-290, 0}, kButtonIdle);
  stepper->valueText = Label(UiObject("Value", r, {1.0f, 0.5f}, {170, 80}, {-165, 0}), "", 38, TextAlignment::MiddleCenter, kGold);
  stepper->increaseButton = TextButton(r, (name + "Up").c_str(), "+", {1.0f, 0.5f}, {80, 80}, {-40, 0}, kButtonIdle);
  return stepper;
}

void BuildFpsOverlay() {
  // Its own canvas at the root: the overlay outlives the scene (it keeps itself across loads),
  // and must not take the scene's whole interface along with it.
  SceneObject* canvasObject = CreateObject("FPSCanvas");
  canvasObject->SetLayer(Layers::UI);
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->SetSortingOrder(900);
  canvasObject->AddComponent<OrientationFit>()->canvas = canvas;
  SceneObject* safe = UiObject("SafeArea", &canvasObject->GetTransform(), {0.5f, 0.5f}, {0, 0}, {});
  RectOf(safe)->Stretch();
  safe->AddComponent<SafeAreaFitter>();
  // Below the top bar's buttons, on the left, over whatever screen shows: it takes no taps, so
  // every one reaches what lies under it (it has no reset button; showing it again resets it).
  SceneObject* holder = UiObject("FPS", &safe->GetTransform(), {0.0f, 1.0f}, {420, 520}, {230, -400});
  holder->SetActive(false);
  auto* seeThrough = holder->AddComponent<CanvasGroup>();
  seeThrough->SetBlocksRaycasts(false);
  seeThrough->SetInteractable(false);
  auto* fps = holder->AddComponent<FPS>();
  SceneObject* panel = UiObject("Panel", &holder->GetTransform(), {0.5f, 0.5f}, {420, 520}, {});
  Panel(panel, {0, 0, 0, 0.7f}, "rounded")->SetRaycastTarget(false);
  Transform* p = &panel->GetTransform();
  Handle<Text>* texts[] = {&fps->currentText,          &fps->averageSecondsText,    &fps->lowestText,
                           &fps->highestText,          &fps->averageMinutesText,    &fps->minutesSplitOneText,
                           &fps->minutesSplitTwoText,  &fps->minutesSplitThreeText, &fps->minutesSplitFourText,
                           &fps->minutesSplitFiveText, &fps->averageMinutesSplitsText};
  float y = -30.0f;
  for (Handle<Text>* t : texts) {
    Text* label = Label(UiObject("Line", p, {0.5f, 1.0f}, {380, 40}, {0, y}), "", 28, TextAlignment::MiddleLeft);
    label->SetRichText(true);
    label->SetRaycastTarget(false);
    *t = label;
    y -= 42.0f;
  }
  fps->panel = panel;
  panel->SetActive(false);
  holder->SetActive(true);
}

void BuildCheatsMenu(const Interface& ui) {
  const MenuFrame f = MakeMenuFrame(ui, "MenuCheats");
  f.holder->SetActive(false);
  auto* menu = f.holder->AddComponent<MenuCheats>();
  WireMenu(menu, ui, f, "Cheats");
  menu->topBarOptions = TopBarOptions::BackButton | TopBarOptions::CoinsHolder | TopBarOptions::GemsHolder;
  Transform* root = FittedBoard(&f.root->GetTransform(), {1600, 800});
  Title(root, "CHEATS");
  const auto add = [&](const char* name, Vector2 at, Color colour, Handle<Text>* label) {
    Button* b = TextButton(root, name, "", {0.5f, 0.5f}, {360, 110}, at, colour);
    if (label != nullptr) {
      Text* t = b->GetSceneObject()->GetTransform().GetChild(0)->GetSceneObject()->GetComponent<Text>();
      t->SetRichText(true);
      *label = t;
    }
    return b;
  };
  menu->addCoinsSmallButton = add("AddCoinsSmall", {-600, 120}, kButtonGold, &menu->smallCoinsText);
  menu->addCoinsMediumButton = add("AddCoinsMedium", {-200, 120}, kButtonGold, &menu->mediumCoinsText);
  menu->addCoinsLargeButton = add("AddCoinsLarge", {200, 120}, kButtonGold, &menu->largeCoinsText);
  menu->clearCoinsButton = TextButton(root, "ClearCoins", "CLEAR COINS", {0.5f, 0.5f}, {360, 110}, {600, 120}, kButtonIdle);
  menu->addGemsSmallButton = add("AddGemsSmall", {-600, -40}, kButton, &menu->smallGemsText);
  menu->addGemsMediumButton = add("AddGemsMedium", {-200, -40}, kButton, &menu->mediumGemsText);
  menu->addGemsLargeButton = add("AddGemsLarge", {200, -40}, kButton, &menu->largeGemsText);
  menu->clearGemsButton = TextButton(root, "ClearGems", "CLEAR GEMS", {0.5f, 0.5f}, {360, 110}, {600, -40}, kButtonIdle);
  menu->toggleFpsCounterButton =
      TextButton(root, "ToggleFps", "FRAME RATE", {0.5f, 0.5f}, {420, 110}, {0, -220}, kButtonGreen);
  ui.menus->cheatsMenu = menu;
  f.holder->SetActive(true);
}

}  // namespace

void BuildSettingsMenu(const Interface& ui) {
  const MenuFrame f = MakeMenuFrame(ui, "MenuSettings");
  f.holder->SetActive(false);
  auto* menu = f.holder->AddComponent<MenuSettings>();
  WireMenu(menu, ui, f, "Settings");
  menu->topBarOptions = TopBarOptions::BackButton;
  Transform* root = FittedBoard(&f.root->GetTransform(), {1640, 1000}, {1040, 1560});
  Title(root, "SETTINGS");
  menu->toggleSoundButton = Switch(root, "SoundSwitch", "Sound", {-400, 320});
  Place(GetRow(root), {-400, 320}, {0, 600});
  menu->toggleMusicButton = Switch(root, "MusicSwitch", "Music", {-400, 220});
  Place(GetRow(root), {-400, 220}, {0, 500});
  menu->toggleVibrationButton = Switch(root, "VibrationSwitch", "Vibration", {-400, 120});
  Place(GetRow(root), {-400, 120}, {0, 400});
  menu->invertLookToggle = Switch(root, "InvertLookSwitch", "Invert look", {-400, 20});
  Place(GetRow(root), {-400, 20}, {0, 300});
  menu->stripedHighlightToggle = Switch(root, "StripesSwitch", "Striped highlight", {-400, -80});
  Place(GetRow(root), {-400, -80}, {0, 200});
  menu->fullScreenToggle = Switch(root, "FullScreenSwitch", "Full screen", {-400, -180});
  Place(GetRow(root), {-400, -180}, {0, 100});
  menu->fieldOfViewStepper = Stepper(root, "FieldOfView", "Field of view", {400, 320});
  Place(GetRow(root), {400, 320}, {0, 0});
  menu->lookSensitivityStepper = Stepper(root, "LookSensitivity", "Look speed", {400, 220});
  Place(GetRow(root), {400, 220}, {0, -100});
  menu->masterVolumeStepper = Stepper(root, "MasterVolume", "Volume", {400, 120});
  Place(GetRow(root), {400, 120}, {0, -200});
  menu->qualityStepper = Stepper(root, "Quality", "Quality", {400, 20});
  Place(GetRow(root), {400, 20}, {0, -300});
  menu->frameRateStepper = Stepper(root, "FrameRate", "Frame rate", {400, -80});
  Place(GetRow(root), {400, -80}, {0, -395});
  menu->privacyButton = TextButton(root, "PrivacyButton", "PRIVACY", {0.5f, 0.0f}, {300, 90}, {-640, 205}, kButtonIdle);
  Place(menu->privacyButton->GetSceneObject(), {-640, 205}, {-330, 300});
  menu->termsButton = TextButton(root, "TermsButton", "TERMS", {0.5f, 0.0f}, {300, 90}, {-320, 205}, kButtonIdle);
  Place(menu->termsButton->GetSceneObject(), {-320, 205}, {0, 300});
  menu->contactUsButton = TextButton(root, "ContactButton", "CONTACT", {0.5f, 0.0f}, {300, 90}, {0, 205}, kButtonIdle);
  Place(menu->contactUsButton->GetSceneObject(), {0, 205}, {330, 300});
  menu->updateConsentButton = TextButton(root, "ConsentButton", "CONSENT", {0.5f, 0.0f}, {300, 90}, {320, 205}, kButtonIdle);
  Place(menu->updateConsentButton->GetSceneObject(), {320, 205}, {-165, 190});
  menu->cheatsMenuButton = TextButton(root, "CheatsButton", "CHEATS", {0.5f, 0.0f}, {300, 90}, {640, 205}, kButtonGold);
  Place(menu->cheatsMenuButton->GetSceneObject(), {640, 205}, {165, 190});
  menu->footerText = Label(UiObject("Footer", root, {0.5f, 0.0f}, {1600, 60}, {0, 60}), "", 30,
                           TextAlignment::MiddleCenter, {1, 1, 1, 0.6f});
  Place(menu->footerText->GetSceneObject(), {0, 60}, {0, 60});
  ui.menus->settingsMenu = menu;
  f.holder->SetActive(true);
  BuildCheatsMenu(ui);
  BuildFpsOverlay();
  ui.screen->GetSceneObject()->AddComponent<SettingsApplier>();
}

}  // namespace mainscene
