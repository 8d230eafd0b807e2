// Pausing and the road in and out of a level in the real main scene, headless: what pauses the
// game (the pause panel, the settings and the tool menu opened from a level, a lost focus) holds
// the water; every level starts unpaused; Home in the very frame the end wait is over leaves no
// end screen; the HUD shows the true progress whenever it shows; the back key waits while a
// level is being built.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/cleaning/CleaningEvents.h"
#include "game/model/services/AudioController.h"
#include "game/ui/MenuInGame.h"
#include "game/ui/MenuLevelEnd.h"
#include "tests/scenes/MainGameDriver.h"

using namespace jetwash;

using maintest::MainGameDriver;

namespace {

// `count` levels, each one dirty panel in front of the start, its mask large enough that one
// hit cleans only a little of it.
std::shared_ptr<const LevelContainer> LargePanelLevels(int count) {
  auto levels = std::make_shared<LevelContainer>();
  for (int i = 0; i < count; ++i) {
    LevelData data;
    data.levelName = "Panel " + std::to_string(i);
    data.playerStartPosition = {0.0f, 1.0f, -3.0f};
    data.levelItemTemplate = jw::TemplateOf<LevelItem>(jw::Template("Panel", [](jw::Transform* parent) {
      jw::SceneObject* root = jw::CreateObject("Panel", parent);
      root->AddComponent<LevelItem>();
      cleaningtest::PartSetup panel{"Panel", cleaningtest::Mask(256, 256, 1.0f)};
      panel.position = {-0.5f, 0.9f, -1.0f};
      cleaningtest::AddPart(&root->GetTransform(), panel);
      return root;
    }));
    levels->levelList.push_back(std::move(data));
  }
  return levels;
}

class MainScenePauseFlowTest : public maintest::MainSceneFixture {
 protected:
  void Load(int levels = 2) {
    ReturningPlayer();
    driver.Load(LargePanelLevels(levels));
    driver.Step(70);
  }
  static MenuInGame* Hud() { return MenuInGame::Instance(); }
  static LevelItemPart* Panel() { return MainGameDriver::Level()->levelItemParts[0].Get(); }
  static bool PanelOpen() { return Hud()->pauseMenu->ActiveSelf(); }
  // The running-water loop sounds on one of the effect sources.
  static bool WaterSounding() {
    const AudioController* audio = AudioController::Instance();
    for (const auto& source : audio->sfxSources) {
      if (source && source->Clip() == audio->waterMid && source->IsPlaying()) return true;
    }
    return false;
  }
  static bool SprayShown() { return Cleaning::Instance()->waterSpray->ActiveSelf(); }
  // Turns the player, where it stands, to look at (u, v) of the panel.
  static void AimAtPanel(float u, float v) {
    const jw::Vector3 target = Panel()->GetTransform().TransformPoint({u, v, 0.0f});
    const jw::Vector3 d = target - PlayerMovement::Instance()->Head()->Position();
    const float yaw = std::atan2(d.x, d.z) * 57.29578f;
    const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 57.29578f;
    PlayerMovement::Instance()->SetInitialRotation({pitch, yaw, 0.0f});
  }
  // Looks up at the ceiling, where no part is.
  static void LookAway() { PlayerMovement::Instance()->SetInitialRotation({-85.0f, 0.0f, 0.0f}); }


 public:  // the steps a case table names
  // The back key, down for one frame and up in the next.
  void Back() {
    auto& input = engine.Service<jw::Input>();
    input.BeginFrame();
    input.SetKey(jw::Key::Escape, true);
    driver.Step();
    input.BeginFrame();
    input.SetKey(jw::Key::Escape, false);
    driver.Step();
  }
  void OpenPausePanel() { ASSERT_TRUE(driver.Click("PauseButton")); }
  void Resume() { ASSERT_TRUE(driver.Click("ResumeButton")); }
  void OpenSettings() {
    ASSERT_TRUE(driver.Click("PauseButton"));
    ASSERT_TRUE(driver.Click("SettingsButton"));
    ASSERT_EQ(MainGameDriver::Top(), MainGameDriver::Menus()->settingsMenu.Get());
  }
  // Settings opened from the pause panel close back to it; RESUME then goes on playing.
  void BackToThePanelAndResume() {
    Back();
    ASSERT_EQ(MainGameDriver::Top(), Hud());
    ASSERT_TRUE(PanelOpen());
    Resume();
  }
  void OpenToolMenu() {
    ASSERT_TRUE(driver.Click("ToolButton"));
    ASSERT_EQ(MainGameDriver::Top(), MainGameDriver::Menus()->toolSelectionMenu.Get());
  }
  void LoseFocusAndReturn() {
    auto& input = engine.Service<jw::Input>();
    input.SetFocused(false);
    driver.Step();
    input.SetFocused(true);
    driver.Step();
  }


