// The level controller, the level list and the game controller in the real main scene:
// environments, walls, unlocks, the reveal-dirt tween, the list's strip and locks, the
// per-frame clock and the end-of-game order.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/DateTime.h"
#include "engine/ui/CanvasGroup.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/cleaning/CleaningEvents.h"
#include "game/flow/GameController.h"
#include "game/ui/levels/LevelUIItem.h"
#include "game/flow/levels/RoomController.h"
#include "game/model/save/KTSaveUtility.h"
#include "game/model/services/KTConsentManagement.h"
#include "game/flow/tools/GunController.h"
#include "game/ui/KTMsgBox.h"
#include "game/ui/MenuInGame.h"
#include "game/ui/MenuLevelEnd.h"
#include "tests/game/model/save/FlushRecorder.h"
#include "tests/scenes/MainGameDriver.h"

using maintest::MainGameDriver;

namespace {

// Tests that drive the real main scene through the fixture's driver and then read the singletons,
// the save data and the fake services directly. Much of what they check is stored state, so it
// matters what is saved before the scene loads and what after. Menu selection and environment
// switches can be read straight after the call, while layout, tweens and adverts need stepped
// frames first.
class MainSceneFlowTest : public maintest::MainSceneFixture {
 protected:
  // Reads the reveal value from the first part's own material instance. It dereferences the
  // current level, so a level must be open when it is called.
  static float Highlight() {
    const LevelItem* level = MainGameDriver::Level();
    return level->levelItemParts[0]->InstantiatedMaterial()->GetFloat("_VisualIndicator");
  }
  static MenuLevelSelection* List() { return MenuLevelSelection::Instance(); }
  // Row i shows whole in the strip's window (so it takes taps), as last laid out.
  static bool RowShows(int i) {
    const LevelUIItem* row = List()->levelUIItemList[static_cast<size_t>(i)].Get();
    const jw::Rect r = jw::RectOf(row->GetSceneObject())->WorldRect();
    const jw::Rect w = List()->scrollView->Viewport();
    // Only the left and right edges are compared, because the strip scrolls sideways; the half
    // unit forgives rounding in the layout. A row inside the window can still refuse taps through
    // a canvas group, hence the second condition.
    return r.XMin() >= w.XMin() - 0.5f && r.XMax() <= w.XMax() + 0.5f &&
           jw::CanvasGroup::EffectiveBlocksRaycasts(row->GetSceneObject());
  }
};

TEST_F(MainSceneFlowTest, EachLevelShowsOnlyItsEnvironmentAndScalesTheWallsUntilItCloses) {
  Load(2, {0});
  LevelController* controller = LevelController::Instance();
  RoomController* room = RoomController::Instance();
  // Taken before any level opens, as the base for both later checks: a wall 4 units from the
  // origin must stand at 6 in the level of size 1.5 and be back at 4 after closing.
  const jw::Vector3 front = room->frontWallTransform->GetTransform().Position();
  StartLevel(0);  // outdoor, size 1
  EXPECT_TRUE(controller->outdoorEnvironment->ActiveSelf());
  EXPECT_FALSE(controller->indoorEnvironment->ActiveSelf());
  controller->CloseLevel();
  EXPECT_FALSE(controller->outdoorEnvironment->ActiveSelf());
  driver.Step();
  StartLevel(1);  // indoor, size 1.5
  EXPECT_TRUE(controller->indoorEnvironment->ActiveSelf());
  EXPECT_FALSE(controller->outdoorEnvironment->ActiveSelf());
  EXPECT_EQ(room->frontWallTransform->GetTransform().Position(), front * 1.5f);
  EXPECT_EQ(controller->currentLevelIndex, 1);
  controller->CloseLevel();
  EXPECT_EQ(room->frontWallTransform->GetTransform().Position(), front);
  EXPECT_FALSE(controller->indoorEnvironment->ActiveSelf());
}

TEST_F(MainSceneFlowTest, UnlockNextLevelSavesAlsoWhenTheLevelWasUnlockedAlready) {
  Load(8);
  LevelController* controller = LevelController::Instance();
  SaveData::UnlockLevel(4);
  SaveData::SetLastUnlockedLevel(6);
  // Flushes the setup, so that the unsaved change asserted in the loop can only come from the
  // loop's own write.
  KTSaveUtility::SaveAll();
  struct Case {
    int won;
    int lastUnlocked;
  };
  // Index 4 was unlocked already: the last unlocked level stays; index 5 was locked.
  for (const Case c : {Case{3, 6}, Case{4, 5}}) {
    // With won = 3 the next level is open already and the unlock itself may change nothing.
    // Without this pending write, a store with nothing unsaved at the end would not prove that a
    // save took place.
    SaveData::SetGameOpens(SaveData::GameOpens() + 1);  // something waiting to be saved
    ASSERT_TRUE(jw::PreferenceStore::Current().HasUnsavedChanges());
    controller->currentLevelIndex = c.won;
    controller->UnlockNextLevel();
    EXPECT_FALSE(SaveData::IsLevelLocked(c.won + 1));
    // For won = 4 the value drops from 6 to 5: it holds the level unlocked most recently, not the
    // highest one.
    EXPECT_EQ(SaveData::LastUnlockedLevel(), c.lastUnlocked) << c.won;
    EXPECT_FALSE(jw::PreferenceStore::Current().HasUnsavedChanges()) << c.won;
  }
  // Past the end of the list there is no bound.
  controller->currentLevelIndex = 7;
  // Eight levels have indices 0 to 7, so winning index 7 unlocks index 8, which has no level. The
  // list has to cope with that value when it preselects.
  controller->UnlockNextLevel();
  EXPECT_FALSE(SaveData::IsLevelLocked(8));
  EXPECT_EQ(SaveData::LastUnlockedLevel(), 8);
}

// The samples add up to 0.2, 0.5, 1.0, 1.5 and 2.05 seconds. The value dips below 0, reaches 0.5,
// returns to 0, reaches 0.5 again and ends at 0, so each leg lasts half a second.
TEST_F(MainSceneFlowTest, RevealDirtRunsTwoSecondsOnceAndEndsAtZero) {
  Load(1);
  StartLevel(0);
  LevelController* controller = LevelController::Instance();
  controller->PlayRevealDirtAnim();
  EXPECT_TRUE(controller->isAnimatingDirt);
  driver.StepSeconds(0.2f);
  EXPECT_LT(Highlight(), 0.0f);  // the back-in ease first moves away from its target
  driver.StepSeconds(0.3f);
  EXPECT_NEAR(Highlight(), 0.5f, 0.03f);
  // Called at a peak on purpose: starting over from here would give another peak at 1.0 s, where
  // the next check expects 0.
  controller->PlayRevealDirtAnim();  // ignored while it runs
  driver.StepSeconds(0.5f);
  EXPECT_NEAR(Highlight(), 0.0f, 0.03f);
  driver.StepSeconds(0.5f);
  EXPECT_NEAR(Highlight(), 0.5f, 0.03f);
  EXPECT_TRUE(controller->isAnimatingDirt);
  // Steps 0.05 s past the two seconds, so the final frame has run whatever the frame rounding.
  driver.StepSeconds(0.55f);
  EXPECT_FALSE(controller->isAnimatingDirt);
  EXPECT_FLOAT_EQ(Highlight(), 0.0f);
}

// Closing the level does not cut the animation short: the flag is still set at 1.5 s and clear at
// 2.1 s. New calls are ignored while it is set, so a flag that stayed set would block the reveal
// in later levels.
TEST_F(MainSceneFlowTest, RevealDirtClearsItsFlagWhenTheLevelClosesMeanwhile) {
  Load(1);
  StartLevel(0);
  LevelController* controller = LevelController::Instance();
  controller->PlayRevealDirtAnim();
  driver.StepSeconds(0.5f);
  controller->CloseLevel();
  driver.StepSeconds(1.0f);
  EXPECT_TRUE(controller->isAnimatingDirt);
  driver.StepSeconds(0.6f);
  EXPECT_FALSE(controller->isAnimatingDirt);
  controller->PlayRevealDirtAnim();  // plays again once it is over
  EXPECT_TRUE(controller->isAnimatingDirt);
}

TEST_F(MainSceneFlowTest, ShowingTheListSelectsTheLastUnlockedLevelAndScrollsToIt) {
  SaveData::UnlockLevel(3);  // "0110": levels 1 and 2 locked
  SaveData::SetLastUnlockedLevel(3);
  Load(8);
  // In this string '0' means unlocked and '1' locked, by level index. Levels beyond its end count
  // as locked, which is why rows 4 to 7 are expected locked below.
  ASSERT_EQ(SaveData::LevelUnlockString(), "0110");
  MenuManager* menus = MainGameDriver::Menus();
  menus->PushMenu(menus->levelSelectionMenu.Get());
  // The selection is set by the push itself, but the row rectangles need a frame of layout before
  // they can be compared with the window.
  driver.Step();
  EXPECT_EQ(List()->selectedLevelIndex, 3);
  EXPECT_TRUE(RowShows(3));
  for (int i = 0; i < 8; ++i) {
    const LevelUIItem* row = List()->levelUIItemList[static_cast<size_t>(i)].Get();
    const bool locked = i == 1 || i == 2 || i > 3;
    EXPECT_EQ(row->lockedImageGO->ActiveSelf(), locked) << i;
    EXPECT_EQ(row->unlockAdButton->GetSceneObject()->ActiveSelf(), locked) << i;
    EXPECT_EQ(row->SelectButton->Interactable(), !locked) << i;
    EXPECT_EQ(row->IconImage->GetColor(), locked ? LevelUIItem::kLockedIconColour : jw::Color::White()) << i;
    EXPECT_EQ(row->selectedImageGO->ActiveSelf(), i == 3) << i;
    EXPECT_EQ(row->levelNameText->GetText(), "Panel " + std::to_string(i));
  }
  // A locked row's button does nothing; an unlocked one becomes the choice.
  const auto tapRow = [&](int i) {
    const LevelUIItem* row = List()->levelUIItemList[static_cast<size_t>(i)].Get();
    // The row is scrolled into the window first and its position read only after the step, since a
    // tap at the old place would miss it.
    List()->scrollView->CentreOn(*jw::RectOf(row->GetSceneObject()));
    driver.Step();
    // A failed assertion here leaves only the lambda, not the test; the selection checks after
    // each tap still run.
    ASSERT_TRUE(RowShows(i)) << i;
    const jw::Vector2 at = jw::RectOf(row->SelectButton->GetSceneObject())->WorldRect().Center();
    driver.feed.Press(1, at).Frame(maintest::kFrame);
    driver.feed.Release(1, at).Frame(maintest::kFrame);
  };
  tapRow(2);
  EXPECT_EQ(List()->selectedLevelIndex, 3);
  tapRow(0);
  EXPECT_EQ(List()->selectedLevelIndex, 0);
  // Showing again resets the choice to the last unlocked level.
  menus->PopMenu(true);
  menus->PushMenu(menus->levelSelectionMenu.Get());
  EXPECT_EQ(List()->selectedLevelIndex, 3);
}

// This is the state left by winning the last of eight levels: the saved index 8 is one past the
// end, so the list must choose 7.
TEST_F(MainSceneFlowTest, AfterTheLastLevelTheChoiceIsClampedToIt) {
  SaveData::UnlockLevel(8);
  SaveData::SetLastUnlockedLevel(8);
  Load(8);
  MainGameDriver::Menus()->PushMenu(MainGameDriver::Menus()->levelSelectionMenu.Get());
  EXPECT_EQ(List()->selectedLevelIndex, 7);
  // Compares addresses, so the list must hand out the container's own element rather than a copy.
  EXPECT_EQ(List()->GetCurrentLevelData(), &List()->levelDataContainer->levelList[7]);
  driver.Step();
  EXPECT_TRUE(RowShows(7));
}

TEST_F(MainSceneFlowTest, ARewardedUnlockSelectsTheRowAndTheNextShowPreselectsIt) {
  // Starts at 2 so that the 5 expected later can only come from the advert's unlock.
  SaveData::SetLastUnlockedLevel(2);
  Load(8);
  MenuManager* menus = MainGameDriver::Menus();
  menus->PushMenu(menus->levelSelectionMenu.Get());
  LevelUIItem* row = List()->levelUIItemList[5].Get();
  row->UnlockLevelAd();
  driver.Step(2);  // the scripted advert answers through the main-thread queue
  EXPECT_FALSE(SaveData::IsLevelLocked(5));
  EXPECT_EQ(SaveData::LastUnlockedLevel(), 5);
  EXPECT_EQ(List()->selectedLevelIndex, 5);
  EXPECT_FALSE(row->lockedImageGO->ActiveSelf());
  EXPECT_TRUE(row->SelectButton->Interactable());
  EXPECT_EQ(MainGameDriver::Top(), menus->levelSelectionMenu.Get());  // not started
  menus->PopMenu(true);
  menus->PushMenu(menus->levelSelectionMenu.Get());
  EXPECT_EQ(List()->selectedLevelIndex, 5);

  // A failed advert shows the message box and leaves the level locked.
  services->SetNextRewardedResult(false);
  List()->levelUIItemList[6]->UnlockLevelAd();
  driver.Step(3);
  EXPECT_TRUE(SaveData::IsLevelLocked(6));
  EXPECT_TRUE(KTMsgBox::IsShowingDialog());
}

// The advert is the price: the level it unlocks is flushed with the advert count at once,
// not whenever something else next saves.
TEST_F(MainSceneFlowTest, ARewardedUnlockIsFlushedWithTheAdvertThatPaidForIt) {
  SaveData::SetLastUnlockedLevel(2);
  Load(8);
  MenuManager* menus = MainGameDriver::Menus();
  menus->PushMenu(menus->levelSelectionMenu.Get());
  const int watched = SaveData::RewardedVideosWatched();
  // Created after loading and opening the list, so it records only what the unlock flushes.
  jw::test::FlushRecorder saves(folder.Path());
  List()->levelUIItemList[5]->UnlockLevelAd();
  driver.Step(2);
  // Exactly one flush: the unlock, the last unlocked level and the advert count must reach the
  // disk together, with no file in between holding one without the others.
  ASSERT_EQ(saves.Files().size(), 1u);
  const jw::PreferenceMap& file = saves.Files()[0];
  const std::string locks = jw::test::FlushRecorder::Text(file, "LevelUnlockString").value_or("");
  // Guards the index below; a missing key gives a text too short and stops the test here.
  ASSERT_GT(locks.size(), 5u);
  EXPECT_EQ(locks[5], '0');
  EXPECT_EQ(jw::test::FlushRecorder::Int(file, "Level"), 5);
  EXPECT_EQ(jw::test::FlushRecorder::Int(file, "RewardedVideosWatched"), watched + 1);
}

TEST_F(MainSceneFlowTest, PlayStartsTheChosenLevelAndClearsFirstOpen) {
  Load(3);
  SaveData::UnlockLevel(1);
  SaveData::SetFirstOpen(true);
  MenuManager* menus = MainGameDriver::Menus();
  menus->PushMenu(menus->levelSelectionMenu.Get());
  List()->SelectLevel(&List()->levelDataContainer->levelList[1]);
  ASSERT_TRUE(driver.Click("PlayButton"));
  // Checked before the extra frames: the flag is cleared by the click on PLAY, while the level is
  // still being built over the following frames.
  EXPECT_FALSE(SaveData::FirstOpen());
  driver.Step(3);
  EXPECT_EQ(LevelController::Instance()->currentLevelIndex, 1);
  EXPECT_EQ(MainGameDriver::Top(), menus->inGameMenu.Get());
}

TEST_F(MainSceneFlowTest, TheClockIsReadOncePerFrame) {
  Load(1);
  // The first read of the frame caches the time and clears the stale flag, which the next step
  // must set again.
  TempData::DateTimeNow();
  EXPECT_FALSE(TempData::dateTimeNowDirty);
  driver.Step();
  EXPECT_TRUE(TempData::dateTimeNowDirty);  // marked stale by the game controller
  EXPECT_FLOAT_EQ(TempData::deltaTime, static_cast<float>(maintest::kFrame));
}

TEST_F(MainSceneFlowTest, EndGameShowsADueConsentFormAndTheMainMenuAgain) {
  Load(1);
  StartLevel(0);
  // Set only once the level is running, so the single showing counted below belongs to the way
  // home and not to loading.
  services->SetConsent(KTConsentStatus::Required);
  MenuInGame* hud = MenuInGame::Instance();
  ASSERT_TRUE(driver.Click("PauseButton"));
  ASSERT_TRUE(driver.Click("HomeButton"));
  EXPECT_EQ(services->ConsentPresenter().timesShown, 1);
  EXPECT_EQ(TempData::currentGameState, GameState::Menus);
  EXPECT_FALSE(hud->IsMenuShowing());
  EXPECT_EQ(MainGameDriver::Top(), MainGameDriver::Menus()->mainMenu.Get());
}

TEST_F(MainSceneFlowTest, AdvertsWaitForConsentAfterTheFirstSecond) {
  // Must come before the load, because the startup sequence looks at consent; stepping 1.5 s then
  // goes well past the first second without the advert manager being created.
  services->SetConsent(KTConsentStatus::Pending);
  driver.Load(maintest::PanelLevels(1));
  driver.StepSeconds(1.5f);
  EXPECT_FALSE(KTAdvertManager::IsCreated());
}

}  // namespace
