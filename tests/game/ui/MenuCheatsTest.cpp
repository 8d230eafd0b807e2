/*
 * Clicks the cheat menu's buttons and checks the saved coin and gem totals, the top bar's text and
 * the frame-rate overlay. The fixture builds a manager with a main menu, a top bar, a hidden
 * overlay and the cheat menu with its nine buttons and six labels. The clicking tests push the
 * menu first, set a known total where one is needed, click, and read the result from SaveData.
 * Text in the top bar is read only after a further frame.
 */
#include "game/ui/MenuCheats.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "game/ui/FPS.h"
#include "tests/game/ui/UiFixture.h"

namespace {

using namespace jw;

class MenuCheatsTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    manager = MakeManager(MakeMenu("Main"));
    bar = MakeTopBar(manager);
    SceneObject* f = CreateObject("FPS", &canvas->GetTransform());
    fps = f->AddComponent<FPS>();
    // The overlay gets a panel but no texts, as these tests look only at whether the panel is
    // active.
    fps->panel = CreateObject("FpsPanel", &f->GetTransform());
    fps->panel->SetActive(false);
    SceneObject* o = CreateObject("Cheats", &canvas->GetTransform());
    // Kept inactive until the buttons and labels below are assigned, so that the menu finds them
    // when it first becomes active.
    o->SetActive(false);
    cheats = o->AddComponent<MenuCheats>();
    root = CreateObject("Root", &o->GetTransform());
    cheats->menuRootObject = root;
    // The array holds the addresses of the fixture's own fields, so the loop can create a button
    // and store it in its field in one step. The order of the entries does not matter.
    Button** buttons[] = {&addCoins[0], &addCoins[1], &addCoins[2], &clearCoins, &addGems[0],
                          &addGems[1],  &addGems[2],  &clearGems,  &toggleFps};
    for (Button** b : buttons) {
      SceneObject* e = test::MakeElement("B", root->GetTransform(), {0, 0}, {10, 10});
      e->AddComponent<Image>();
      *b = e->AddComponent<Button>();
    }
    cheats->addCoinsSmallButton = addCoins[0];
    cheats->addCoinsMediumButton = addCoins[1];
    cheats->addCoinsLargeButton = addCoins[2];
    cheats->clearCoinsButton = clearCoins;
    cheats->addGemsSmallButton = addGems[0];
    cheats->addGemsMediumButton = addGems[1];
    cheats->addGemsLargeButton = addGems[2];
    cheats->clearGemsButton = clearGems;
    cheats->toggleFpsCounterButton = toggleFps;
    auto label = [&] { return test::MakeElement("L", root->GetTransform(), {0, 0}, {10, 10})->AddComponent<Text>(); };
    cheats->smallCoinsText = label();
    cheats->mediumCoinsText = label();
    cheats->largeCoinsText = label();
    cheats->smallGemsText = label();
    cheats->mediumGemsText = label();
    cheats->largeGemsText = label();
    o->SetActive(true);
    StepFrame();
  }
  MenuManager* manager = nullptr;
  TopBar* bar = nullptr;
  FPS* fps = nullptr;
  MenuCheats* cheats = nullptr;
  SceneObject* root = nullptr;
  Button* addCoins[3] = {};
  Button* addGems[3] = {};
  Button* clearCoins = nullptr;
  Button* clearGems = nullptr;
  Button* toggleFps = nullptr;
};

TEST_F(MenuCheatsTest, LabelsShowTheAmountsWithTheirIcons) {
  EXPECT_EQ(cheats->smallCoinsText->GetText(), "+ <sprite name=\"coin\">100");
  EXPECT_EQ(cheats->mediumCoinsText->GetText(), "+ <sprite name=\"coin\">1,000");
  EXPECT_EQ(cheats->largeCoinsText->GetText(), "+ <sprite name=\"coin\">10,000");
  EXPECT_EQ(cheats->smallGemsText->GetText(), "+ <sprite name=\"gem\">1");
  EXPECT_EQ(cheats->mediumGemsText->GetText(), "+ <sprite name=\"gem\">10");
  EXPECT_EQ(cheats->largeGemsText->GetText(), "+ <sprite name=\"gem\">100");
}

TEST_F(MenuCheatsTest, ButtonsChangeTheTotalsThroughSaveData) {
  manager->PushMenu(cheats);
  SaveData::SetCoins(0);
  SaveData::SetGems(0);
  int refreshes = 0;
  // Subscribed after the totals were set to zero, so those two changes are not counted.
  SaveData::currencyUpdated.Subscribe([&] { ++refreshes; });
  for (Button* b : addCoins) b->Click();
  // One click on each button adds 100, 1,000 and 10,000, which makes 11,100. The gem buttons add
  // 1, 10 and 100, which makes 111.
  EXPECT_EQ(SaveData::Coins(), 11100);
  for (Button* b : addGems) b->Click();
  EXPECT_EQ(SaveData::Gems(), 111);
  // The saved total changes with the click, but the top bar's text is read a frame later.
  StepFrame();
  EXPECT_EQ(bar->coinsAmountText->GetText(), "11,100");
  clearCoins->Click();
  clearGems->Click();
  EXPECT_EQ(SaveData::Coins(), 0);
  EXPECT_EQ(SaveData::Gems(), 0);
  // Three coin clicks, three gem clicks and two clears give eight notices, one for each change.
  EXPECT_EQ(refreshes, 8);
  StepFrame();
  EXPECT_EQ(bar->coinsAmountText->GetText(), "0");
}

TEST_F(MenuCheatsTest, AddingStopsAtTheIntLimit) {
  manager->PushMenu(cheats);
  // Adding 100 to a total 50 short of the limit would overflow an int, so the sum has to stop at
  // the limit. The gems start right at the limit and must stay there.
  SaveData::SetCoins(INT32_MAX - 50);
  SaveData::SetGems(INT32_MAX);
  addCoins[0]->Click();
  addGems[0]->Click();
  EXPECT_EQ(SaveData::Coins(), INT32_MAX);
  EXPECT_EQ(SaveData::Gems(), INT32_MAX);
}

TEST_F(MenuCheatsTest, TheFpsButtonFlipsTheOverlay) {
  manager->PushMenu(cheats);
  toggleFps->Click();
  EXPECT_TRUE(fps->panel->ActiveSelf());
  // The second click shows that the button flips the panel's state and does not just switch it on.
  toggleFps->Click();
  EXPECT_FALSE(fps->panel->ActiveSelf());
}

}  // namespace