 protected:
  // From the level list over the main menu: PLAY on the chosen row and the level's four frames.
  void PlayFromTheList(int index) {
    MenuManager* menus = MainGameDriver::Menus();
    ASSERT_EQ(MainGameDriver::Top(), menus->levelSelectionMenu.Get());
    MenuLevelSelection* list = MenuLevelSelection::Instance();
    list->SelectLevel(&list->levelDataContainer->levelList[static_cast<size_t>(index)]);
    ASSERT_TRUE(driver.Click("PlayButton"));
    driver.Step(3);
    ASSERT_EQ(MainGameDriver::Top(), menus->inGameMenu.Get());
    ASSERT_EQ(TempData::currentGameState, GameState::Playing);
  }
  // The end screen's standard payout, which ends on the level list over the main menu.
  void TakeThePayout() {
    ASSERT_EQ(MainGameDriver::Top(), MainGameDriver::Menus()->levelEndMenu.Get());
    ASSERT_TRUE(driver.Click("NextButton"));
    driver.StepSeconds(3.0f);
    ASSERT_EQ(MainGameDriver::Top(), MainGameDriver::Menus()->levelSelectionMenu.Get());
  }
  void StepUntilTheEndScreen() {
    for (int i = 0; i < 200 && MainGameDriver::Top() != MainGameDriver::Menus()->levelEndMenu.Get(); ++i) driver.Step();
  }
};

TEST_F(MainScenePauseFlowTest, WhatPausesTheGameHoldsTheWaterAndClosingItRestoresIt) {
  struct Case {
    const char* name;
    void (MainScenePauseFlowTest::*open)();
    void (MainScenePauseFlowTest::*close)();
  };
  const Case cases[] = {
      {"pause panel", &MainScenePauseFlowTest::OpenPausePanel, &MainScenePauseFlowTest::Resume},
      {"settings from the level", &MainScenePauseFlowTest::OpenSettings, &MainScenePauseFlowTest::BackToThePanelAndResume},
      {"tool menu from the level", &MainScenePauseFlowTest::OpenToolMenu, &MainScenePauseFlowTest::Back},
      {"focus lost", &MainScenePauseFlowTest::LoseFocusAndReturn, &MainScenePauseFlowTest::Resume},
  };
  Load();
  StartLevel(0);
  LookAway();
  ASSERT_TRUE(driver.Click("WaterButton"));
  float u = 0.2f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LookAway();
    driver.Step();
    ASSERT_TRUE(WaterSounding());
    ASSERT_TRUE(SprayShown());
    (this->*c.open)();
    ASSERT_TRUE(MainGameDriver::Top() != Hud() || PanelOpen()) << "nothing paused the game";
    // Aimed at dirt the hose never touched: nothing is sprayed or counted, and nothing sounds.
    AimAtPanel(u, 0.5f);
    u += 0.15f;
    const float left = Panel()->DirtAmountLeft();
    driver.Step(30);
    EXPECT_EQ(Panel()->DirtAmountLeft(), left);
    EXPECT_FALSE(WaterSounding());
    EXPECT_FALSE(SprayShown());
    EXPECT_TRUE(Hud()->IsWaterOn());  // as the player left it
    (this->*c.close)();
    ASSERT_EQ(MainGameDriver::Top(), Hud());
    ASSERT_FALSE(PanelOpen());
    EXPECT_TRUE(WaterSounding());
    EXPECT_TRUE(SprayShown());
    driver.Step(3);
    EXPECT_LT(Panel()->DirtAmountLeft(), left);
  }
  // Water that was off stays off.
  ASSERT_TRUE(driver.Click("WaterButton"));
  OpenPausePanel();
  Resume();
  EXPECT_FALSE(Hud()->IsWaterOn());
  EXPECT_FALSE(WaterSounding());
  EXPECT_FALSE(SprayShown());
}

