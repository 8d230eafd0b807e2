// Plain stand-ins for the main, tool and settings screens: a title and the buttons that carry
// the player along the level road. The full screens replace this file.
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameState.h"
#include "game/flow/TempData.h"
#include "game/levels/MenuLevelSelection.h"
#include "game/persistence/SaveData.h"
#include "game/services/AudioController.h"
#include "game/tools/EquippedTools.h"
#include "game/tools/MenuToolSelection.h"
#include "game/ui/KTMsgBox.h"
#include "game/ui/MenuBase.h"
#include "game/ui/MenuManager.h"
#include "scenes/SceneKit.h"
#include "scenes/main/MainSceneParts.h"

using namespace jw;
using namespace scenekit;

namespace mainscene {
namespace {

// The tool menu's way on: the level list, or on the very first run straight into level 0.
void ToolMenuPlay() {
  // The click sounds before the check for a level list, so the press is heard even when there is
  // nothing to open.
  AudioController::PlayButtonClick();
  MenuLevelSelection* list = MenuLevelSelection::Instance();
  if (list == nullptr) return;
  // On the first run the level has to be selected before PlayOnClick, which takes no level of its
  // own. On later runs the level list menu is pushed and the player chooses there.
  if (SaveData::FirstOpen()) {
    list->SelectFirstLevel();
    list->PlayOnClick();
  } else if (MenuManager* menus = MenuManager::Instance()) {
    menus->PushMenu(menus->levelSelectionMenu.Get());
  }
  // Runs after either branch, so the list's information is brought up to date with whatever was
  // just selected or shown.
  list->UpdateLevelInformation();
}

// Opened from the HUD, the tool menu is for looking only: no way on to another level.
class ToolMenuPlayGuard : public Component {
 public:
  // Both fields are handles and Update checks them before each use, so the guard does nothing for
  // an object that is gone or was not set.
  Handle<SceneObject> playButton;
  Handle<Text> equipped;

