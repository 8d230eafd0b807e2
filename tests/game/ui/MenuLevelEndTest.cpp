// The level-end screen with a menu stack, a level controller and scripted adverts: it opens on
// the win over the in-level screen and unlocks the next level, each payout pays its coins 1.5 s
// after the click and closes the level 1 s later onto the level list over the main menu, and
// the back button never leaves it.
#include "game/ui/MenuLevelEnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "game/flow/levels/LevelController.h"
#include "game/model/cleaning/CleaningEvents.h"
#include "game/model/state/GameEvents.h"
#include "tests/game/ui/UiFixture.h"
#include "tests/support/game/ScriptedServices.h"

using namespace jetwash;

namespace {

using namespace jw;

// Puts a hud on top of a main menu, with the level-end screen waiting beside them and a
// LevelController at index 2. Tests raise levelWon themselves and move the engine clock by hand,
// so every delay is measured in engine time and not in real time.
class MenuLevelEndTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // Held by pointer so that TearDown can destroy the scripted services before the base fixture
    // is taken down.
    services = std::make_unique<ScriptedServices>();
    KTAdvertManager::Create({});
    SaveData::SetHasCompletedTutorial(true);  // the back button counts only after it
    box = MakeMessageBox();
    manager = MakeManager(MakeMenu("Main"));
    MakeTopBar(manager);
    list = MakeMenu("LevelList");
    hud = MakeMenu("Hud", TopBarOptions::Nothing);
    manager->levelSelectionMenu = list;
    manager->inGameMenu = hud;

    SceneObject* holder = CreateObject("MenuLevelEnd", &canvas->GetTransform());
    screen = holder->AddComponent<MenuLevelEnd>();
    SceneObject* root = CreateObject("Root", &holder->GetTransform());
    // Root and success panel start switched off, so finding them active later proves that the
    // screen turned them on.
    root->SetActive(false);
    screen->menuRootObject = root;
    screen->levelSuccessPanel = CreateObject("SuccessPanel", &root->GetTransform());
    screen->levelSuccessPanel->SetActive(false);
    const auto button = [root](const char* name, Vector2 at) {
      SceneObject* b = test::MakeElement(name, root->GetTransform(), at, {300, 100});
      b->AddComponent<Image>();
      return b->AddComponent<Button>();
    };
    screen->rewardButton = button("RewardButton", {600, 300});
    screen->nextLevelButton = button("NextButton", {1300, 300});
    manager->levelEndMenu = screen;

    levels = CreateObject("Levels")->AddComponent<LevelController>();
    // Index 2 is the level being played, so a win has to unlock index 3.
    levels->currentLevelIndex = 2;
    // The manager clears its stack to the main menu in its first frame. The hud is pushed after
    // that, since an earlier push would be thrown away.
    StepFrame();
    manager->PushMenu(hud);
    // A balance other than zero tells a payout that adds to the coins from one that overwrites
    // them.
    SaveData::SetCoins(160);
  }
  void TearDown() override {
    services.reset();
    UiFixture::TearDown();
  }

  // Not the opposite of ButtonsHidden: with just one of the two buttons active both functions
  // return false, so a half-switched pair fails either check.
  bool ButtonsShown() const {
    return screen->rewardButton->GetSceneObject()->ActiveSelf() && screen->nextLevelButton->GetSceneObject()->ActiveSelf();
  }
  bool ButtonsHidden() const {
    return !screen->rewardButton->GetSceneObject()->ActiveSelf() && !screen->nextLevelButton->GetSceneObject()->ActiveSelf();
  }
  // Counts by format, so a rewarded advert in the same record does not add to the result.
  int Interstitials() const {
    const auto& shown = services->AdvertPresenter().shown;
    return static_cast<int>(std::count_if(shown.begin(), shown.end(), [](const auto& s) { return s.first == KTAdFormat::Interstitial; }));
  }
  // Runs 0.02 s frames up to an absolute engine time. The margin of 1e-6 absorbs the rounding of
  // the summed steps, which could otherwise cost one frame too many.
  void StepUntil(double time) {
    while (engine.Clock().time + 1e-6 < time) StepFrame(0.02);
  }

  std::unique_ptr<ScriptedServices> services;
  // The scene objects hold these components and menus; the fixture only points at them.
  KTMsgBox* box = nullptr;
  MenuManager* manager = nullptr;
  test::TestMenu* list = nullptr;
  test::TestMenu* hud = nullptr;
  MenuLevelEnd* screen = nullptr;
  LevelController* levels = nullptr;
};

