/*
 * Runs the menu where tools are browsed, bought and equipped. Create builds the category buttons
 * and the row pool once; SelectCategory then fills the rows from the catalogue through ListItems,
 * and SelectTool shows one tool and equips it if it is owned. Purchases and equipping end in
 * CheckPlayReadiness and RefreshOwnership, which set the buttons and labels from the saved
 * ownership. The openedInGame flag, set by HideAllButtons and cleared by Hide, keeps Next and Play
 * out of the way during a level and makes a newly equipped tool appear in the hands at once.
 */
#include "game/ui/tools/MenuToolSelection.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/economy/CurrencyController.h"
#include "game/ui/economy/MoneyControl.h"
#include "game/ui/economy/OutOfCash.h"
#include "game/model/save/KTSaveUtility.h"
#include "game/model/save/SaveData.h"
#include "game/model/services/AudioController.h"
#include "game/model/tools/EquippedTools.h"
#include "game/flow/tools/GunController.h"
#include "game/ui/MenuManager.h"
#include "game/model/state/GameEvents.h"

using namespace jetwash;

// The menu listens from construction on, so the equipped tools are shown at the start of a game
// even if it was never opened.
MenuToolSelection::MenuToolSelection() {
  instance = this;
  onGameStarted = jw::Listen(this, GameEvents::Current().gameStarted, [](MenuToolSelection& m) { m.ShowTools(); });
  popMenuOnBackButtonPressed = true;
}

MenuToolSelection::~MenuToolSelection() {
  // Only the menu that is still registered clears the handle, so destroying an older one doesn't
  // unregister its successor.
  if (instance.Get() == this) instance.Reset();
}

MenuToolSelection* MenuToolSelection::Instance() { return instance.Get(); }

// Can be null when there is no catalogue, so code that may run before one exists has to check.
const ::ToolDataContainer* MenuToolSelection::ToolDataContainer() const { return EquippedTools::Catalogue(); }

// Builds the menu early when the catalogue and the row template are there; otherwise Show does it
// through Create.
void MenuToolSelection::Awake() {
  if (ToolDataContainer() && toolUITemplate.IsValid()) Create();
}

void MenuToolSelection::Create() {
  // A second run would add every button listener again. Returning before created is set lets a
  // later Show try again once there is a catalogue.
  if (created || !ToolDataContainer()) return;
  created = true;
  jw::SceneObject* discarded = toolUIDiscardedContainer.Get();
  toolUIPool = std::make_unique<ObjectPool<ToolUIItem>>(toolUITemplate, kInitialPoolSize,
                                                        discarded != nullptr ? &discarded->GetTransform() : nullptr);
  if (jw::Button* b = buyButton.Get()) b->AddListener([this] { BuyTool(); });
  // The index is read when the button is pressed, not when it is bound.
  if (jw::Button* b = nextButton.Get()) b->AddListener([this] { ShowNextCategory(selectedCategoryIndex); });
  if (jw::Button* b = playButton.Get()) b->AddListener([this] { PlayOnClick(); });
  ListCategoryButtons();
}

void MenuToolSelection::ListCategoryButtons() {
  jw::SceneObject* container = categoryButtonContainer.Get();
  const auto& categories = ToolDataContainer()->toolCategoryDataList;
  for (size_t i = 0; i < categories.size(); ++i) {
    ToolCategoryItem* item =
        categoryButtonTemplate.Instantiate(container != nullptr ? &container->GetTransform() : nullptr);
    if (item == nullptr) continue;
    categoryButtonList.emplace_back(item);
    item->Initialize(categories[i].isLocked, categories[i].toolName);
    // Copied into the listener, so each button keeps its own category after the loop has moved on.
    const int index = static_cast<int>(i);
    if (jw::Button* b = item->CategoryButton.Get()) b->AddListener([this, index] { SelectCategory(index); });
  }
}

int MenuToolSelection::CategoryCount() const {
  const ::ToolDataContainer* catalogue = ToolDataContainer();
  return catalogue != nullptr ? static_cast<int>(catalogue->toolCategoryDataList.size()) : 0;
}

// An index outside the catalogue counts as locked, and so does every index when there is no
// catalogue. This one check is therefore enough for SelectCategory before it reads the list.
bool MenuToolSelection::IsCategoryLocked(int _index) const {
  if (_index < 0 || _index >= CategoryCount()) return true;
  return ToolDataContainer()->toolCategoryDataList[static_cast<size_t>(_index)].isLocked;
}

