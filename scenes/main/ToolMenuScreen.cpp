// The tool menu: a category bar, the row slots on the left (the open category's tools as a
// block of rows of up to three, each saying "Equipped", "Owned" or its price), the large
// picture with name, text and price (or what the player has of it) on the right, the
// buy, next and play buttons in one place (only one shows at a time), the first-visit hand; and
// the out-of-cash panel, which the interface frame puts above the top bar.
#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/model/tools/ToolDataContainer.h"
#include "game/ui/economy/OutOfCash.h"
#include "game/ui/levels/MenuLevelSelection.h"
#include "game/ui/tools/MenuToolSelection.h"
#include "game/ui/MenuManager.h"
#include "scenes/SceneKit.h"
#include "scenes/main/MainSceneParts.h"

using namespace jw;
using namespace scenekit;

namespace mainscene {
namespace {

// One slot for every tool a category may hold (the content check refuses more).
constexpr int kSlots = ToolDataContainer::MaxToolsPerCategory;
constexpr Vector2 kRowSize{216.0f, 216.0f};
constexpr Vector2 kGridStep{240.0f, 250.0f};
// The middle of the grid: left of the picture card, or upright across the top above it.
constexpr Vector2 kLandscapeGrid{-460.0f, 5.0f};
constexpr Vector2 kPortraitGrid{0.0f, 360.0f};
constexpr float kPortraitRowScale = 1.25f;

// Places the slots that hold a row, in slot order, by ToolGridPositions (the menu fills the
// slots; this decides where they are), so any number of tools sits as a tidy block.
class ToolGrid : public Component {
 public:
  std::vector<Handle<SceneObject>> slots;

