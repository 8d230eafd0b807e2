// The tool menu's screen: categories, rows in slots, buying, next, play and the HUD mode.
#include <gtest/gtest.h>

#include "game/model/save/SaveData.h"
#include "tests/game/model/save/FlushRecorder.h"
#include "tests/game/ui/tools/ToolMenuFixture.h"

namespace {

using namespace jw;
using namespace jw::test;
using K = ToolCategories::Categories;

// Works the menu through its buttons and reads the outcome from SaveData, the widgets and the menu
// stack. Most tests write the save state before OpenMenu, because it decides what the menu shows
// on opening.
class MenuToolSelectionFlowTest : public ToolMenuFixture {
 protected:
  void OpenMenu(std::vector<CategorySpec> categoryShapes) {
    MakeMenuFor(MakeCatalogue(categoryShapes));
    StepFrame();  // the stack shows the main menu
    manager->PushMenu(menu);
    StepFrame();
  }
  // Replaces the three level hooks with recorders, so play can be pressed without a level
  // starting. The lambdas keep the pointer, so the vector must outlive any click that reaches
  // them.
  void WireLevels(std::vector<std::string>* calls) {
    menu->levelSelection = {[calls] { calls->push_back("SelectFirstLevel"); },
                            [calls] { calls->push_back("PlayOnClick"); },
                            [calls] { calls->push_back("UpdateLevelInformation"); }};
  }
};

TEST_F(MenuToolSelectionFlowTest, FirstRunBuysAGunMovesOnBuysANozzleAndPlaysTheFirstLevel) {
  OpenMenu(FirstRunSpecs());
  std::vector<std::string> calls;
  WireLevels(&calls);
  ASSERT_EQ(SaveData::Coins(), 160);

  EXPECT_EQ(menu->selectedCategoryIndex, 0);
  EXPECT_EQ(menu->selectedToolData->id, "gunA");
  EXPECT_TRUE(menu->priceContainerGO->ActiveSelf());
  EXPECT_EQ(menu->selectedToolPriceText->GetText(), "$100");
  EXPECT_EQ(menu->selectedToolNameText->GetText(), "gunA title");
  EXPECT_TRUE(Visible(menu->buyButton));
  EXPECT_FALSE(Visible(menu->nextButton));
  EXPECT_FALSE(Visible(menu->playButton));
  EXPECT_TRUE(menu->tutorialHand->GetSceneObject()->ActiveSelf());

  ClickOn(menu->buyButton.Get());
  // 160 less gunA's price of 100; the nozzle at 50 then leaves 10.
  EXPECT_EQ(SaveData::Coins(), 60);
  EXPECT_TRUE(SaveData::GetToolOwnship("gunA").Value());
  EXPECT_EQ(SaveData::LastEquippedGunIndex(), 0);
  EXPECT_EQ(CoinsFlying(), 10);
  EXPECT_FALSE(Visible(menu->buyButton));
  // A gun alone is not enough to play: next leads on to the nozzles, and play takes its place once
  // one of each is owned.
  EXPECT_TRUE(Visible(menu->nextButton));
  EXPECT_FALSE(Visible(menu->playButton));

  ClickOn(menu->nextButton.Get());
  EXPECT_EQ(menu->selectedCategoryIndex, 1);
  EXPECT_EQ(menu->selectedToolData->id, "nozA");
  EXPECT_TRUE(Visible(menu->buyButton));
  EXPECT_FALSE(Visible(menu->nextButton));
  EXPECT_EQ(menu->selectedToolPriceText->GetText(), "$50");

  ClickOn(menu->buyButton.Get());
  EXPECT_EQ(SaveData::Coins(), 10);
  EXPECT_FALSE(Visible(menu->buyButton));
  EXPECT_FALSE(Visible(menu->nextButton));
  EXPECT_TRUE(Visible(menu->playButton));

  ClickOn(menu->playButton.Get());
  // Comparing the whole vector fixes the order too: the first level is selected before play is
  // called.
  EXPECT_EQ(calls, (std::vector<std::string>{"SelectFirstLevel", "PlayOnClick", "UpdateLevelInformation"}));
  EXPECT_EQ(manager->Top(), menu);  // the list is never pushed on the first run
}

TEST_F(MenuToolSelectionFlowTest, LaterRunsPushTheLevelList) {
  // With FirstOpen false, the same play button pushes the level list and leaves selecting and
  // starting a level to it, so only the information hook is called.
  SaveData::SetFirstOpen(false);
  SaveData::SetToolOwnship("gunA");
  SaveData::SetToolOwnship("nozA");
  OpenMenu(FirstRunSpecs());
  std::vector<std::string> calls;
  WireLevels(&calls);
  ASSERT_TRUE(Visible(menu->playButton));
  ClickOn(menu->playButton.Get());
  EXPECT_EQ(manager->Top(), levels);
  EXPECT_EQ(calls, std::vector<std::string>{"UpdateLevelInformation"});
}

TEST_F(MenuToolSelectionFlowTest, SelectingOwnedEquipsAndUnownedOnlyShowsThePrice) {
  // Until this is set, rows after the first refuse to be selected.
  SaveData::SetHasCompletedEye(true);
  SaveData::SetToolOwnship("gunA");
  SaveData::SetToolOwnship("gunB");
  OpenMenu({{K::WashGun, false, {{"gunA", 100}, {"gunB", 400}, {"gunC", 900}}}, {K::Nozzle, false, {{"nozA", 50}}}});
  ClickOn(Row(1));
  EXPECT_EQ(SaveData::LastEquippedGunIndex(), 1);
  EXPECT_FALSE(menu->priceContainerGO->ActiveSelf());
  // The chosen row's button is switched off, so it can't be pressed again while selected.
  EXPECT_FALSE(Row(1)->SelectButton->Interactable());
  EXPECT_EQ(Row(1)->SelectButton->GetImage()->GetSprite(), selectedSprite);
  EXPECT_EQ(Row(0)->SelectButton->GetImage()->GetSprite(), deselectedSprite);

  ClickOn(Row(2));
  EXPECT_EQ(menu->selectedToolIndex, 2);
  EXPECT_EQ(SaveData::LastEquippedGunIndex(), 1);  // still the last owned choice
  EXPECT_TRUE(menu->priceContainerGO->ActiveSelf());
  EXPECT_EQ(menu->selectedToolPriceText->GetText(), "$900");
  EXPECT_TRUE(Visible(menu->buyButton));
}

TEST_F(MenuToolSelectionFlowTest, DuringTheTutorialOnlyTheFirstRowIsAvailable) {
  OpenMenu(FirstRunSpecs());
  EXPECT_EQ(Row(0)->IconImage->GetColor().a, 1.0f);
  EXPECT_FLOAT_EQ(Row(1)->IconImage->GetColor().a, 0.4f);
  // Calls the row's handler directly, so the refusal comes from the handler and not from the state
  // of its button.
  Row(1)->OnClickSelect();
  EXPECT_EQ(menu->selectedToolIndex, 0);
  // The click test reads the state at the time; the dimming stays as listed.
  SaveData::SetHasCompletedEye(true);
  Row(1)->OnClickSelect();
  EXPECT_EQ(menu->selectedToolIndex, 1);
  EXPECT_FLOAT_EQ(Row(1)->IconImage->GetColor().a, 0.4f);
}

TEST_F(MenuToolSelectionFlowTest, CoinsFlownArePriceOverTenAndCheapToolsFlyNone) {
  const struct {
    // Price over ten in whole numbers, with at most ten coins: 55 gives 5, 9 gives 0, and 160
    // would give 16 but stops at 10.
    int price, coins;
  } cases[] = {{55, 5}, {9, 0}, {160, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    // Drops the ownership the previous round saved under the tool's id, so each round buys the
    // tool afresh with 160 coins.
    PreferenceStore::Current().DeleteKey("gunX");
    SaveData::SetCoins(160);
    if (menu == nullptr) OpenMenu({{K::WashGun, false, {{"gunX", 0}}}, {K::Nozzle, false, {{"nozA", 50}}}});
    // The menu is built once, in the first round. Later rounds change the price in the live tool
    // record, so the selection stays on gunX.
    const_cast<ToolData*>(menu->selectedToolData)->price = c.price;
    menu->BuyTool();
    EXPECT_EQ(CoinsFlying(), c.coins);
    EXPECT_EQ(SaveData::Coins(), 160 - c.price);
    EXPECT_TRUE(SaveData::GetToolOwnship("gunX").Value());
    // Holds even when the price takes the whole total, 160 of 160: exactly enough is enough.
    EXPECT_FALSE(money->shouldShake);
    // Two seconds of frames let the flying coins finish; otherwise the next round would count them
    // as its own.
    StepFrames(100, 0.02);
  }
}

// The coins and the tool used to be two flushes: a kill between them kept the spend and lost
// the tool. Every file written has both or neither.
TEST_F(MenuToolSelectionFlowTest, TheCoinsAndTheToolAreFlushedInOneWrite) {
  OpenMenu(FirstRunSpecs());
  // Created after the menu has opened, so only writes caused by the purchase are recorded.
  FlushRecorder saves(folder.Path());
  ClickOn(menu->buyButton.Get());
  ASSERT_EQ(saves.Files().size(), 1u);
  EXPECT_EQ(FlushRecorder::Int(saves.Files()[0], "Coins"), 60);
  EXPECT_EQ(FlushRecorder::Int(saves.Files()[0], "gunA"), 1);
  EXPECT_EQ(FlushRecorder::Int(saves.Files()[0], "EquippedGun"), 0);
}

TEST_F(MenuToolSelectionFlowTest, TooDearOpensTheOutOfCashPanelWithTheShortfall) {
  SaveData::SetCoins(120);
  OpenMenu({{K::WashGun, false, {{"gunA", 500}}}, {K::Nozzle, false, {{"nozA", 50}}}});
  clicks = 0;
  ClickOn(menu->buyButton.Get());
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(outOfCash->IsPanelShowing());
  // 500 less the 120 held.
  EXPECT_EQ(outOfCash->earnAmountText->GetText(), "380");
  EXPECT_EQ(SaveData::Coins(), 120);
  EXPECT_FALSE(SaveData::GetToolOwnship("gunA").Value());
  EXPECT_EQ(CoinsFlying(), 0);
}

TEST_F(MenuToolSelectionFlowTest, AFarNegativeTotalOffersTheLargestShortfall) {
  SaveData::SetCoins(-2147483596);  // what the old wrap left in some saves
  OpenMenu(FirstRunSpecs());
  ClickOn(menu->buyButton.Get());
  EXPECT_TRUE(outOfCash->IsPanelShowing());
  // The shortfall is 100 + 2147483596 = 2147483696, which is 49 more than an int can hold, so the
  // offer stops at the largest int instead of wrapping negative.
  EXPECT_EQ(outOfCash->earnAmountText->GetText(), "2147483647");
  EXPECT_EQ(SaveData::Coins(), -2147483596);
}

TEST_F(MenuToolSelectionFlowTest, FewToolsStartOneSlotIn) {
  OpenMenu({{K::WashGun, false, {{"a", 0}, {"b", 0}, {"c", 0}}},
            {K::Nozzle, false, {{"n0", 0}, {"n1", 0}, {"n2", 0}, {"n3", 0}}},
            {K::Cleaner, false, {{"c0", 0}, {"c1", 0}, {"c2", 0}, {"c3", 0}, {"c4", 0}}}});
  SaveData::SetHasCompletedTutorial(true);
  ASSERT_EQ(menu->toolUIList.size(), 3u);
  // Three tools sit in slots 1 to 3, leaving slot 0 empty. With four or five tools, row i sits in
  // slot i.
  EXPECT_EQ(SlotOf(0), 1);
  EXPECT_EQ(SlotOf(1), 2);
  EXPECT_EQ(SlotOf(2), 3);
  menu->SelectCategory(1);
  ASSERT_EQ(menu->toolUIList.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(SlotOf(i), i);
  menu->SelectCategory(2);
  ASSERT_EQ(menu->toolUIList.size(), 5u);
  EXPECT_EQ(SlotOf(4), 4);
  // Rows are recycled: five in use, the rest of the pool idle under the hidden node.
  EXPECT_EQ(menu->toolUIPool->GetActiveObjects().size(), 5u);
  menu->SelectCategory(0);
  EXPECT_EQ(menu->toolUIPool->GetActiveObjects().size(), 3u);
  // Three in use and seven idle make ten rows. Going from five tools to three hands rows back to
  // the pool, so a row's contents must be set again each time it is reused.
  EXPECT_EQ(menu->toolUIPool->IdleCount(), 7u);
}

TEST_F(MenuToolSelectionFlowTest, NextSkipsALockedCategoryWithAClickPerStepAndWraps) {
  SaveData::SetToolOwnship("gunA");
  OpenMenu({{K::WashGun, false, {{"gunA", 0}}}, {K::Nozzle, true, {{"nozA", 0}}}, {K::Cleaner, false, {{"c", 5}}}});
  // Next is offered because a gun is owned but no nozzle.
  ASSERT_TRUE(Visible(menu->nextButton));
  clicks = 0;
  ClickOn(menu->nextButton.Get());
  EXPECT_EQ(menu->selectedCategoryIndex, 2);
  // One click for the step onto locked category 1 and one for the step to category 2. From 2 the
  // search wraps straight to 0, which is open, so it clicks once.
  EXPECT_EQ(clicks, 2);
  clicks = 0;
  menu->ShowNextCategory(menu->selectedCategoryIndex);
  EXPECT_EQ(menu->selectedCategoryIndex, 0);
  EXPECT_EQ(clicks, 1);
}

// Nothing in the game unlocks a locked category, so its tab is not shown at all rather than
// offered as a button that never answers.
TEST_F(MenuToolSelectionFlowTest, ALockedCategoryTabIsHiddenAndTheOpenOnesShow) {
  SaveData::SetHasCompletedTutorial(true);
  OpenMenu(FirstRunSpecs());
  ASSERT_EQ(menu->categoryButtonList.size(), 3u);
  EXPECT_TRUE(menu->categoryButtonList[0]->GetSceneObject()->ActiveSelf());
  EXPECT_TRUE(menu->categoryButtonList[1]->GetSceneObject()->ActiveSelf());
  EXPECT_FALSE(menu->categoryButtonList[2]->GetSceneObject()->ActiveSelf());
  menu->SelectCategory(1);
  menu->SelectCategory(0);  // deselecting never brings the locked tab back
  EXPECT_FALSE(menu->categoryButtonList[2]->GetSceneObject()->ActiveSelf());
}

TEST_F(MenuToolSelectionFlowTest, LockedAndOpenCategoriesIgnoreClicks) {
  SaveData::SetHasCompletedTutorial(true);
  OpenMenu(FirstRunSpecs());
  ToolCategoryItem* cleaner = menu->categoryButtonList[2].Get();
  EXPECT_TRUE(cleaner->lockedGO->ActiveSelf());
  EXPECT_FALSE(menu->categoryButtonList[0]->lockedGO->ActiveSelf());
  EXPECT_EQ(cleaner->buttonName->GetText(), "Cleaner");
  // The refusal is in SelectCategory itself, so a locked category can't be opened from code
  // either, whatever its tab shows.
  menu->SelectCategory(2);
  EXPECT_EQ(menu->selectedCategoryIndex, 0);
  ClickOn(menu->categoryButtonList[1].Get());
  EXPECT_EQ(menu->selectedCategoryIndex, 1);
  EXPECT_TRUE(menu->categoryButtonList[1]->selectedGO->ActiveSelf());
  EXPECT_FALSE(menu->categoryButtonList[0]->selectedGO->ActiveSelf());
  EXPECT_FALSE(menu->categoryButtonList[1]->CategoryButton->Interactable());
}

TEST_F(MenuToolSelectionFlowTest, CategoryButtonsWaitForTheTutorial) {
  OpenMenu(FirstRunSpecs());
  for (const auto& b : menu->categoryButtonList) EXPECT_FALSE(b->CategoryButton->Interactable());
  // The tab is visible and its category open; only the unfinished tutorial holds it back.
  ClickOn(menu->categoryButtonList[1].Get());
  EXPECT_EQ(menu->selectedCategoryIndex, 0);
}

TEST_F(MenuToolSelectionFlowTest, InGameSwapsTheGunAndTheFootprintAtOnceWithPlayAndNextHidden) {
  SaveData::SetHasCompletedEye(true);
  SaveData::SetToolOwnship("gunA");
  SaveData::SetToolOwnship("nozA");
  SaveData::SetCoins(1000);
  OpenMenu(FirstRunSpecs());
  // Puts the equipped tools in the player's hands first, so that the later swaps have a model and
  // a footprint to replace.
  menu->ShowTools();
  StepFrame();
  ASSERT_EQ(Models(gunContainer), std::vector<std::string>{"Model_gunA"});
  ASSERT_EQ(hose->CurrentHoseWidth(), 3);
  // Also marks the menu as opened in game. From here on, buying or choosing an owned tool changes
  // the hands at once, and play and next stay hidden even with a gun and a nozzle owned.
  menu->HideAllButtons();
  EXPECT_TRUE(menu->openedInGame);
  EXPECT_FALSE(Visible(menu->playButton));

  ClickOn(Row(1));  // unowned: buy shows, hands unchanged
  EXPECT_TRUE(Visible(menu->buyButton));
  EXPECT_EQ(Models(gunContainer), std::vector<std::string>{"Model_gunA"});
  ClickOn(menu->buyButton.Get());
  EXPECT_EQ(Models(gunContainer), std::vector<std::string>{"Model_gunB"});
  // The footprint follows the gun: 9 by 7 with gunB, and back to a width of 3 with gunA, while the
  // nozzle stays the same.
  EXPECT_EQ(hose->CurrentHoseWidth(), 9);
  EXPECT_EQ(hose->CurrentHoseHeight(), 7);
  EXPECT_FALSE(Visible(menu->buyButton));
  EXPECT_FALSE(Visible(menu->playButton));
  EXPECT_FALSE(Visible(menu->nextButton));

  ClickOn(Row(0));  // owned: equipped at once
  EXPECT_EQ(Models(gunContainer), std::vector<std::string>{"Model_gunA"});
  EXPECT_EQ(hose->CurrentHoseWidth(), 3);

  manager->PopMenu(true);
  // Leaving the menu clears the mark, so the next opening doesn't inherit the in-game mode.
  EXPECT_FALSE(menu->openedInGame);
}

TEST_F(MenuToolSelectionFlowTest, TheHandShowsOnTheFirstVisitOnly) {
  OpenMenu(FirstRunSpecs());
  Transform& hand = menu->tutorialHand->GetTransform();
  EXPECT_TRUE(hand.GetSceneObject()->ActiveSelf());
  StepFrames(15);
  // The hand pulses; after 15 frames its scale must be clearly above 1.
  EXPECT_GT(hand.LocalScale().x, 1.05f);
  manager->ClearToMainMenu(true);  // any way out
  EXPECT_FALSE(hand.GetSceneObject()->ActiveSelf());
  EXPECT_TRUE(SaveData::HasCompletedToolMenuTutorial());
  // Read from the file on disk, since SaveData would report the new value even if it had not been
  // flushed.
  EXPECT_EQ(FlushRecorder::Int(ReadSavedFile(folder.Path()), "HasCompletedToolMenu"), 1);  // flushed at once
  manager->PushMenu(menu);
  StepFrames(2);
  EXPECT_FALSE(hand.GetSceneObject()->ActiveSelf());
}

TEST_F(MenuToolSelectionFlowTest, BackWaitsForTheWholeTutorial) {
  OpenMenu(FirstRunSpecs());
  PressBack();
  EXPECT_EQ(manager->Top(), menu);
  // Set while the menu is already open: the tutorial state is read at each press of back, not
  // remembered from opening.
  SaveData::SetHasCompletedTutorial(true);
  PressBack();
  EXPECT_EQ(manager->Top(), main);
}

}  // namespace