void MenuToolSelection::Show() {
  // Must come before SelectCategory, which needs the pool to list any rows.
  Create();
  MenuBase::Show();
  // If category 0 is still open from last time this returns at once and the old rows stay. The
  // EquipTool calls below then bring the labels and buttons up to date.
  SelectCategory(0);
  EquipTool(ToolCategories::Categories::WashGun, SaveData::LastEquippedGunIndex());
  EquipTool(ToolCategories::Categories::Nozzle, SaveData::LastEquippedNozzleIndex());
  if (!SaveData::HasCompletedToolMenuTutorial()) {
    if (jw::RectTransform* hand = tutorialHand.Get()) {
      hand->GetSceneObject()->SetActive(true);
      // Loops without end, so Hide has to kill it.
      jw::Tweens::Scale(hand->GetTransform(), 1.2f, 0.5f)->SetLoops(-1, jw::LoopType::Yoyo);
    }
  }
  for (const auto& h : categoryButtonList) {
    if (ToolCategoryItem* item = h.Get()) {
      // Set on every Show, so the categories open up the first time the menu is shown after the
      // tutorial is completed.
      if (jw::Button* b = item->CategoryButton.Get()) b->SetInteractable(SaveData::HasCompletedTutorial());
    }
  }
}

void MenuToolSelection::Hide() {
  MenuBase::Hide();
  // The first time the menu closes counts as finishing its tutorial. It is saved straight away, so
  // the hand doesn't come back on the next Show.
  if (!SaveData::HasCompletedToolMenuTutorial()) {
    if (jw::RectTransform* hand = tutorialHand.Get()) {
      hand->GetSceneObject()->SetActive(false);
      jw::Tweens::Kill(&hand->GetTransform());
    }
    SaveData::SetHasCompletedToolMenuTutorial(true);
    SaveData::SaveAll();
  }
  // Cleared on each close, so an opening during a level has to go through HideAllButtons again.
  openedInGame = false;
}

void MenuToolSelection::OnBackButtonPressed() {
  // Until the main tutorial is completed the back button does nothing here.
  if (SaveData::HasCompletedTutorial()) MenuBase::OnBackButtonPressed();
}

void MenuToolSelection::SelectCategory(int _index) {
  if (IsCategoryLocked(_index) || _index == selectedCategoryIndex) return;
  // Set before ListItems, because that and SelectTool both read the category from this field.
  selectedCategoryIndex = _index;
  ListItems();
  for (const auto& h : categoryButtonList) {
    if (ToolCategoryItem* item = h.Get()) item->DeselectCategory();
  }
  if (static_cast<size_t>(_index) < categoryButtonList.size()) {
    if (ToolCategoryItem* item = categoryButtonList[static_cast<size_t>(_index)].Get()) item->SelectCategory();
  }
}

void MenuToolSelection::PutAllItemsToPool() {
  if (!toolUIPool) return;
  jw::SceneObject* discarded = toolUIDiscardedContainer.Get();
  // The rows are moved to the discarded container first, while the pool still lists them as
  // active.
  for (ToolUIItem* row : toolUIPool->GetActiveObjects()) {
    row->GetTransform().SetParent(discarded != nullptr ? &discarded->GetTransform() : nullptr, false);
  }
  toolUIPool->ReturnAll();
}

void MenuToolSelection::ListItems() {
  PutAllItemsToPool();
  // These handles point at rows that have just gone back to the pool and may be handed out again
  // below.
  toolUIList.clear();
  if (!toolUIPool) return;
  const ToolCategoryData& category = ToolDataContainer()->toolCategoryDataList[static_cast<size_t>(selectedCategoryIndex)];
  const int n = static_cast<int>(category.toolList.size());
  for (int i = 0; i < n; ++i) {
    ToolUIItem* row = toolUIPool->Get();
    if (row == nullptr) continue;
    toolUIList.emplace_back(row);
    // A short list starts one slot in: with fewer than kFewToolsSlots tools, tool 0 goes to slot 1
    // and slot 0 stays empty. A longer list starts at slot 0.
    const size_t slot = static_cast<size_t>(n < kFewToolsSlots ? i + 1 : i);
    if (slot < toolUIContainer.size() && toolUIContainer[slot]) {
      row->GetTransform().SetParent(&toolUIContainer[slot]->GetTransform(), false);
    } else {
      jw::Log::Error("MenuToolSelection: no row slot " + std::to_string(slot) + " for category " +
                     std::to_string(selectedCategoryIndex));
    }
    row->Initialize(&category.toolList[static_cast<size_t>(i)], i);
  }
  // Gun and nozzle categories open on the saved choice, other categories on their first tool.
  int preselect = 0;
  if (category.category == ToolCategories::Categories::Nozzle) preselect = SaveData::LastEquippedNozzleIndex();
  if (category.category == ToolCategories::Categories::WashGun) preselect = SaveData::LastEquippedGunIndex();
  // A saved choice the catalogue no longer has starts on the first tool.
  if (preselect < 0 || preselect >= n) preselect = 0;
  if (n > 0) SelectTool(preselect);
}

