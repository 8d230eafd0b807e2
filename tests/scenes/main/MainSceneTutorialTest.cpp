// The first-time tutorial on the real HUD: each step with its saved flag, resuming at the
// first step not done, the look step's eight degrees, and the overlay's fade in and out.
#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/GameController.h"
#include "game/ui/controls/JoystickController.h"
#include "game/ui/MenuInGame.h"
#include "tests/game/model/save/FlushRecorder.h"
#include "tests/scenes/MainGameDriver.h"

using maintest::MainGameDriver;

namespace {

class MainSceneTutorialTest : public maintest::MainSceneFixture {
 protected:
  void Start(int width = 1280, int height = 720) {
    SaveData::SetFirstOpen(false);
    driver.Load(maintest::PanelLevels(1), width, height);
    driver.Step(70);
    StartLevel(0);
    hud = MenuInGame::Instance();
  }
  static bool Shown(const jw::Handle<jw::SceneObject>& o) { return o->ActiveSelf(); }
  static bool Shown(const jw::Handle<jw::Button>& b) { return b->GetSceneObject()->ActiveSelf(); }
  static void TurnBody(float yaw) { PlayerMovement::Instance()->Body()->SetLocalEulerAngles({0.0f, yaw, 0.0f}); }
  jw::SceneObject* LookHint() const { return hud->lookHand->GetTransform().GetChild(0)->GetSceneObject(); }