// Over a level the settings draw on a dim backdrop (white text on the bright scene is
// unreadable), and either way of closing them returns to the pause panel, still paused.
TEST_F(MainScenePauseFlowTest, SettingsFromThePausePanelShowOnABackdropAndCloseBackToIt) {
  const auto backdropShown = [] {
    const jw::SceneObject* root = MainGameDriver::Menus()->settingsMenu->menuRootObject.Get();
    for (const jw::Image* image : jw::Engine::Get().FindObjectsOfType<jw::Image>()) {
      const jw::SceneObject* o = image->GetSceneObject();
      if (o->Name() == "Backdrop" && o->GetTransform().Parent() == &root->GetTransform()) {
        return o->ActiveInHierarchy() && image->Enabled() && image->GetColor().a >= 0.6f;
      }
    }
    return false;
  };
  Load();
  MainGameDriver::Menus()->PushMenu(MainGameDriver::Menus()->settingsMenu.Get());
  driver.Step(2);
  EXPECT_FALSE(backdropShown()) << "over the menus' own view";
  Back();
  StartLevel(0);
  for (const bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "back key" : "back button");
    OpenSettings();
    driver.Step(2);
    EXPECT_TRUE(backdropShown());
    EXPECT_TRUE(Cleaning::Instance()->IsPaused());
    if (byKey) Back();
    else ASSERT_TRUE(driver.Click("BackButton"));
    driver.Step(2);
    ASSERT_EQ(MainGameDriver::Top(), Hud());
    EXPECT_TRUE(PanelOpen());
    EXPECT_TRUE(Cleaning::Instance()->IsPaused());
    Resume();
    EXPECT_FALSE(PanelOpen());
    EXPECT_FALSE(Cleaning::Instance()->IsPaused());
  }
}

TEST_F(MainScenePauseFlowTest, EveryLevelStartsUnpausedWhateverPausedTheLastOne) {
  struct Case {
    const char* name;
    void (MainScenePauseFlowTest::*pause)();
    bool beforeTheWin;  // paused, then the object completed under the panel
  };
  const Case cases[] = {
      {"back key during the end wait", &MainScenePauseFlowTest::Back, false},
      {"focus lost during the end wait", &MainScenePauseFlowTest::LoseFocusAndReturn, false},
      {"won with the panel open", &MainScenePauseFlowTest::OpenPausePanel, true},
  };
  Load(static_cast<int>(std::size(cases)) + 1);
  MenuManager* menus = MainGameDriver::Menus();
  menus->PushMenu(menus->levelSelectionMenu.Get());
  int index = 0;
  PlayFromTheList(index);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.beforeTheWin) {
      (this->*c.pause)();
      Cleaning::Instance()->AutoCompletePart();
    } else {
      Cleaning::Instance()->AutoCompletePart();
      driver.Step(10);
      (this->*c.pause)();
    }
    ASSERT_TRUE(PanelOpen());
    StepUntilTheEndScreen();
    TakeThePayout();
    PlayFromTheList(++index);
    EXPECT_FALSE(PanelOpen());
    EXPECT_FALSE(Cleaning::Instance()->IsPaused());
    // The water goes on and cleans.
    ASSERT_TRUE(driver.Click("WaterButton"));
    ASSERT_TRUE(MainGameDriver::AimAt(Panel()));
    const float left = Panel()->DirtAmountLeft();
    driver.Step(3);
    EXPECT_LT(Panel()->DirtAmountLeft(), left);
    ASSERT_TRUE(driver.Click("WaterButton"));
  }
}

TEST_F(MainScenePauseFlowTest, HomeInTheFrameTheEndWaitIsOverShowsNoEndScreenAndUnlocksNothing) {
  Load();
  StartLevel(0);
  double waitUntil = -1.0;
  const auto id = CleaningEvents::Current().allPartsCleaned.Subscribe([&] { waitUntil = engine.Clock().time + 1.5f; });
  Cleaning::Instance()->AutoCompletePart();
  CleaningEvents::Current().allPartsCleaned.Unsubscribe(id);
  ASSERT_GT(waitUntil, 0.0);
  ASSERT_TRUE(driver.Click("PauseButton"));
  const double frame = engine.Clock().deltaTime;
  // The sequence resumes in the first frame whose time reaches the end of the wait: the click's
  // release (its second frame) must be that frame.
  while (engine.Clock().time + 2.0 * frame + 1e-6 < waitUntil) driver.Step();
  ASSERT_TRUE(driver.Click("HomeButton"));
  ASSERT_GE(engine.Clock().time + 1e-6, waitUntil);
  ASSERT_LT(engine.Clock().time - frame + 1e-6, waitUntil);
  driver.Step(120);
  const auto& stack = MainGameDriver::Menus()->GetMenuStack();
  ASSERT_EQ(stack.size(), 1u);
  EXPECT_EQ(stack[0].Get(), MainGameDriver::Menus()->mainMenu.Get());
  EXPECT_FALSE(MenuLevelEnd::Instance()->IsMenuShowing());
  EXPECT_TRUE(SaveData::IsLevelLocked(1));
  EXPECT_EQ(SaveData::LastUnlockedLevel(), 0);
}