// Selecting an owned tool equips it at once; for one not owned only the price is filled in. An
// index outside the listed rows is ignored.
void MenuToolSelection::SelectTool(int _index) {
  if (_index < 0 || static_cast<size_t>(_index) >= toolUIList.size()) return;
  selectedToolIndex = _index;
  for (const auto& h : toolUIList) {
    if (ToolUIItem* row = h.Get()) row->DeselectTool();
  }
  ToolUIItem* row = toolUIList[static_cast<size_t>(_index)].Get();
  if (row != nullptr) row->SelectTool();
  const ToolCategoryData& category = ToolDataContainer()->toolCategoryDataList[static_cast<size_t>(selectedCategoryIndex)];
  // Points into the catalogue's own list, so it holds only as long as that list isn't changed or
  // reloaded.
  selectedToolData = &category.toolList[static_cast<size_t>(_index)];
  if (jw::Image* display = selectedToolDisplayImage.Get()) display->SetSprite(selectedToolData->icon);
  if (jw::Text* t = selectedToolNameText.Get()) t->SetText(selectedToolData->title);
  if (jw::Text* t = selectedToolDescText.Get()) t->SetText(selectedToolData->description);
  // Reads selectedToolData, so it has to follow the assignment above.
  CheckPlayReadiness();
  if (SaveData::GetToolOwnship(selectedToolData->id).Value()) {
    EquipTool(selectedToolData->category, _index);
  } else {
    if (jw::Text* t = selectedToolPriceText.Get()) t->SetText("$" + std::to_string(selectedToolData->price));
  }
  // EquipTool has already done this for an owned tool; a tool not yet owned depends on this call.
  RefreshOwnership();
}

void MenuToolSelection::EquipTool(ToolCategories::Categories _category, int _selectedIndex) {
  EquippedTools::Equip(_category, _selectedIndex);
  // Outside a level the models wait for the gameStarted event instead.
  if (openedInGame) ShowTools();
  CheckPlayReadiness();
  RefreshOwnership();
}

void MenuToolSelection::RefreshOwnership() {
  for (const auto& h : toolUIList) {
    // The rows are refreshed before the check below, so they stay current even when no tool is
    // selected.
    if (ToolUIItem* row = h.Get()) row->RefreshStatus();
  }
  if (selectedToolData == nullptr) return;
  const bool owned = SaveData::GetToolOwnship(selectedToolData->id).Value();
  // A tool just bought no longer shows what it cost.
  if (jw::SceneObject* price = priceContainerGO.Get()) price->SetActive(!owned);
  if (jw::Text* t = selectedToolStatusText.Get()) {
    t->GetSceneObject()->SetActive(owned);
    if (owned) t->SetText(ToolUIItem::StatusOf(*selectedToolData, selectedToolIndex));
  }
}

// The player is ready when each unlocked category has at least one owned tool. With a gun owned
// but no nozzle, an owned selection shows Next; once both are owned it shows Play, provided no
// other unlocked category lacks a tool. A selection not owned shows only Buy. An unlocked category
// without tools also counts as not ready.
void MenuToolSelection::CheckPlayReadiness() {
  bool ready = true;
  if (const ::ToolDataContainer* catalogue = ToolDataContainer()) {
    for (const ToolCategoryData& category : catalogue->toolCategoryDataList) {
      if (category.isLocked) continue;
      bool anyOwned = false;
      for (const ToolData& tool : category.toolList) {
        if (SaveData::GetToolOwnship(tool.id).Value()) {
          anyOwned = true;
          break;
        }
      }
      if (!anyOwned) ready = false;
    }
  }
  const bool owned = selectedToolData != nullptr && SaveData::GetToolOwnship(selectedToolData->id).Value();
  if (jw::Button* b = buyButton.Get()) b->GetSceneObject()->SetActive(!owned);
  // During a level Next and Play keep the hidden state HideAllButtons gave them, while Buy still
  // follows ownership.
  if (!openedInGame) {
    if (jw::Button* b = nextButton.Get()) b->GetSceneObject()->SetActive(owned && !ready);
    if (jw::Button* b = playButton.Get()) b->GetSceneObject()->SetActive(owned && ready);
  }
}