 protected:
  void LateUpdate() override {
    std::vector<RectTransform*> used;
    for (const Handle<SceneObject>& h : slots) {
      SceneObject* slot = h.Get();
      if (slot == nullptr) continue;
      bool holds = false;
      for (Transform* child : slot->GetTransform().Children()) holds = holds || child->GetSceneObject()->ActiveSelf();
      if (holds) used.push_back(RectOf(slot));
    }
    const bool upright = Screen::Height() > Screen::Width();
    // Upright the board has the room for larger rows.
    const float scale = upright ? kPortraitRowScale : 1.0f;
    const std::vector<Vector2> at =
        ToolGridPositions(static_cast<int>(used.size()), upright ? kPortraitGrid : kLandscapeGrid, scale);
    for (size_t i = 0; i < used.size(); ++i) {
      if (used[i]->AnchoredPosition() != at[i]) used[i]->SetAnchoredPosition(at[i]);
      Transform& t = used[i]->GetTransform();
      if (t.LocalScale().x != scale) t.SetLocalScale({scale, scale, 1.0f});
    }
  }
};

SceneObject* BuildRow(Transform* parent) {
  SceneObject* row = UiObject("ToolRow", parent, {0.5f, 0.5f}, kRowSize, {});
  auto* item = row->AddComponent<ToolUIItem>();
  Image* frame = Panel(row, Color::White(), "rounded");
  item->SelectButton = row->AddComponent<Button>();
  item->SelectButton->SetTargetGraphic(frame);
  item->selectedButtonSprite = Sprite::Named("rounded");
  item->deselectedButtonSprite = Sprite::Named("rounded");
  // The selected row (not interactable) shows in gold, the others in the panel colour.
  item->SelectButton->normalColor = kButtonIdle;
  item->SelectButton->disabledColor = kGold;
  SceneObject* icon = UiObject("Icon", &row->GetTransform(), {0.5f, 0.5f}, {140, 140}, {0, 28});
  auto* iconImage = icon->AddComponent<Image>();
  iconImage->SetPreserveAspect(true);
  iconImage->SetRaycastTarget(false);
  item->IconImage = iconImage;
  // Under the picture: "Equipped", "Owned" or the price, on a dark pill that reads on the gold
  // of the selected row too.
  SceneObject* pill = UiObject("StatusPill", &row->GetTransform(), {0.5f, 0.0f}, {204, 50}, {0, 29});
  Panel(pill, {0.04f, 0.05f, 0.08f, 0.88f}, "pill")->SetRaycastTarget(false);
  Text* status = Label(UiObject("Status", &pill->GetTransform(), {0.5f, 0.5f}, {196, 46}, {}), "", 34,
                       TextAlignment::MiddleCenter);
  status->SetBold(true);
  status->SetRaycastTarget(false);
  item->statusText = status;
  return row;
}

SceneObject* BuildCategoryButton(Transform* bar) {
  const float x = bar != nullptr ? static_cast<float>(bar->ChildCount()) * 300.0f : 0.0f;
  SceneObject* o = UiObject("CategoryButton", bar, {0.0f, 0.5f}, {280, 124}, {140.0f + x, 0});
  auto* item = o->AddComponent<ToolCategoryItem>();
  Image* back = Panel(o, kButtonIdle, "pill");
  item->CategoryButton = o->AddComponent<Button>();
  item->CategoryButton->SetTargetGraphic(back);
  SceneObject* selected = UiObject("Selected", &o->GetTransform(), {0.5f, 0.5f}, {280, 124}, {});
  Panel(selected, kButtonLit, "pill")->SetRaycastTarget(false);
  selected->SetActive(false);
  item->selectedGO = selected;
  // Left of the lock badge, which sits at the right end.
  Text* label = Label(UiObject("Label", &o->GetTransform(), {0.5f, 0.5f}, {200, 90}, {-25, 0}), "", 40, TextAlignment::MiddleCenter);
  label->SetBold(true);
  label->SetRaycastTarget(false);
  item->buttonName = label;
  SceneObject* lock = UiObject("Lock", &o->GetTransform(), {1.0f, 0.5f}, {56, 56}, {-30, 0});
  Panel(lock, Color::White(), "lock")->SetRaycastTarget(false);
  item->lockedGO = lock;
  return o;
}

}  // namespace

std::vector<Vector2> ToolGridPositions(int count, Vector2 centre, float scale) {
  std::vector<Vector2> out;
  if (count <= 0) return out;
  // Up to three a row; four as two pairs rather than three and one.
  const int columns = count == 4 ? 2 : std::min(count, 3);
  const int rows = (count + columns - 1) / columns;
  for (int i = 0; i < count; ++i) {
    const int row = i / columns;
    const int inRow = std::min(columns, count - row * columns);
    const float x = (static_cast<float>(i % columns) - static_cast<float>(inRow - 1) * 0.5f) * kGridStep.x * scale;
    const float y = (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * kGridStep.y * scale;
    out.push_back({centre.x + x, centre.y + y});
  }
  return out;
}

void BuildOutOfCash(const Interface& ui) {
  SceneObject* holder = UiObject("OutOfCash", ui.screen, {0.5f, 0.5f}, {0, 0}, {});
  RectOf(holder)->Stretch();
  holder->SetActive(false);
  auto* panel = holder->AddComponent<OutOfCash>();
  if (MenuBase* tools = ui.menus->toolSelectionMenu.Get()) panel->ownerScreen = tools->menuRootObject;
  SceneObject* dim = UiObject("Panel", &holder->GetTransform(), {0.5f, 0.5f}, {0, 0}, {});
  RectOf(dim)->Stretch();
  Panel(dim, {0, 0, 0, 0.6f}, "rounded");
  SceneObject* card = UiObject("Card", &dim->GetTransform(), {0.5f, 0.5f}, {900, 560}, {});
  Panel(card, kPanel);
  Transform* c = &card->GetTransform();
  Text* title = Label(UiObject("Title", c, {0.5f, 1.0f}, {840, 100}, {0, -70}), "NOT ENOUGH COINS", 60,
                      TextAlignment::MiddleCenter, kGold);
  title->SetBold(true);
  Label(UiObject("Offer", c, {0.5f, 0.5f}, {840, 70}, {0, 70}), "Watch an advert and get", 40, TextAlignment::MiddleCenter);
  Panel(UiObject("Coin", c, {0.5f, 0.5f}, {70, 70}, {-90, -20}), Color::White(), "coin")->SetRaycastTarget(false);
  panel->earnAmountText = Label(UiObject("Amount", c, {0.5f, 0.5f}, {260, 80}, {100, -20}), "0", 60,
                                TextAlignment::MiddleLeft, kGold);
  panel->okButton = TextButton(c, "OkButton", "OK", {0.5f, 0.0f}, {300, 126}, {-190, 90}, kButtonIdle);
  panel->watchAdButton = TextButton(c, "WatchAdButton", "WATCH", {0.5f, 0.0f}, {380, 126}, {200, 90}, kButtonGold, "eye");
  panel->_panel = dim;
  dim->SetActive(false);
  holder->SetActive(true);
}

void BuildToolMenu(const Interface& ui) {
  const MenuFrame f = MakeMenuFrame(ui, "MenuToolSelection");
  f.holder->SetActive(false);  // wired before it wakes
  auto* menu = f.holder->AddComponent<MenuToolSelection>();
  WireMenu(menu, ui, f, "ToolSelection");
  menu->topBarOptions = TopBarOptions::BackButton | TopBarOptions::CoinsHolder;
  // No taller than a phone held sideways leaves under the top bar, so nothing shrinks there.
  Transform* root = FittedBoard(&f.root->GetTransform(), {1760, 870}, {1040, 1700});

  // In line with the grid's left edge, well clear of the screen's on a 4:3 tablet.
  SceneObject* bar = UiObject("Categories", root, {0.5f, 1.0f}, {900, 130}, {-350, -70});
  Place(bar, {-350, -70}, {0, -70});
  menu->categoryButtonContainer = bar;
  menu->categoryButtonTemplate = TemplateOf<ToolCategoryItem>(Template("CategoryButton", BuildCategoryButton));

  auto* grid = root->GetSceneObject()->AddComponent<ToolGrid>();
  for (int i = 0; i < kSlots; ++i) {
    SceneObject* slot = UiObject("Slot" + std::to_string(i), root, {0.5f, 0.5f}, kRowSize, kLandscapeGrid);
    menu->toolUIContainer.emplace_back(slot);
    grid->slots.emplace_back(slot);
  }
  SceneObject* discarded = UiObject("Discarded", &f.holder->GetTransform(), {0.5f, 0.5f}, {0, 0}, {});
  discarded->SetActive(false);
  menu->toolUIDiscardedContainer = discarded;
  menu->toolUITemplate = TemplateOf<ToolUIItem>(Template("ToolRow", BuildRow));

  SceneObject* card = UiObject("Selected", root, {0.5f, 0.5f}, {760, 740}, {480, -60});
  Panel(card, kPanel);
  Place(card, {480, -60}, {0, -380});
  Transform* c = &card->GetTransform();
  SceneObject* picture = UiObject("Picture", c, {0.5f, 1.0f}, {340, 300}, {0, -170});
  auto* display = picture->AddComponent<Image>();
  display->SetPreserveAspect(true);
  display->SetRaycastTarget(false);
  menu->selectedToolDisplayImage = display;
  Text* name = Label(UiObject("Name", c, {0.5f, 0.5f}, {720, 70}, {0, 5}), "", 52, TextAlignment::MiddleCenter, kGold);
  name->SetBold(true);
  menu->selectedToolNameText = name;
  menu->selectedToolDescText = Label(UiObject("Description", c, {0.5f, 0.5f}, {740, 96}, {0, -80}), "", 34,
                                     TextAlignment::MiddleCenter, {1, 1, 1, 0.85f});
  SceneObject* price = UiObject("Price", c, {0.5f, 0.5f}, {360, 80}, {0, -170});
  Panel(UiObject("Coin", &price->GetTransform(), {0.0f, 0.5f}, {64, 64}, {40, 0}), Color::White(), "coin")
      ->SetRaycastTarget(false);
  menu->selectedToolPriceText = Label(UiObject("PriceText", &price->GetTransform(), {0.5f, 0.5f}, {240, 80}, {40, 0}),
                                      "", 52, TextAlignment::MiddleCenter, kGold);
  menu->priceContainerGO = price;
  Text* owned = Label(UiObject("Status", c, {0.5f, 0.5f}, {360, 80}, {0, -170}), "", 48, TextAlignment::MiddleCenter,
                      {0.45f, 0.95f, 0.55f, 1.0f});
  owned->SetBold(true);
  owned->GetSceneObject()->SetActive(false);
  menu->selectedToolStatusText = owned;
  menu->buyButton = TextButton(c, "BuyButton", "BUY", {0.5f, 0.0f}, {420, 130}, {0, 80}, kButtonGold, "coin");
  menu->nextButton = TextButton(c, "NextButton", "NEXT", {0.5f, 0.0f}, {420, 130}, {0, 80}, kButton);
  menu->playButton = TextButton(c, "PlayButton", "PLAY", {0.5f, 0.0f}, {420, 130}, {0, 80}, kButtonGreen);

  SceneObject* hand = UiObject("TutorialHand", c, {0.5f, 0.0f}, {120, 120}, {230, 40});
  Panel(hand, Color::White(), "hand")->SetRaycastTarget(false);
  hand->SetActive(false);
  menu->tutorialHand = RectOf(hand);

  menu->levelSelection = {[] {
                            if (MenuLevelSelection* list = MenuLevelSelection::Instance()) list->SelectFirstLevel();
                          },
                          [] {
                            if (MenuLevelSelection* list = MenuLevelSelection::Instance()) list->PlayOnClick();
                          },
                          [] {
                            if (MenuLevelSelection* list = MenuLevelSelection::Instance()) list->UpdateLevelInformation();
                          }};
  ui.menus->toolSelectionMenu = menu;
  f.holder->SetActive(true);
}

}  // namespace mainscene
