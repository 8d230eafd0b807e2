// The level list: a horizontal strip of level rows (picture, name, selection ring, lock badge
// and an unlock-for-an-advert button, or a finished job's stars and best time) and the play
// button.
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "game/ui/levels/LevelUIItem.h"
#include "game/ui/levels/MenuLevelSelection.h"
#include "game/ui/MenuManager.h"
#include "scenes/SceneKit.h"
#include "scenes/main/MainSceneParts.h"

using namespace jw;
using namespace scenekit;

namespace mainscene {
namespace {

// Big enough for a finger on a phone: the picture, the unlock button and the name's letters
// (12 CSS px and more) at 44 CSS px and over.
constexpr Vector2 kRowSize{330.0f, 440.0f};

// One row, placed after the rows already in the strip.
SceneObject* BuildRow(Transform* strip) {
  const float x = strip != nullptr ? static_cast<float>(strip->ChildCount()) * MenuLevelSelection::kRowSpacing : 0.0f;
  SceneObject* row = UiObject("LevelRow", strip, {0.5f, 0.5f}, kRowSize, {x, 0});
  auto* item = row->AddComponent<LevelUIItem>();
  Transform* t = &row->GetTransform();

  SceneObject* ring = UiObject("Selected", t, {0.5f, 1.0f}, {330, 250}, {0, -125});
  Panel(ring, kGold)->SetRaycastTarget(false);
  item->selectedImageGO = ring;
  ring->SetActive(false);
  SceneObject* frame = UiObject("Frame", t, {0.5f, 1.0f}, {306, 226}, {0, -125});
  Panel(frame, kPanel);
  item->SelectButton = frame->AddComponent<Button>();
  SceneObject* icon = UiObject("Icon", &frame->GetTransform(), {0.5f, 0.5f}, {290, 210}, {});
  auto* iconImage = icon->AddComponent<Image>();
  iconImage->SetPreserveAspect(true);
  iconImage->SetRaycastTarget(false);
  item->IconImage = iconImage;
  SceneObject* lock = UiObject("Lock", &frame->GetTransform(), {0.5f, 0.5f}, {100, 100}, {});
  Panel(lock, Color::White(), "lock")->SetRaycastTarget(false);
  item->lockedImageGO = lock;
  // The longest shipped name, "Statue on a Plinth", fits the row's width.
  Text* name = Label(UiObject("Name", t, {0.5f, 1.0f}, {330, 60}, {0, -285}), "", 34, TextAlignment::MiddleCenter);
  name->SetRaycastTarget(false);
  item->levelNameText = name;
  item->unlockAdButton = TextButton(t, "UnlockButton", "AD", {0.5f, 0.0f}, {260, 124}, {0, 62}, kButtonGold, "eye");
  // A finished job's stars and best time, where a locked row has its unlock button.
  Text* record = Label(UiObject("Record", t, {0.5f, 0.0f}, {330, 80}, {0, 62}), "", 40, TextAlignment::MiddleCenter);
  record->SetRaycastTarget(false);
  record->GetSceneObject()->SetActive(false);
  item->recordText = record;
  return row;
}

}  // namespace

void BuildLevelList(const Interface& ui) {
  const MenuFrame f = MakeMenuFrame(ui, "MenuLevelSelection");
  auto* menu = f.holder->AddComponent<MenuLevelSelection>();
  WireMenu(menu, ui, f, "LevelSelection");
  menu->topBarOptions = TopBarOptions::BackButton | TopBarOptions::CoinsHolder;
  Transform* root = &f.root->GetTransform();
  Text* title = Label(UiObject("Title", root, {0.5f, 1.0f}, {1000, 120}, {0, -200}), "CHOOSE A JOB", 80,
                      TextAlignment::MiddleCenter, kGold);
  title->SetBold(true);
  // The strip scrolls inside a window across the screen (drags on the rows or between them,
  // the wheel, the keys); only the rows wholly inside it show.
  SceneObject* window = UiObject("StripWindow", root, {0.5f, 0.5f}, {0, kRowSize.y + 10.0f}, {0, 40});
  RectOf(window)->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
  // A little in from the screen's edges, still three rows wide on an upright phone.
  RectOf(window)->SetSizeDelta({-40.0f, kRowSize.y + 10.0f});
  Panel(window, Color::Clear(), "rounded:0");
  SceneObject* strip = UiObject("Strip", &window->GetTransform(), {0.5f, 0.5f}, {kRowSize.x, kRowSize.y}, {0, 0});
  menu->levelUIItemContainer = strip;
  window->AddComponent<StripWindow>()->strip = strip;
  auto* scroll = window->AddComponent<ScrollView>();
  scroll->content = RectOf(strip);
  scroll->wheelStep = MenuLevelSelection::kRowSpacing;
  menu->scrollView = scroll;
  menu->levelUIItemTemplate = TemplateOf<LevelUIItem>(Template("LevelRow", BuildRow));
  menu->playButton = TextButton(root, "PlayButton", "PLAY", {0.5f, 0.0f}, {460, 140}, {0, 230}, kButtonGreen);
  ui.menus->levelSelectionMenu = menu;
}

}  // namespace mainscene
