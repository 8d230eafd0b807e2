// The settings screen (three columns of switches and steppers, one column upright, the links
// under them, the footer at the bottom), the in-house cheats menu, the frame-rate overlay and the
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

// Every row of the screen is this wide and tall, its controls 124 units (44 CSS px on a phone).
constexpr Vector2 kRowSize{620, 130};
constexpr float kControl = 124.0f;

// A labelled switch: the name on the left, the pill with its knob on the right.
ToggleItem* Switch(Transform* parent, const std::string& name, const char* label, Vector2 at) {
  SceneObject* row = UiObject(name + "Row", parent, {0.5f, 0.5f}, kRowSize, at);
  Label(UiObject("Label", &row->GetTransform(), {0.0f, 0.5f}, {410, 110}, {205, 0}), label, 38, TextAlignment::MiddleLeft);
  SceneObject* pill = UiObject(name, &row->GetTransform(), {1.0f, 0.5f}, {190, kControl}, {-95, 0});
  auto* toggle = pill->AddComponent<ToggleItem>();
  toggle->background = Panel(pill, kOn, "pill");
  toggle->Button = pill->AddComponent<Button>();
  SceneObject* knob = UiObject("Knob", &pill->GetTransform(), {0.5f, 0.5f}, {100, 100}, {36, 0});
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
  SceneObject* row = UiObject(name, parent, {0.5f, 0.5f}, kRowSize, at);
  auto* stepper = row->AddComponent<SettingStepper>();
  Transform* r = &row->GetTransform();
  Label(UiObject("Label", r, {0.0f, 0.5f}, {236, 110}, {118, 0}), label, 36, TextAlignment::MiddleLeft);
  stepper->decreaseButton =
      TextButton(r, (name + "Down").c_str(), "-", {1.0f, 0.5f}, {kControl, kControl}, {-316, 0}, kButtonIdle);
  stepper->valueText = Label(UiObject("Value", r, {1.0f, 0.5f}, {130, 110}, {-189, 0}), "", 38, TextAlignment::MiddleCenter, kGold);
  stepper->increaseButton = TextButton(r, (name + "Up").c_str(), "+", {1.0f, 0.5f}, {kControl, kControl}, {-62, 0}, kButtonIdle);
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
  // Four across and two rows, with the frame-rate switch under them; upright, coins and gems in
  // two columns.
  Transform* root = FittedBoard(&f.root->GetTransform(), {1600, 800}, {1040, 1120});
  Title(root, "CHEATS");
  const auto add = [&](const char* name, const char* text, Vector2 at, Vector2 upright, Color colour, Handle<Text>* label) {
    Button* b = TextButton(root, name, text, {0.5f, 0.5f}, {360, 130}, at, colour);
    Place(b->GetSceneObject(), at, upright);
    b->GetSceneObject()->GetTransform().GetChild(0)->GetSceneObject()->GetComponent<Text>()->SetFontSize(46);
    if (label != nullptr) {
      Text* t = b->GetSceneObject()->GetTransform().GetChild(0)->GetSceneObject()->GetComponent<Text>();
      t->SetRichText(true);
      *label = t;
    }
    return b;
  };
  menu->addCoinsSmallButton = add("AddCoinsSmall", "", {-600, 140}, {-230, 330}, kButtonGold, &menu->smallCoinsText);
  menu->addCoinsMediumButton = add("AddCoinsMedium", "", {-200, 140}, {-230, 170}, kButtonGold, &menu->mediumCoinsText);
  menu->addCoinsLargeButton = add("AddCoinsLarge", "", {200, 140}, {-230, 10}, kButtonGold, &menu->largeCoinsText);
  menu->clearCoinsButton = add("ClearCoins", "CLEAR COINS", {600, 140}, {-230, -150}, kButtonIdle, nullptr);
  menu->addGemsSmallButton = add("AddGemsSmall", "", {-600, -30}, {230, 330}, kButton, &menu->smallGemsText);
  menu->addGemsMediumButton = add("AddGemsMedium", "", {-200, -30}, {230, 170}, kButton, &menu->mediumGemsText);
  menu->addGemsLargeButton = add("AddGemsLarge", "", {200, -30}, {230, 10}, kButton, &menu->largeGemsText);
  menu->clearGemsButton = add("ClearGems", "CLEAR GEMS", {600, -30}, {230, -150}, kButtonIdle, nullptr);
  menu->toggleFpsCounterButton =
      TextButton(root, "ToggleFps", "FRAME RATE", {0.5f, 0.5f}, {420, 130}, {0, -220}, kButtonGreen);
  Place(menu->toggleFpsCounterButton->GetSceneObject(), {0, -220}, {0, -360});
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
  // Side by side: the sound in the first column, looking in the second, the picture in the
  // third, the links in a row under them (the board a little wider than they are, for a margin
  // where it shrinks to the screen's width). Upright: one column, the links in two rows.
  Transform* root = FittedBoard(&f.root->GetTransform(), {1980, 860}, {1040, 2000});
  Title(root, "SETTINGS");
  const auto column = [](float x, int row) { return Vector2{x, 255.0f - 140.0f * static_cast<float>(row)}; };
  const auto upright = [](int row) { return Vector2{0.0f, 805.0f - 140.0f * static_cast<float>(row)}; };
  const auto placeLast = [&](Vector2 landscape, Vector2 portrait) { Place(GetRow(root), landscape, portrait); };
  menu->toggleSoundButton = Switch(root, "SoundSwitch", "Sound", column(-660, 0));
  placeLast(column(-660, 0), upright(0));
  menu->toggleMusicButton = Switch(root, "MusicSwitch", "Music", column(-660, 1));
  placeLast(column(-660, 1), upright(1));
  menu->toggleVibrationButton = Switch(root, "VibrationSwitch", "Vibration", column(-660, 2));
  placeLast(column(-660, 2), upright(2));
  menu->masterVolumeStepper = Stepper(root, "MasterVolume", "Volume", column(-660, 3));
  placeLast(column(-660, 3), upright(3));
  menu->fieldOfViewStepper = Stepper(root, "FieldOfView", "Field of view", column(0, 0));
  placeLast(column(0, 0), upright(4));
  menu->lookSensitivityStepper = Stepper(root, "LookSensitivity", "Look speed", column(0, 1));
  placeLast(column(0, 1), upright(5));
  menu->invertLookToggle = Switch(root, "InvertLookSwitch", "Invert look", column(0, 2));
  placeLast(column(0, 2), upright(6));
  menu->frameRateStepper = Stepper(root, "FrameRate", "Frame rate", column(0, 3));
  placeLast(column(0, 3), upright(10));
  menu->qualityStepper = Stepper(root, "Quality", "Quality", column(660, 0));
  placeLast(column(660, 0), upright(7));
  menu->fullScreenToggle = Switch(root, "FullScreenSwitch", "Full screen", column(660, 1));
  placeLast(column(660, 1), upright(8));
  menu->stripedHighlightToggle = Switch(root, "StripesSwitch", "Striped highlight", column(660, 2));
  placeLast(column(660, 2), upright(9));
  const auto link = [&](const char* name, const char* text, Color colour, Vector2 landscape, Vector2 portrait) {
    Button* b = TextButton(root, name, text, {0.5f, 0.5f}, {320, kControl}, landscape, colour);
    Place(b->GetSceneObject(), landscape, portrait);
    return b;
  };
  menu->privacyButton = link("PrivacyButton", "PRIVACY", kButtonIdle, {-680, -320}, {-340, -730});
  menu->termsButton = link("TermsButton", "TERMS", kButtonIdle, {-340, -320}, {0, -730});
  menu->contactUsButton = link("ContactButton", "CONTACT", kButtonIdle, {0, -320}, {340, -730});
  menu->updateConsentButton = link("ConsentButton", "CONSENT", kButtonIdle, {340, -320}, {-170, -870});
  menu->cheatsMenuButton = link("CheatsButton", "CHEATS", kButtonGold, {680, -320}, {170, -870});
  menu->footerText = Label(UiObject("Footer", root, {0.5f, 0.5f}, {1600, 50}, {0, -405}), "", 36,
                           TextAlignment::MiddleCenter, {1, 1, 1, 0.6f});
  Place(menu->footerText->GetSceneObject(), {0, -405}, {0, -960});
  ui.menus->settingsMenu = menu;
  f.holder->SetActive(true);
  BuildCheatsMenu(ui);
  BuildFpsOverlay();
  ui.screen->GetSceneObject()->AddComponent<SettingsApplier>();
}

}  // namespace mainscene