  MenuInGame* hud = nullptr;
};

TEST_F(MainSceneTutorialTest, AFreshPlayerTurnsTheWaterOnThroughThePulsingButtonThenMoves) {
  Start();
  EXPECT_TRUE(hud->tutorialCanvas->GetSceneObject()->ActiveSelf());
  EXPECT_FALSE(Shown(hud->toolMenuButton));
  ASSERT_TRUE(Shown(hud->btnTutorialWash));
  driver.StepSeconds(0.25f);
  const float scale = hud->btnTutorialWash->GetTransform().LocalScale().x;
  EXPECT_GT(scale, 1.0f);  // pulsing
  EXPECT_LT(scale, 1.1f);
  EXPECT_GT(hud->tutorialCanvas->Alpha(), 0.0f);
  EXPECT_FALSE(Shown(hud->movementHand));
  // The back key does nothing until the tutorial is done.
  engine.Service<jw::Input>().BeginFrame();
  engine.Service<jw::Input>().SetKey(jw::Key::Escape, true);
  driver.Step();
  engine.Service<jw::Input>().SetKey(jw::Key::Escape, false);
  EXPECT_FALSE(hud->pauseMenu->ActiveSelf());

  ASSERT_TRUE(driver.Click("TutorialWash"));
  EXPECT_TRUE(SaveData::HasCompletedTurnOnWater());
  EXPECT_TRUE(hud->IsWaterOn());
  driver.Step();
  EXPECT_FALSE(Shown(hud->btnTutorialWash));
  EXPECT_FALSE(jw::Tweens::IsTweening(&hud->btnTutorialWash->GetTransform()));
  EXPECT_TRUE(Shown(hud->movementHand));
  driver.StepSeconds(0.6f);
  EXPECT_EQ(hud->imgTutorialBackground->GetColor(), (jw::Color{0.1f, 0.1f, 0.1f, 0.1f}));
}

TEST_F(MainSceneTutorialTest, StepsAlreadyDoneAreSkippedAndTheLookHintHidesOnlyPastEightDegrees) {
  SaveData::SetHasCompletedTurnOnWater(true);
  SaveData::SetHasCompletedMovement(true);
  Start();
  driver.Step();
  EXPECT_FALSE(Shown(hud->btnTutorialWash));
  EXPECT_FALSE(Shown(hud->movementHand));
  ASSERT_TRUE(Shown(hud->lookHand));
  TurnBody(5.0f);
  driver.Step(2);
  EXPECT_TRUE(LookHint()->ActiveSelf());
  TurnBody(9.0f);
  driver.Step(2);
  EXPECT_FALSE(LookHint()->ActiveSelf());
  EXPECT_TRUE(Shown(hud->lookHand));  // still waiting for the look pad to be let go
  hud->GetComponent<JoystickController>()->OnLookDirectionRelease();
  driver.Step(2);
  EXPECT_TRUE(SaveData::HasCompletedLookAround());
  EXPECT_FALSE(Shown(hud->lookHand));
  EXPECT_TRUE(Shown(hud->tutorialHideMove));
  ASSERT_TRUE(Shown(hud->btnTutorialEye));
  driver.StepSeconds(0.6f);
  EXPECT_EQ(hud->imgTutorialBackground->GetColor(), (jw::Color{0.1f, 0.1f, 0.1f, 0.9f}));

  ASSERT_TRUE(driver.Click("TutorialEye"));
  EXPECT_TRUE(SaveData::HasCompletedEye());
  EXPECT_TRUE(LevelController::Instance()->isAnimatingDirt);
  driver.Step();
  EXPECT_TRUE(SaveData::HasCompletedTutorial());
  EXPECT_FALSE(Shown(hud->btnTutorialEye));
  driver.StepSeconds(1.1f);
  EXPECT_FALSE(hud->tutorialCanvas->GetSceneObject()->ActiveSelf());
}

// Each step is on disk as soon as it is done: a kill must not show a finished step again.
TEST_F(MainSceneTutorialTest, EveryStepDoneIsFlushedAtOnce) {
  Start();
  const auto onDisk = [&](const char* key) { return jw::test::FlushRecorder::Int(jw::test::ReadSavedFile(folder.Path()), key); };
  ASSERT_TRUE(driver.Click("TutorialWash"));
  EXPECT_EQ(onDisk("HasCompletedTurnOnWater"), 1);
  driver.Step();
  JoystickController* controls = hud->GetComponent<JoystickController>();
  controls->OnMoveDirectionUpdate({0.0f, 1.0f});
  EXPECT_EQ(onDisk("HasCompletedMovement"), 1);
  controls->OnMoveDirectionUpdate({0.0f, 0.0f});
  driver.Step(2);
  TurnBody(9.0f);
  driver.Step(2);
  controls->OnLookDirectionRelease();
  EXPECT_EQ(onDisk("HasCompletedLookAround"), 1);
  driver.Step(2);
  ASSERT_TRUE(driver.Click("TutorialEye"));
  EXPECT_EQ(onDisk("HasCompletedEye"), 1);
  driver.Step();
  EXPECT_EQ(onDisk("HasCompletedTutorial"), 1);
}

TEST_F(MainSceneTutorialTest, ATurnAcrossZeroDegreesCountsAsALargeTurn) {
  SaveData::SetHasCompletedTurnOnWater(true);
  SaveData::SetHasCompletedMovement(true);
  Start();
  driver.Step();
  ASSERT_TRUE(Shown(hud->lookHand));
  TurnBody(-1.0f);  // reads back as 359
  driver.Step(2);
  EXPECT_FALSE(LookHint()->ActiveSelf());
}

TEST_F(MainSceneTutorialTest, WithEveryStepDoneTheOverlayFadesInAndOutAndTheTutorialIsMarkedDone) {
  for (auto set : {SaveData::SetHasCompletedTurnOnWater, SaveData::SetHasCompletedMovement,
                   SaveData::SetHasCompletedLookAround, SaveData::SetHasCompletedEye}) {
    set(true);
  }
  Start();
  EXPECT_TRUE(SaveData::HasCompletedTutorial());
  EXPECT_TRUE(Shown(hud->tutorialHideMove));
  EXPECT_TRUE(hud->tutorialCanvas->GetSceneObject()->ActiveSelf());
  // Nothing to wait for: the sequence ran to its end inside Show, before the tool button's turn.
  EXPECT_TRUE(Shown(hud->toolMenuButton));
  driver.StepSeconds(2.2f);
  EXPECT_FALSE(hud->tutorialCanvas->GetSceneObject()->ActiveSelf());
  LevelController::Instance()->CloseLevel();
  MainGameDriver::Menus()->ClearToMainMenu(true);
  driver.Step();
  StartLevel(0);
  EXPECT_TRUE(Shown(hud->toolMenuButton));
  EXPECT_FALSE(hud->tutorialCanvas->GetSceneObject()->ActiveSelf());
}

TEST_F(MainSceneTutorialTest, TheToolButtonAppearsFromTheShowAfterTheTutorialEnds) {
  for (auto set : {SaveData::SetHasCompletedTurnOnWater, SaveData::SetHasCompletedMovement,
                   SaveData::SetHasCompletedLookAround}) {
    set(true);
  }
  Start();
  EXPECT_FALSE(Shown(hud->toolMenuButton));
  ASSERT_TRUE(driver.Click("TutorialEye"));
  driver.Step();
  EXPECT_TRUE(SaveData::HasCompletedTutorial());
  EXPECT_FALSE(Shown(hud->toolMenuButton));
  MainGameDriver::Menus()->HideMenuTopOfStack();
  MainGameDriver::Menus()->ShowMenuTopOfStack();
  EXPECT_TRUE(Shown(hud->toolMenuButton));
}

// At every step of the tutorial and at every screen shape the HUD's pause and water buttons
// answer a tap (the overlay's stick and look pad lie under them), and the buttons the step does
// not allow look disabled and ignore taps until the tutorial ends.
struct Shape {
  int width;
  int height;
};

class MainSceneTutorialControlsTest : public MainSceneTutorialTest, public ::testing::WithParamInterface<Shape> {
 protected:
  static float Alpha(const jw::Handle<jw::Button>& b) { return jw::CanvasGroup::EffectiveAlpha(b->GetSceneObject()); }
  static bool Vertical() { return jw::Engine::Get().FindObjectOfType<Cleaning>()->IsHoseVertical(); }
  void PauseAndResumeByTap() {
    ASSERT_TRUE(driver.Click("PauseButton"));
    EXPECT_TRUE(hud->pauseMenu->ActiveSelf());
    ASSERT_TRUE(driver.Click("ResumeButton"));
    EXPECT_FALSE(hud->pauseMenu->ActiveSelf());
  }
  // Rotate, crouch and reveal look disabled and a tap on them changes nothing.
  void OnlyPauseAndWaterAnswer() {
    for (const jw::Handle<jw::Button>* b : {&hud->hoseRotationButton, &hud->btnCrouch, &hud->btnRevealDirt}) {
      EXPECT_FALSE((*b)->IsInteractable()) << (*b)->GetSceneObject()->Name();
      EXPECT_LT(Alpha(*b), 0.5f) << (*b)->GetSceneObject()->Name();
    }
    EXPECT_TRUE(hud->pauseButton->IsInteractable());
    EXPECT_GT(Alpha(hud->pauseButton), 0.99f);
    EXPECT_GT(Alpha(hud->waterToggleButton), 0.99f);
    const bool vertical = Vertical();
    const bool crouched = TempData::isCrouched;
    ASSERT_TRUE(driver.Click("RotateButton"));
    ASSERT_TRUE(driver.Click("CrouchButton"));
    ASSERT_TRUE(driver.Click("RevealButton"));
    EXPECT_EQ(Vertical(), vertical);
    EXPECT_EQ(static_cast<bool>(TempData::isCrouched), crouched);
    EXPECT_FALSE(LevelController::Instance()->isAnimatingDirt);
  }
};

TEST_P(MainSceneTutorialControlsTest, PauseAndWaterAnswerAtEveryStepAndTheRestWaitsForTheEnd) {
  Start(GetParam().width, GetParam().height);
  TurnBody(180.0f);  // away from the panel: the water must not finish the level meanwhile
  driver.Step(2);
  // The water step: the tutorial's own button is the water.
  ASSERT_TRUE(Shown(hud->btnTutorialWash));
  PauseAndResumeByTap();
  OnlyPauseAndWaterAnswer();
  ASSERT_TRUE(driver.Click("TutorialWash"));
  EXPECT_TRUE(hud->IsWaterOn());
  driver.Step();

  // The movement step: the HUD's water button stops and starts the water.
  ASSERT_TRUE(Shown(hud->movementHand));
  ASSERT_TRUE(driver.Click("WaterButton"));
  EXPECT_FALSE(hud->IsWaterOn());
  ASSERT_TRUE(driver.Click("WaterButton"));
  EXPECT_TRUE(hud->IsWaterOn());
  PauseAndResumeByTap();
  OnlyPauseAndWaterAnswer();
  JoystickController* controls = hud->GetComponent<JoystickController>();
  controls->OnMoveDirectionUpdate({0.0f, 1.0f});
  controls->OnMoveDirectionUpdate({0.0f, 0.0f});
  driver.Step(2);

  // The look step.
  ASSERT_TRUE(Shown(hud->lookHand));
  PauseAndResumeByTap();
  ASSERT_TRUE(driver.Click("WaterButton"));
  EXPECT_FALSE(hud->IsWaterOn());
  OnlyPauseAndWaterAnswer();
  TurnBody(189.0f);
  driver.Step(2);
  controls->OnLookDirectionRelease();
  driver.Step(2);

  // The reveal step: its own button lies over the HUD's reveal button.
  ASSERT_TRUE(Shown(hud->btnTutorialEye));
  PauseAndResumeByTap();
  ASSERT_TRUE(driver.Click("WaterButton"));
  EXPECT_TRUE(hud->IsWaterOn());
  for (const jw::Handle<jw::Button>* b : {&hud->hoseRotationButton, &hud->btnCrouch}) {
    EXPECT_FALSE((*b)->IsInteractable()) << (*b)->GetSceneObject()->Name();
  }
  ASSERT_TRUE(driver.Click("TutorialEye"));
  EXPECT_TRUE(SaveData::HasCompletedEye());
  driver.Step();
  ASSERT_TRUE(SaveData::HasCompletedTutorial());

  // Done: every button looks and acts live.
  for (const jw::Handle<jw::Button>* b : {&hud->hoseRotationButton, &hud->btnCrouch, &hud->btnRevealDirt}) {
    EXPECT_TRUE((*b)->IsInteractable()) << (*b)->GetSceneObject()->Name();
    EXPECT_GT(Alpha(*b), 0.99f) << (*b)->GetSceneObject()->Name();
  }
  const bool vertical = Vertical();
  ASSERT_TRUE(driver.Click("RotateButton"));
  EXPECT_NE(Vertical(), vertical);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MainSceneTutorialControlsTest,
                         ::testing::Values(Shape{1280, 720}, Shape{720, 1280}, Shape{1024, 768}, Shape{2340, 1080}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
