/*
 * Runs the joystick controller with real sticks, look pads and a real player, and sends it touches
 * through the event system. Fingers on the controls change the controller's move direction and the
 * player's rotation, stepped frames turn the direction into walking, and the same touches mark the
 * movement and look-around steps in the save data. The HUD and the tutorial each have a stick and
 * a pad, and the tests cover how the two sets differ and what the end of a level resets.
 */
#include "game/ui/controls/JoystickController.h"

#include <gtest/gtest.h>

#include "game/flow/player/PlayerMovement.h"
#include "tests/game/ui/controls/ControlsFixture.h"

namespace jw {
namespace {

class JoystickControllerTest : public test::ControlsFixture {
 protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    SceneObject* body = CreateObject("Player");
    SceneObject* head = CreateObject("Head", &body->GetTransform());
    player = CreateObject("PlayerMovement")->AddComponent<PlayerMovement>();
    // The movement component sits on an object of its own and moves the body through this
    // reference, which is why Body reads the position from here and not from the component's
    // object.
    player->playerTransform = body;
    player->playerHeadTransform = head;
    player->SetMovementSpeedMultipler(1.0f);

    // The stick's touch area is 600 wide and spans x from 100 to 700, while the pad spans 900 to
    // 1900, so a touch can land on only one of them.
    hudStick = MakeStick("hudStick", {400, 300}, 200);
    hudPad = MakePad("hudPad", {1400, 540}, {1000, 1080});
    SceneObject* tutorial = CreateObject("Tutorial", &canvas->GetTransform());
    RectOf(tutorial)->Stretch();
    tutorialStick = MakeStick("tutStick", {400, 300}, 200, &tutorial->GetTransform());
    tutorialPad = MakePad("tutPad", {1400, 540}, {1000, 1080}, &tutorial->GetTransform());
    // The tutorial copies lie exactly over the HUD controls, so they stay inactive until a test
    // wants them to take the touches.
    tutorial->SetActive(false);

    auto* o = CreateObject("JoystickController");
    controller = o->AddComponent<JoystickController>();
    controller->hudJoystick = hudStick;
    controller->hudTutorialJoystick = tutorialStick;
    controller->lookJoystick = hudPad;
    controller->lookTutorialJoystick = tutorialPad;
    // The first frame comes after all four controls are assigned, so the controller never runs a
    // frame with missing references.
    StepFrame();
  }
  Vector3 Body() const { return player->playerTransform->GetTransform().Position(); }

  PlayerMovement* player = nullptr;
  Joystick* hudStick = nullptr;
  Joystick* tutorialStick = nullptr;
  LookPad* hudPad = nullptr;
  LookPad* tutorialPad = nullptr;
  JoystickController* controller = nullptr;
};

TEST_F(JoystickControllerTest, OneFingerWalksWhileAnotherLooks) {
  feed.Press(1, {400, 300}).Press(2, {1400, 540});
  feed.Frame();
  // Finger 1 moves up by 100, half the ring's width of 200, which is a full push: y is expected to
  // be 1. Finger 2 moves 50 to the right and turns the player.
  feed.Drag(1, {400, 400}).Drag(2, {1450, 540});
  feed.Frame();
  EXPECT_NEAR(controller->moveDirection.y, 1.0f, 1e-6f);
  EXPECT_GT(player->yRotation, 0.0f);  // turned right
  const float z0 = Body().z;
  StepFrames(10);
  EXPECT_GT(Body().z, z0 + 0.5f);  // walked forwards every frame without new drags
  feed.Release(1, {400, 400});
  feed.Frame();
  EXPECT_EQ(controller->moveDirection, Vector2::Zero());
  const float z1 = Body().z;
  StepFrames(5);
  // Exact equality is meant: with a zero direction the body must not drift at all.
  EXPECT_EQ(Body().z, z1);  // lifting the finger stops walking at once
  EXPECT_TRUE(SaveData::HasCompletedMovement());
}

TEST_F(JoystickControllerTest, TapOnTheStickMarksMovementDone) {
  ASSERT_FALSE(SaveData::HasCompletedMovement());
  // Press and release come in the same frame with no drag, so a touch alone is enough to mark the
  // step.
  feed.Press(1, {400, 300}).Release(1, {400, 300});
  feed.Frame();
  EXPECT_TRUE(SaveData::HasCompletedMovement());
}

TEST_F(JoystickControllerTest, HudPadMarksLookAroundOnlyAfterMovement) {
  feed.Press(2, {1400, 540}).Release(2, {1400, 540});
  feed.Frame();
  EXPECT_FALSE(SaveData::HasCompletedLookAround());
  // The same tap is repeated with only this flag changed, which shows that it alone decides
  // whether the HUD pad counts.
  SaveData::SetHasCompletedMovement(true);
  feed.Press(2, {1400, 540}).Release(2, {1400, 540});
  feed.Frame();
  EXPECT_TRUE(SaveData::HasCompletedLookAround());
}

TEST_F(JoystickControllerTest, TutorialPadMarksLookAroundRegardless) {
  // The pad's parent is the whole overlay, so this activates the tutorial stick as well.
  tutorialPad->GetTransform().Parent()->GetSceneObject()->SetActive(true);
  // The tutorial overlay lies over the HUD: its pad gets the touch.
  feed.Press(2, {1400, 540}).Release(2, {1400, 540});
  feed.Frame();
  EXPECT_FALSE(SaveData::HasCompletedMovement());
  EXPECT_TRUE(SaveData::HasCompletedLookAround());
}

TEST_F(JoystickControllerTest, LevelEndResetsEverythingAndMarksBothSteps) {
  feed.Press(1, {400, 300});
  feed.Frame();
  feed.Drag(1, {400, 400});
  feed.Frame();
  // Finger 1 is still down here, so the controller itself must make the stick let go and clear the
  // direction.
  controller->OnLevelEnded();
  EXPECT_EQ(hudStick->dragID, -1);
  EXPECT_EQ(controller->moveDirection, Vector2::Zero());
  EXPECT_TRUE(SaveData::HasCompletedMovement());
  EXPECT_TRUE(SaveData::HasCompletedLookAround());
}

// No control was touched before the level ended, so both steps have to be marked by the call alone
// and not by a released finger.
TEST_F(JoystickControllerTest, LevelEndOnAFreshPlayerMarksBothSteps) {
  controller->OnLevelEnded();
  EXPECT_TRUE(SaveData::HasCompletedMovement());
  EXPECT_TRUE(SaveData::HasCompletedLookAround());
}

}  // namespace
}  // namespace jw
