// The title screen (play, coins for an advert, characters, rate) and the characters screen.
#include <memory>

#include "engine/ui/RectTransform.h"
#include "game/model/economy/CharacterData.h"
#include "game/ui/economy/MenuCharacters.h"
#include "game/model/levels/ContentDatabase.h"
#include "game/ui/MenuMain.h"
#include "game/ui/MenuManager.h"
#include "scenes/SceneKit.h"
#include "scenes/main/MainSceneParts.h"

using namespace jetwash;

using namespace jw;
using namespace scenekit;

namespace mainscene {
namespace {

// The box grows with the font, 1.25 times its size: 120 units tall at the default 96, 187.5 at
// 150. It hangs from the parent's top centre, so y is negative to move down.
Text* Title(Transform* parent, const char* text, float y, float size = 96.0f) {
  Text* t = Label(UiObject("Title", parent, {0.5f, 1.0f}, {1200, size * 1.25f}, {0, y}), text, size, TextAlignment::MiddleCenter,
                  kGold);
  t->SetBold(true);
  return t;
}

// Returns the finished menu so that BuildMainMenu can keep it for its characters button. The
// catalogue sits on the same holder as the menu, so the two live and die together.
MenuCharacters* BuildCharactersMenu(const Interface& ui) {
  const MenuFrame f = MakeMenuFrame(ui, "MenuCharacters");
  // Inactive until the last step, so the menu does not become active with its buttons and texts
  // still unset.
  f.holder->SetActive(false);
  auto* menu = f.holder->AddComponent<MenuCharacters>();
  WireMenu(menu, ui, f, "Characters");
  menu->topBarOptions = TopBarOptions::BackButton | TopBarOptions::CoinsHolder | TopBarOptions::GemsHolder;
  auto* catalogue = f.holder->AddComponent<CharacterData>();
  // Without content the catalogue keeps its default list, and menu->characters is still set.
  if (const auto content = ContentDatabase::Shared()) catalogue->dataList = content->Characters();
  menu->characters = catalogue;
  Transform* root = FittedBoard(&f.root->GetTransform(), {1280, 870}, {1040, 1200});
  Title(root, "CHARACTERS", -70);
  SceneObject* card = UiObject("Card", root, {0.5f, 0.5f}, {900, 640}, {0, -80});
  Panel(card, kPanel);
  Transform* c = &card->GetTransform();
  SceneObject* icon = UiObject("Icon", c, {0.5f, 1.0f}, {260, 260}, {0, -145});
  menu->iconImage = icon->AddComponent<Image>();
  menu->iconImage->SetPreserveAspect(true);
  Text* name = Label(UiObject("Name", c, {0.5f, 0.5f}, {800, 80}, {0, -5}), "", 60, TextAlignment::MiddleCenter, kGold);
  name->SetBold(true);
  menu->nameText = name;
  menu->descriptionText = Label(UiObject("Description", c, {0.5f, 0.5f}, {860, 70}, {0, -75}), "", 38,
                                TextAlignment::MiddleCenter, {1, 1, 1, 0.85f});
  // Clear of the buy and select buttons under it.
  menu->statusText = Label(UiObject("Status", c, {0.5f, 0.5f}, {800, 64}, {0, -140}), "", 44, TextAlignment::MiddleCenter);
  // Either side of the card, or below it while the screen is upright.
  menu->previousButton = TextButton(root, "PreviousButton", "<", {0.5f, 0.5f}, {150, 150}, {-560, -80}, kButtonIdle);
  // The card spans 450 units either side of the centre and the buttons 485 to 635, just inside the
  // landscape half width of 640. The upright half width is 520, so there they drop to -490: their
  // top at -415 clears the card's bottom at -400.
  Place(menu->previousButton->GetSceneObject(), {-560, -80}, {-300, -490});
  menu->nextButton = TextButton(root, "NextButton", ">", {0.5f, 0.5f}, {150, 150}, {560, -80}, kButtonIdle);
  Place(menu->nextButton->GetSceneObject(), {560, -80}, {300, -490});
  menu->buyButton = TextButton(c, "BuyButton", "BUY", {0.5f, 0.0f}, {380, 124}, {0, 70}, kButtonGold);
  // Same place and size as the buy button, so the two overlap whenever both are visible.
  menu->selectButton = TextButton(c, "SelectButton", "SELECT", {0.5f, 0.0f}, {380, 124}, {0, 70}, kButtonGreen);
  f.holder->SetActive(true);
  return menu;
}

}  // namespace

void BuildMainMenu(const Interface& ui) {
  const MenuFrame f = MakeMenuFrame(ui, "MenuMain");
  f.holder->SetActive(false);
  auto* menu = f.holder->AddComponent<MenuMain>();
  WireMenu(menu, ui, f, "MainMenu");
  menu->topBarOptions = TopBarOptions::SettingsButton | TopBarOptions::CoinsHolder;
  // The main menu is the bottom of the menu stack, so the back button must not pop it.
  menu->popMenuOnBackButtonPressed = false;
  // No upright size: the bottom row spans 570 units either side of the centre, inside the board's
  // 620, and keeps its layout as the board shrinks.
  Transform* root = FittedBoard(&f.root->GetTransform(), {1240, 860});
  Title(root, "JETWASH", -110, 150);
  Label(UiObject("Tagline", root, {0.5f, 1.0f}, {1000, 60}, {0, -240}), "Blast the dirt off, part by part", 40,
        TextAlignment::MiddleCenter, {1, 1, 1, 0.8f});
  menu->playButton = TextButton(root, "PlayButton", "PLAY", {0.5f, 0.5f}, {460, 150}, {0, -20}, kButtonGreen);
  menu->videoAdCoinsButton =
      TextButton(root, "VideoCoinsButton", "+100", {0.5f, 0.5f}, {300, 146}, {-420, -250}, kButtonGold, "coin");
  menu->charactersButton = TextButton(root, "CharactersButton", "CHARACTERS", {0.5f, 0.5f}, {440, 146}, {0, -250}, kButton);
  // Room to spare: drawn small (an upright phone shrinks the board) the hinted letters run wider.
  menu->charactersButton->GetTransform().GetChild(0)->GetSceneObject()->GetComponent<Text>()->SetFontSize(50);
  menu->btnRateMe = TextButton(root, "RateButton", "RATE", {0.5f, 0.5f}, {300, 146}, {420, -250}, kButtonIdle, "star");
  menu->charactersMenu = BuildCharactersMenu(ui);
  // The manager starts by showing this menu, so it has to be registered while the scene is still
  // being built.
  ui.menus->mainMenu = menu;
  f.holder->SetActive(true);
}

}  // namespace mainscene