void MenuToolSelection::BuyTool() {
  AudioController::PlayButtonClick();
  if (selectedToolData == nullptr) return;
  const int price = selectedToolData->price;
  // The coins and the tool reach the disk in one write.
  const KTSave::FlushBatch together;
  // When the payment is refused nothing is bought, and the dialog is given the missing amount: a
  // price of 500 with 120 coins gives 380.
  if (!CurrencyController::RemoveCurrency(price)) {
    // In 64 bits: a damaged save can hold a total far below zero.
    const int64_t shortfall = int64_t{price} - SaveData::Coins();
    // Capped before the cast: a price of 500,000,000 against a total of -2,000,000,000 is
    // 2,500,000,000 short, more than an int holds.
    OutOfCash::Instance()->Initialize(static_cast<int>(std::min<int64_t>(shortfall, std::numeric_limits<int>::max())));
    return;
  }
  jw::Vector3 at{};
  if (jw::Button* b = buyButton.Get()) at = b->GetTransform().Position();
  // Whole-number division: a price of 500 passes 50, and a price below 10 passes 0.
  MoneyControl::Instance()->StartAnimationFromCoinPot(price / 10, at);
  // Ownership is recorded before EquipTool, whose refresh reads it to hide Buy and the price.
  SaveData::SetToolOwnship(selectedToolData->id);
  EquipTool(selectedToolData->category, selectedToolIndex);
}

void MenuToolSelection::ShowNextCategory(int _index) {
  const int count = CategoryCount();
  if (count == 0) return;
  // Position 0 is never locked, so this ends at the latest back at the open category; the
  // bound only guards a catalogue that breaks that rule.
  for (int step = 0; step < count; ++step) {
    AudioController::PlayButtonClick();
    // Wraps past the end: with three categories, 2 is followed by 0.
    _index = _index + 1 >= count ? 0 : _index + 1;
    if (!IsCategoryLocked(_index)) break;
  }
  // If the search came back to the open category, SelectCategory ignores it and the rows stay.
  SelectCategory(_index);
}

void MenuToolSelection::PlayOnClick() {
  // On the first open the level menu is skipped and the first level is selected and played
  // directly. The levelSelection callbacks may be unset, so each is tested before it is called.
  if (SaveData::FirstOpen()) {
    if (levelSelection.SelectFirstLevel) levelSelection.SelectFirstLevel();
    if (levelSelection.PlayOnClick) levelSelection.PlayOnClick();
  } else if (MenuManager* manager = MenuManager::Instance()) {
    // This menu's own level menu wins; the manager's is the fallback.
    manager->PushMenu(levelSelectionMenu ? levelSelectionMenu.Get() : manager->levelSelectionMenu.Get());
  }
  if (levelSelection.UpdateLevelInformation) levelSelection.UpdateLevelInformation();
}

void MenuToolSelection::HideAllButtons() {
  if (jw::Button* b = buyButton.Get()) b->GetSceneObject()->SetActive(false);
  if (jw::Button* b = playButton.Get()) b->GetSceneObject()->SetActive(false);
  if (jw::Button* b = nextButton.Get()) b->GetSceneObject()->SetActive(false);
  // Stays set until Hide. While it is set, CheckPlayReadiness leaves Next and Play alone and
  // EquipTool shows the new model immediately.
  openedInGame = true;
}

// Runs when a game starts and on each EquipTool during a level. A gun or nozzle that isn't
// equipped is skipped, and the hose is told to update only after the models have been handed over.
void MenuToolSelection::ShowTools() {
  GunController* hands = GunController::Instance();
  if (const ToolData* gun = EquippedTools::Gun()) hands->ShowGun(gun->modelTemplate, ToolCategories::Categories::WashGun);
  if (const ToolData* nozzle = EquippedTools::Nozzle()) {
    hands->ShowGun(nozzle->modelTemplate, ToolCategories::Categories::Nozzle);
  }
  Cleaning::Instance()->UpdateTool();
}
