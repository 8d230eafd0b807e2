/*
 * Checks the top bar against a real menu manager and real menus instead of mocks. The fixture
 * builds a main menu, a manager that starts on it and a bar wired to that manager, then runs one
 * frame before each test body. Tests then drive the bar directly by handing menus to its SetUp,
 * changing saved currency, clicking its buttons or starting a shake, and read the outcome from
 * scene objects, label texts, the manager's top menu and the tween count.
 */
#include "game/ui/TopBar.h"

#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"
#include "tests/game/ui/UiFixture.h"

namespace jw {
namespace {

class TopBarTest : public test::UiFixture {
 protected:
  // The order matters: the base SetUp makes the canvas that the menu and the bar are parented to,
  // the manager needs the main menu, and the bar stores itself in the manager before the frame
  // runs.
  void SetUp() override {
    UiFixture::SetUp();
    SaveData::SetHasCompletedTutorial(true);
    main = MakeMenu("Main", TopBarOptions::Everything);
    manager = MakeManager(main);
    bar = MakeTopBar(manager);
    StepFrame();
  }
  bool Shown(const Handle<Button>& b) const { return b->GetSceneObject()->ActiveSelf(); }
  test::TestMenu* main = nullptr;
  MenuManager* manager = nullptr;
  TopBar* bar = nullptr;
};

// The coins flag brings the gems counter with it, while the gems flag shows gems alone: BackButton
// with CoinsHolder expects both counters, BackButton with GemsHolder only the second. Everything
// leaves the back button hidden.
TEST_F(TopBarTest, FlagsDecideWhatShows) {
  struct Case {
    TopBarOptions options;
    bool settings, back, coins, gems, panel;
  } cases[] = {
      {TopBarOptions::Everything, true, false, true, true, true},
      {TopBarOptions::BackButton, false, true, false, false, true},
      {TopBarOptions::SettingsButton | TopBarOptions::BackButton, true, false, false, false, true},
      {TopBarOptions::CoinsHolder, false, false, true, true, true},
      {TopBarOptions::BackButton | TopBarOptions::CoinsHolder, false, true, true, true, true},
      {TopBarOptions::BackButton | TopBarOptions::GemsHolder, false, true, false, true, true},
  };
  // One bar goes through all the rows in turn, so each SetUp must also undo what the row before it
  // showed. The number printed on failure is the flag value of the row.
  for (const Case& c : cases) {
    test::TestMenu* m = MakeMenu("M", c.options);
    bar->SetUp(m);
    EXPECT_EQ(Shown(bar->settingsButton), c.settings) << static_cast<int>(c.options);
    EXPECT_EQ(Shown(bar->backButton), c.back) << static_cast<int>(c.options);
    EXPECT_EQ(bar->coinsHolder->ActiveSelf(), c.coins) << static_cast<int>(c.options);
    EXPECT_EQ(bar->gemsHolder->ActiveSelf(), c.gems) << static_cast<int>(c.options);
    EXPECT_EQ(bar->panel->ActiveSelf(), c.panel) << static_cast<int>(c.options);
  }
}

TEST_F(TopBarTest, NothingHidesTheBarWithoutRefreshingTheCounters) {
  // A marker text shows whether SetUp wrote to the label: it must survive the Nothing menu and be
  // overwritten by the next menu, even though that one asks only for gems.
  bar->coinsAmountText->SetText("stale");
  bar->SetUp(MakeMenu("Hud", TopBarOptions::Nothing));
  EXPECT_FALSE(bar->panel->ActiveSelf());
  EXPECT_EQ(bar->coinsAmountText->GetText(), "stale");
  bar->SetUp(MakeMenu("All", TopBarOptions::GemsHolder));
  EXPECT_NE(bar->coinsAmountText->GetText(), "stale");
}

TEST_F(TopBarTest, CountersUseThousandsSeparatorsAndFollowEveryChange) {
  // No frame runs between the setter and the check, so the label has to change within the SetCoins
  // call itself.
  SaveData::SetCoins(12345);
  EXPECT_EQ(bar->coinsAmountText->GetText(), "12,345");
  SaveData::SetGems(1000000);
  EXPECT_EQ(bar->gemsAmountText->GetText(), "1,000,000");
  SaveData::SetCoins(7);
  EXPECT_EQ(bar->coinsAmountText->GetText(), "7");
}

TEST_F(TopBarTest, DestroyedBarStopsListening) {
  // Other listeners may be subscribed too, so the test compares with the earlier count and expects
  // exactly one fewer.
  const size_t before = SaveData::currencyUpdated.Count();
  Destroy(bar->GetSceneObject());
  StepFrame();
  EXPECT_EQ(SaveData::currencyUpdated.Count(), before - 1);
  SaveData::SetCoins(5);  // must not reach the freed bar
}

TEST_F(TopBarTest, ButtonsReachTheMenuManager) {
  test::TestMenu* settings = MakeMenu("Settings");
  manager->settingsMenu = settings;
  bar->settingsButton->Click();
  EXPECT_EQ(manager->Top(), settings);
  // Both menus use Everything, which hides the back button, so the test turns it on by hand before
  // clicking it.
  bar->backButton->GetSceneObject()->SetActive(true);
  bar->backButton->Click();
  EXPECT_EQ(manager->Top(), main);
}

TEST_F(TopBarTest, ShakeScalesUpAndBackThenCallsBack) {
  int called = 0;
  Transform& holder = bar->coinsHolder->GetTransform();
  bar->ShakeCoinHolder([&] { ++called; });
  // Four steps of 0.02 s reach the peak of 1.2 with no callback yet; five more, 0.18 s in all,
  // bring the scale back to 1 and fire it once.
  StepFrames(4, 0.02);  // 0.08 s
  EXPECT_NEAR(holder.LocalScale().x, 1.2f, 1e-4f);
  EXPECT_EQ(called, 0);
  StepFrames(5, 0.02);
  EXPECT_NEAR(holder.LocalScale().x, 1.0f, 1e-4f);
  EXPECT_EQ(called, 1);
}

TEST_F(TopBarTest, TwoShakesRunTwoSequences) {
  int called = 0;
  bar->ShakeCoinHolder([&] { ++called; });
  bar->ShakeCoinHolder([&] { ++called; });
  // The second shake must neither replace nor join the first: both play side by side, and each
  // calls its own callback.
  EXPECT_EQ(TweenManager::Get().PlayingCount(), 2);
  StepFrames(20, 0.02);
  EXPECT_EQ(called, 2);
}

}  // namespace
}  // namespace jw