 protected:
  void Update() override {
    if (SceneObject* b = playButton.Get()) {
      // The state is polled each frame, so the button follows a change of game state without being
      // told. SetActive is called only when the wanted state differs from the current one.
      const bool show = TempData::currentGameState != GameState::Playing;
      if (b->ActiveSelf() != show) b->SetActive(show);
    }
    if (Text* t = equipped.Get()) {
      const ToolData* gun = EquippedTools::Gun();
      const ToolData* nozzle = EquippedTools::Nozzle();
      // An empty slot shows as a dash: with a gun titled "A" and no nozzle the text reads "A  +
      // -".
      t->SetText((gun != nullptr ? gun->title : std::string("-")) + "  +  " +
                 (nozzle != nullptr ? nozzle->title : std::string("-")));
    }
  }
};

// The back key on the main menu offers to quit.
class PlainMainMenu : public MenuBase {
 public:
  // Quitting happens only on a Yes answer; any other response leaves the menu as it was.
  void OnBackButtonPressed() override {
    KTMsgBox::Show("Leaving?", "Do you want to quit Jetwash?", KTMsgBoxType::YesNo, [](KTMsgBoxResponse r) {
      if (r == KTMsgBoxResponse::Yes) Application::Quit();
    });
  }
};

// The title hangs from the middle of its parent's top edge, so a negative y moves it down: -200
// puts its centre 200 units below the edge.
Text* Title(Transform* parent, const char* text, float y, float size = 96.0f) {
  Text* t = Label(UiObject("Title", parent, {0.5f, 1.0f}, {1000, 140}, {0, y}), text, size, TextAlignment::MiddleCenter,
                  kGold);
  t->SetBold(true);
  return t;
}

}  // namespace

void BuildMainMenu(const Interface& ui) {
  const MenuFrame f = MakeMenuFrame(ui, "MenuMain");
  auto* menu = f.holder->AddComponent<PlainMainMenu>();
  WireMenu(menu, ui, f, "MainMenu");
  menu->topBarOptions = TopBarOptions::SettingsButton | TopBarOptions::CoinsHolder;
  // The back key must not pop this menu off the stack; PlainMainMenu's override asks about
  // quitting instead.
  menu->popMenuOnBackButtonPressed = false;
  Transform* root = &f.root->GetTransform();
  Title(root, "JETWASH", -260, 150);
  Label(UiObject("Tagline", root, {0.5f, 1.0f}, {1000, 60}, {0, -370}), "Blast the dirt off, part by part", 40,
        TextAlignment::MiddleCenter, {1, 1, 1, 0.8f});
  Button* play = TextButton(root, "PlayButton", "PLAY", {0.5f, 0.5f}, {460, 150}, {0, -80}, kButtonGreen);
  play->AddListener([] {
    AudioController::PlayButtonClick();
    // The manager and the tool menu are looked up at the press, not at build time. The tool menu
    // is built after this one, so its handle is not yet filled in here.
    if (MenuManager* menus = MenuManager::Instance()) menus->PushMenu(menus->toolSelectionMenu.Get());
  });
  ui.menus->mainMenu = menu;
}

void BuildToolMenu(const Interface& ui, std::shared_ptr<const ToolDataContainer> tools) {
  const MenuFrame f = MakeMenuFrame(ui, "MenuToolSelection");
  auto* menu = f.holder->AddComponent<MenuToolSelection>();
  menu->ToolDataContainer = std::move(tools);
  WireMenu(menu, ui, f, "ToolSelection");
  menu->topBarOptions = TopBarOptions::BackButton | TopBarOptions::CoinsHolder;
  Transform* root = &f.root->GetTransform();
  Title(root, "YOUR TOOLS", -200);
  SceneObject* card = UiObject("Equipped", root, {0.5f, 0.5f}, {1000, 160}, {0, 60});
  Panel(card, kPanel);
  // The guard sits on the holder and not on the play button: it switches that button off, and a
  // component on an inactive object would get no Update to switch it on again.
  auto* guard = f.holder->AddComponent<ToolMenuPlayGuard>();
  guard->equipped = Label(UiObject("Label", &card->GetTransform(), {0.5f, 0.5f}, {960, 140}, {}), "", 48,
                          TextAlignment::MiddleCenter);
  Button* play = TextButton(root, "PlayButton", "PLAY", {0.5f, 0.5f}, {460, 150}, {0, -160}, kButtonGreen);
  play->AddListener(ToolMenuPlay);
  guard->playButton = play->GetSceneObject();
  ui.menus->toolSelectionMenu = menu;
}

void BuildSettingsMenu(const Interface& ui) {
  const MenuFrame f = MakeMenuFrame(ui, "MenuSettings");
  auto* menu = f.holder->AddComponent<MenuBase>();
  WireMenu(menu, ui, f, "Settings");
  menu->topBarOptions = TopBarOptions::BackButton;
  Transform* root = &f.root->GetTransform();
  Title(root, "SETTINGS", -200);
  Button* sound = TextButton(root, "SoundButton", "", {0.5f, 0.5f}, {560, 130}, {0, 0}, kButton);
  // Relies on the label being the first child of the object TextButton makes.
  Text* label = sound->GetSceneObject()->GetTransform().GetChild(0)->GetSceneObject()->GetComponent<Text>();
  const Handle<Text> soundLabel(label);
  // The lambda holds a handle by value, so the copy kept by the button's listener stays usable
  // after this function returns and skips the write once the text is gone.
  const auto write = [soundLabel] {
    if (Text* t = soundLabel.Get()) t->SetText(SaveData::SoundEnabled() ? "SOUND: ON" : "SOUND: OFF");
  };
  // The button was made with an empty label, so the saved state is written once before any press.
  write();
  sound->AddListener([write] {
    // The order matters: the switch is flipped first, the click is then played under the new
    // setting, and the label is written last because it reads the saved state again.
    AudioController::SetAudioEnabled(!SaveData::SoundEnabled());
    AudioController::PlayButtonClick();
    write();
  });
  ui.menus->settingsMenu = menu;
}

}  // namespace mainscene
