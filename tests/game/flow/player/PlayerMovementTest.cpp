#include "game/flow/player/PlayerMovement.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "tests/support/EngineFixture.h"

namespace {

class PlayerMovementTest : public jw::test::EngineFixture {
 protected:
  void SetUp() override {
    body = jw::CreateObject("Player");
    head = jw::CreateObject("Head", &body->GetTransform());
    head->GetTransform().SetLocalPosition({0.0f, 0.4f, 0.0f});
    player = body->AddComponent<PlayerMovement>();
    player->playerTransform = body;
    player->playerHeadTransform = head;
  }
  // One frame of `delta` seconds in which a look drag of (dx, dy) pixels arrives.
  void Look(float dx, float dy, double delta = 1.0 / 60.0) {
    StepFrame(delta);
    player->RotateCamera({dx, dy, 0.0f});
  }
  static float SignedPitch(const jw::SceneObject* o) {
    const float x = o->GetTransform().LocalEulerAngles().x;
    return x > 180.0f ? x - 360.0f : x;
  }
  jw::SceneObject* body = nullptr;
  jw::SceneObject* head = nullptr;
  PlayerMovement* player = nullptr;
};

TEST_F(PlayerMovementTest, NoMultiplierNoWalking) {
  EXPECT_EQ(player->multipler, 0.0f);
  StepFrame();
  player->MoveCamera({1.0f, 1.0f, 0.0f});
  EXPECT_EQ(body->GetTransform().Position(), jw::Vector3::Zero());
}

TEST_F(PlayerMovementTest, WalksAlongTheBodyAxesInTheHorizontalPlane) {
  player->SetMovementSpeedMultipler(2.0f);
  player->SetInitialRotation({0.0f, 90.0f, 0.0f});  // facing +X
  StepFrame(0.1);
  player->MoveCamera({0.0f, 1.0f, 0.0f});  // 5 x 2 units/s for 0.1 s forwards
  jw::Vector3 p = body->GetTransform().Position();
  EXPECT_NEAR(p.x, 1.0f, 1e-5f);
  EXPECT_NEAR(p.y, 0.0f, 1e-6f);
  EXPECT_NEAR(p.z, 0.0f, 1e-5f);
  player->MoveCamera({-0.5f, 0.0f, 0.0f});  // half a stick to the left: -Z when facing +X
  p = body->GetTransform().Position();
  EXPECT_NEAR(p.x, 1.0f, 1e-5f);
  EXPECT_NEAR(p.z, 0.5f, 1e-5f);
}

TEST_F(PlayerMovementTest, OneLookUpdateTurnsAtMostMaxRotationSpeed) {
  player->SetInitialRotation({0.0f, 0.0f, 0.0f});
  Look(1000.0f, 0.0f);  // asks for 40 x 1000 / 60 = 667 degrees
  EXPECT_FLOAT_EQ(player->xMove, 100.0f);
  EXPECT_FLOAT_EQ(player->yRotation, 100.0f);
  EXPECT_NEAR(body->GetTransform().LocalEulerAngles().y, 100.0f, 1e-3f);
  Look(-30.0f, 0.0f);  // 40 x -30 / 60 = -20
  EXPECT_NEAR(player->yRotation, 80.0f, 1e-4f);
  Look(3000.0f, 0.0f);
  Look(3000.0f, 0.0f);
  Look(3000.0f, 0.0f);
  EXPECT_NEAR(player->yRotation, 380.0f, 1e-3f);  // never wrapped
}

// A drag is a distance: the same pixels, in however many events over however long frames, turn
// the view the same angle (40 / 60 degrees a pixel). A held stick is a speed: its turn follows
// the time held, whatever the frame rate.
struct LookSplit {
  const char* name;
  int events;
  double frameTime;
};

class LookSplitTest : public PlayerMovementTest, public ::testing::WithParamInterface<LookSplit> {};

TEST_P(LookSplitTest, SameDragSameAngleAtAnyFrameTime) {
  player->SetInitialRotation({0.0f, 0.0f, 0.0f});
  const LookSplit split = GetParam();
  constexpr float kDragX = 90.0f, kDragY = -30.0f;
  for (int i = 0; i < split.events; ++i) Look(kDragX / split.events, kDragY / split.events, split.frameTime);
  EXPECT_NEAR(player->yRotation, 60.0f, 1e-3f);
  EXPECT_NEAR(player->xRotation, 20.0f, 1e-3f);  // dragging down looks down
}

TEST_P(LookSplitTest, HeldStickTurnsByTheTimeHeld) {
  player->SetInitialRotation({0.0f, 0.0f, 0.0f});
  const LookSplit split = GetParam();
  // Half over to the right: 40 x 14 x 0.5 = 280 degrees a second of holding.
  for (int i = 0; i < split.events; ++i) {
    StepFrame(split.frameTime);
    player->RotateCameraWithStick({0.5f, 0.0f});
  }
  const double held = split.events * split.frameTime;
  EXPECT_NEAR(player->yRotation, 280.0 * held, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Splits, LookSplitTest,
                         ::testing::Values(LookSplit{"OneEventAt60Hz", 1, 1.0 / 60.0}, LookSplit{"SixEventsAt60Hz", 6, 1.0 / 60.0},
                                           LookSplit{"SixEventsAt10Hz", 6, 0.1}, LookSplit{"ThirtyEventsAt144Hz", 30, 1.0 / 144.0},
                                           LookSplit{"ThreeEventsAt4Hz", 3, 0.25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerMovementTest, PitchStaysWithinAngleLimitOfTheStartPitch) {
  player->SetInitialRotation({10.0f, 0.0f, 0.0f});
  for (int i = 0; i < 50; ++i) Look(0.0f, 200.0f);  // dragging up looks up
  EXPECT_FLOAT_EQ(player->xRotation, -45.0f);
  EXPECT_NEAR(SignedPitch(head), -35.0f, 1e-3f);
  for (int i = 0; i < 50; ++i) Look(0.0f, -200.0f);
  EXPECT_FLOAT_EQ(player->xRotation, 45.0f);
  EXPECT_NEAR(SignedPitch(head), 55.0f, 1e-3f);  // angleLimit, not angleLimitDown
}

TEST_F(PlayerMovementTest, HeadPitchAbove180IsWrittenAsTheNegativeAngle) {
  player->SetInitialRotation({-10.0f, 0.0f, 0.0f});
  EXPECT_NEAR(player->initialHeadEulerAngles.x, 350.0f, 1e-3f);  // read back in [0, 360)
  Look(0.0f, 0.0f);
  EXPECT_NEAR(SignedPitch(head), -10.0f, 1e-3f);
  Look(0.0f, -6.0f);  // 40 x -6 / 60 = -4: the view goes down by 4
  EXPECT_NEAR(SignedPitch(head), -6.0f, 1e-3f);
}

TEST_F(PlayerMovementTest, InitialRotationSetsYawAndPitchAndResetsTheOffsets) {
  player->SetInitialRotation({0.0f, 0.0f, 0.0f});
  Look(30.0f, 30.0f);
  player->SetInitialRotation({5.0f, 120.0f, 33.0f});
  EXPECT_EQ(player->xRotation, 0.0f);
  EXPECT_EQ(player->yRotation, 0.0f);
  EXPECT_NEAR(body->GetTransform().LocalEulerAngles().y, 120.0f, 1e-3f);
  EXPECT_NEAR(body->GetTransform().LocalEulerAngles().x, 0.0f, 1e-3f);
  EXPECT_NEAR(head->GetTransform().LocalEulerAngles().x, 5.0f, 1e-3f);
  EXPECT_NEAR(head->GetTransform().LocalEulerAngles().z, 0.0f, 1e-3f);  // z has no effect
}

TEST_F(PlayerMovementTest, GroundRayHoldsTheBodyOneUnitAboveTheFloorAndMissesKeepHeight) {
  jw::SceneObject* floor = jw::CreateObject("Floor");
  floor->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
  auto* box = floor->AddComponent<jw::BoxCollider>();
  box->SetSize({10.0f, 1.0f, 10.0f});  // top at y = 0
  body->GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
  StepFrame(0.02);
  EXPECT_NEAR(body->GetTransform().Position().y, 1.0f, 1e-5f);

  body->GetTransform().SetPosition({20.0f, 1.0f, 0.0f});  // walked off the floor
  StepFrames(3, 0.02);
  EXPECT_NEAR(body->GetTransform().Position().y, 1.0f, 1e-5f);
  body->GetTransform().SetPosition({0.0f, 9.0f, 0.0f});  // head at 9.4: the ray ends at 1.4
  StepFrames(3, 0.02);
  EXPECT_NEAR(body->GetTransform().Position().y, 9.0f, 1e-5f);
}

TEST_F(PlayerMovementTest, GroundMaskDecidesWhatIsGround) {
  jw::SceneObject* floor = jw::CreateObject("Floor");
  floor->SetLayer(8);
  floor->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
  floor->AddComponent<jw::BoxCollider>()->SetSize({10.0f, 1.0f, 10.0f});
  player->groundMask = jw::LayerMask::FromLayer(9);
  body->GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
  StepFrame(0.02);
  EXPECT_NEAR(body->GetTransform().Position().y, 3.0f, 1e-5f);
  player->groundMask = jw::LayerMask::FromLayer(8);
  StepFrame(0.02);
  EXPECT_NEAR(body->GetTransform().Position().y, 1.0f, 1e-5f);
}

TEST_F(PlayerMovementTest, CameraHeightSetsRatherThanToggles) {
  player->SetCameraHeight(true);
  player->SetCameraHeight(true);
  EXPECT_EQ(head->GetTransform().LocalPosition(), (jw::Vector3{0.0f, -0.2f, 0.0f}));
  player->SetCameraHeight(false);
  EXPECT_EQ(head->GetTransform().LocalPosition(), (jw::Vector3{0.0f, 0.4f, 0.0f}));
}

}  // namespace