TEST_F(MainScenePauseFlowTest, TheHudShowsTheTrueProgressWheneverItShows) {
  Load();
  MenuManager* menus = MainGameDriver::Menus();
  menus->PushMenu(menus->levelSelectionMenu.Get());
  PlayFromTheList(0);
  ASSERT_TRUE(driver.Click("WaterButton"));
  ASSERT_TRUE(MainGameDriver::AimAt(Panel()));
  driver.Step(4);
  ASSERT_TRUE(driver.Click("WaterButton"));
  const std::string percent = Hud()->totalProgressText->GetText();
  const float local = Hud()->localProgressFillImage->FillAmount();
  ASSERT_EQ(Hud()->selectedPartText->GetText(), "Panel");
  ASSERT_GT(local, 0.0f);
  ASSERT_GT(Hud()->localProgressStarFillImages[0]->FillAmount(), 0.0f);
  using Step = void (MainScenePauseFlowTest::*)();
  const std::pair<Step, Step> trips[] = {
      {&MainScenePauseFlowTest::OpenSettings, &MainScenePauseFlowTest::BackToThePanelAndResume},
      {&MainScenePauseFlowTest::OpenToolMenu, &MainScenePauseFlowTest::Back},
  };
  for (const auto& [away, back] : trips) {
    (this->*away)();
    (this->*back)();
    ASSERT_EQ(MainGameDriver::Top(), Hud());
    EXPECT_EQ(Hud()->selectedPartText->GetText(), "Panel");
    EXPECT_EQ(Hud()->totalProgressText->GetText(), percent);
    EXPECT_FLOAT_EQ(Hud()->localProgressFillImage->FillAmount(), local);
    EXPECT_FLOAT_EQ(Hud()->totalProgressFillImage->FillAmount(), MainGameDriver::Level()->GetTotalCleanedPercentile());
    EXPECT_GT(Hud()->localProgressStarFillImages[0]->FillAmount(), 0.0f);
  }
  // Three gold stars at the end; the next level starts with none.
  Cleaning::Instance()->AutoCompletePart();
  for (const auto& star : Hud()->localProgressStarFillImages) ASSERT_FLOAT_EQ(star->FillAmount(), 1.0f);
  StepUntilTheEndScreen();
  TakeThePayout();
  PlayFromTheList(1);
  for (const auto& star : Hud()->localProgressStarFillImages) EXPECT_FLOAT_EQ(star->FillAmount(), 0.0f);
  EXPECT_FLOAT_EQ(Hud()->localProgressFillImage->FillAmount(), 0.0f);
  EXPECT_EQ(Hud()->totalProgressText->GetText(), "0%");
  EXPECT_EQ(Hud()->selectedPartText->GetText(), "");
}

TEST_F(MainScenePauseFlowTest, BackWaitsWhileALevelIsBeingBuilt) {
  Load();
  MenuManager* menus = MainGameDriver::Menus();
  // The key goes down in each frame of the build in turn: the frame after PLAY, the one that
  // pushes the HUD, and the last, where play starts.
  for (int after = 1; after <= 3; ++after) {
    SCOPED_TRACE("back in frame " + std::to_string(after) + " after PLAY");
    menus->PushMenu(menus->toolSelectionMenu.Get());
    menus->PushMenu(menus->levelSelectionMenu.Get());
    ASSERT_TRUE(driver.Click("PlayButton"));
    driver.Step(after - 1);
    Back();
    driver.Step(3);
    const auto& stack = menus->GetMenuStack();
    ASSERT_EQ(stack.size(), 4u);
    EXPECT_EQ(stack[0].Get(), menus->mainMenu.Get());
    EXPECT_EQ(stack[1].Get(), menus->toolSelectionMenu.Get());
    EXPECT_EQ(stack[2].Get(), menus->levelSelectionMenu.Get());
    EXPECT_EQ(stack[3].Get(), menus->inGameMenu.Get());
    EXPECT_TRUE(Hud()->IsMenuShowing());
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(TempData::currentGameState, GameState::Playing);
    // Once playing, back pauses as always.
    Back();
    EXPECT_TRUE(PanelOpen());
    ASSERT_TRUE(driver.Click("HomeButton"));
    driver.Step();
  }
}

}  // namespace