TEST_F(MenuLevelEndTest, TheWinOpensTheScreenOverTheHudAndUnlocksTheNextLevelAtOnce) {
  // Asking for the end screen with false must change nothing: the hud stays on top and level 3
  // stays locked until levelWon is raised.
  screen->ShowEndScreen(false);
  EXPECT_EQ(manager->Top(), hud);
  EXPECT_FALSE(screen->levelSuccessPanel->ActiveSelf());
  ASSERT_TRUE(SaveData::IsLevelLocked(3));
  CleaningEvents::Current().levelWon.Invoke();
  EXPECT_EQ(manager->Top(), screen);
  EXPECT_FALSE(hud->IsMenuShowing());
  EXPECT_TRUE(screen->IsMenuShowing());
  EXPECT_TRUE(ButtonsShown());
  EXPECT_TRUE(screen->levelSuccessPanel->ActiveSelf());
  EXPECT_FALSE(SaveData::IsLevelLocked(3));
  EXPECT_EQ(SaveData::LastUnlockedLevel(), 3);
  // The unlock is already saved at this point, so a game closed on the end screen keeps it.
  EXPECT_FALSE(PreferenceStore::Current().HasUnsavedChanges());
}

TEST_F(MenuLevelEndTest, EachPayoutPaysAfterOneAndAHalfSecondsAndClosesTheLevelOneSecondLater) {
  struct Case {
    const char* name;
    bool rewarded;
    int coins;
    int interstitials;
  };
  // Next pays the standard amount and shows one interstitial. The rewarded button pays its own
  // amount, and its player gets no interstitial as well.
  const Case cases[] = {{"next", false, 160 + MenuLevelEnd::kStandardPayout, 1},
                        {"rewarded advert", true, 160 + MenuLevelEnd::kRewardedPayout, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveData::SetCoins(160);
    services->AdvertPresenter().shown.clear();
    int closed = 0;
    // Declared after the counter it refers to, so it is destroyed first at the end of each round.
    Subscription onClosed(GameEvents::Current().levelClosed, [&] { ++closed; });
    CleaningEvents::Current().levelWon.Invoke();
    ASSERT_EQ(manager->Top(), screen);
    (c.rewarded ? screen->rewardButton : screen->nextLevelButton)->Click();
    // The rewarded advert answers through the main-thread queue: the payout starts once it has.
    for (int i = 0; i < 10 && !ButtonsHidden(); ++i) StepFrame(0.02);
    ASSERT_TRUE(ButtonsHidden());
    // The hidden buttons mark the start of the payout, so times count from here. The coins are
    // unchanged at 1.4 s and paid by 1.6 s, the level is open at 2.4 s and closed by 2.6 s. Each
    // margin of 0.1 s is five frames wide.
    const double paidFrom = engine.Clock().time;
    StepUntil(paidFrom + 1.4);
    EXPECT_EQ(SaveData::Coins(), 160);
    StepUntil(paidFrom + 1.6);
    EXPECT_EQ(SaveData::Coins(), c.coins);
    StepUntil(paidFrom + 2.4);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(manager->Top(), screen);
    StepUntil(paidFrom + 2.6);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Interstitials(), c.interstitials);
    const auto& stack = manager->GetMenuStack();
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0].Get(), manager->mainMenu.Get());
    EXPECT_EQ(stack[1].Get(), list);
    EXPECT_TRUE(list->IsMenuShowing());
    EXPECT_FALSE(screen->IsMenuShowing());
    // Puts the hud back over the list, so that the next win again has a hud to cover.
    manager->PushMenu(hud);  // the next level
  }
}

TEST_F(MenuLevelEndTest, AFailedRewardedAdvertPaysNothingAndLeavesTheScreenAsItWas) {
  CleaningEvents::Current().levelWon.Invoke();
  services->SetNextRewardedResult(false);
  screen->rewardButton->Click();
  StepFrames(5, 0.02);
  EXPECT_TRUE(KTMsgBox::IsShowingDialog());
  EXPECT_TRUE(ButtonsShown());
  // 150 frames of 0.02 s are 3 s, longer than the 2.5 s from payout to closing, so a payout
  // started by mistake would show in the checks below.
  StepFrames(150, 0.02);
  EXPECT_EQ(SaveData::Coins(), 160);
  EXPECT_EQ(manager->Top(), screen);
}

TEST_F(MenuLevelEndTest, TheBackButtonNeverLeavesTheScreenNorCutsThePayoutShort) {
  CleaningEvents::Current().levelWon.Invoke();
  PressBack();
  EXPECT_EQ(manager->Top(), screen);
  EXPECT_TRUE(ButtonsShown());
  screen->nextLevelButton->Click();
  // Back is pressed about every 0.4 s, up to about 2 s: before the coins are paid at 1.5 s, after
  // it, and before the level closes at 2.5 s.
  for (int i = 0; i < 5; ++i) {
    StepFrames(20, 0.02);
    PressBack();
    EXPECT_EQ(manager->Top(), screen) << i;
  }
  // With the 100 frames above this makes 140, or 2.8 s, which is past the closing.
  StepFrames(40, 0.02);
  EXPECT_EQ(SaveData::Coins(), 160 + MenuLevelEnd::kStandardPayout);
  EXPECT_EQ(manager->Top(), list);
}

}  // namespace
