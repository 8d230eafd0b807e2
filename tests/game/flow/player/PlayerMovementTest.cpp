#include "game/flow/player/PlayerMovement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshBuilder.h"
#include "game/model/save/PlayerSettings.h"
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

// At 800 counts an inch a 20 cm hand move is about 6300 counts: a quarter turn at look speed 1,
// the same turn from half the move at look speed 2; upwards counts look up as a drag does.
TEST_F(PlayerMovementTest, TheCapturedMouseTurnsAQuarterForATwentyCentimetreMove) {
  struct Case {
    float sensitivity;
    float counts;
    float degrees;
  };
  const Case cases[] = {{1.0f, 6300.0f, 90.09f}, {2.0f, 3150.0f, 90.09f}, {0.5f, 1000.0f, 7.15f}};
  for (const Case& c : cases) {
    PlayerSettings::SetLookSensitivity(c.sensitivity);
    player->SetInitialRotation({0.0f, 0.0f, 0.0f});
    player->yRotation = 0.0f;
    player->RotateCameraWithMouse({c.counts, 0.0f});
    EXPECT_NEAR(player->yRotation, c.degrees, 0.01f) << c.sensitivity;
  }
  PlayerSettings::SetLookSensitivity(1.0f);
  player->RotateCameraWithMouse({0.0f, 700.0f});
  EXPECT_NEAR(SignedPitch(head), -10.01f, 0.01f);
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

// A box collider standing in the world: a wall, a step, a table top.
jw::SceneObject* Block(const char* name, jw::Vector3 centre, jw::Vector3 size) {
  jw::SceneObject* o = jw::CreateObject(name);
  o->GetTransform().SetPosition(centre);
  o->AddComponent<jw::BoxCollider>()->SetSize(size);
  return o;
}

// A floor (top at y = 0) and the body standing on it at the origin, facing +Z.
class PlayerBodyTest : public PlayerMovementTest {
 protected:
  void SetUp() override {
    PlayerMovementTest::SetUp();
    Block("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    player->SetMovementSpeedMultipler(1.0f);
    player->SetInitialPosition({0.0f, 1.0f, 0.0f});
    player->SetInitialRotation({0.0f, 0.0f, 0.0f});
  }
  // Frames of `delta` with the stick held at (x, y); the body never overlaps anything between them.
  void Hold(float x, float y, int frames, double delta = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) {
      StepFrame(delta);
      player->MoveCamera({x, y, 0.0f});
      ASSERT_TRUE(player->BodyIsClear()) << "frame " << i << " at " << Position().x << ", " << Position().z;
    }
  }
  jw::Vector3 Position() const { return body->GetTransform().Position(); }
  static constexpr float kR = PlayerMovement::kBodyRadius;
};

struct WalkPace {
  const char* name;
  double frameTime;
  float multiplier;
};

class WallPaceTest : public PlayerBodyTest, public ::testing::WithParamInterface<WalkPace> {};

// However long the frames and however fast the walk, the body ends touching the wall, never in
// or past it (a wall 0.2 thick at z = 3, and a thin pane at z = -3 behind).
TEST_P(WallPaceTest, WalkIntoAWallStopsTouchingIt) {
  const WalkPace pace = GetParam();
  player->SetMovementSpeedMultipler(pace.multiplier);
  Block("Wall", {0.0f, 1.8f, 3.0f}, {10.0f, 3.6f, 0.2f});
  Block("Pane", {0.0f, 1.0f, -3.0f}, {10.0f, 2.0f, 0.004f});
  const int frames = static_cast<int>(std::ceil(4.0 / pace.frameTime));
  Hold(0.0f, 1.0f, frames, pace.frameTime);
  EXPECT_NEAR(Position().z, 2.9f - kR, 1e-3f);
  EXPECT_NEAR(Position().x, 0.0f, 1e-5f);
  Hold(0.0f, -1.0f, frames * 2, pace.frameTime);
  EXPECT_NEAR(Position().z, -2.998f + kR, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Paces, WallPaceTest,
                         ::testing::Values(WalkPace{"Walk144Hz", 1.0 / 144.0, 1.0f}, WalkPace{"Walk60Hz", 1.0 / 60.0, 1.0f},
                                           WalkPace{"Walk10Hz", 0.1, 1.0f}, WalkPace{"WalkLongestFrame", 1.0 / 3.0, 1.0f},
                                           WalkPace{"Fast60Hz", 1.0 / 60.0, 20.0f}, WalkPace{"FastLongestFrame", 1.0 / 3.0, 50.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pressing into a wall at a slant slides along it; nearly head-on holds still; a corner holds
// the body touching both walls, the same after twice as long.
TEST_F(PlayerBodyTest, SlidesAlongWallsAndHoldsInCornersAndHeadOn) {
  Block("Wall", {0.0f, 1.8f, 1.0f}, {10.0f, 3.6f, 0.2f});   // face at z = 0.9
  Block("Side", {3.0f, 1.8f, 0.0f}, {0.2f, 3.6f, 10.0f});   // face at x = 2.9
  player->SetInitialRotation({0.0f, 30.0f, 0.0f});          // 30 degrees off head-on
  Hold(0.0f, 1.0f, 30);
  const float touching = 0.9f - kR;
  EXPECT_NEAR(Position().z, touching, 1e-3f);
  const float slid = Position().x;
  Hold(0.0f, 1.0f, 10);
  EXPECT_NEAR(Position().x - slid, 10.0f / 60.0f * 5.0f * std::sin(30.0f * 3.14159265f / 180.0f), 1e-3f);
  Hold(0.0f, 1.0f, 300);
  const jw::Vector3 corner = Position();
  EXPECT_NEAR(corner.x, 2.9f - kR, 1e-3f);
  EXPECT_NEAR(corner.z, touching, 1e-3f);
  Hold(0.0f, 1.0f, 300);
  EXPECT_NEAR((Position() - corner).Magnitude(), 0.0f, 1e-5f);

  // 8 degrees off head-on, away from the side wall: held still against the wall.
  player->SetInitialPosition({0.0f, 1.0f, 0.0f});
  player->SetInitialRotation({0.0f, -8.0f, 0.0f});
  Hold(0.0f, 1.0f, 60);
  const jw::Vector3 held = Position();
  EXPECT_NEAR(held.z, touching, 1e-3f);
  Hold(0.0f, 1.0f, 120);
  EXPECT_NEAR((Position() - held).Magnitude(), 0.0f, 1e-5f);
}

// A round post (a mesh, hit from any side) and a one-sided quad seen from behind: the body
// goes round neither, nor through.
TEST_F(PlayerBodyTest, MeshesBlockFromEitherSide) {
  jw::SceneObject* post = jw::CreateObject("Post");
  post->GetTransform().SetPosition({0.0f, 0.0f, 2.0f});
  post->AddComponent<jw::MeshCollider>()->SetSharedMesh(jw::MeshBuilder::Cylinder(0.05f, 2.0f, 12));
  Hold(0.0f, 1.0f, 120, 0.1);
  EXPECT_LT(Position().z, 2.0f - 0.05f - kR + 1e-3f);
  EXPECT_GT(Position().z, 2.0f - 0.05f - kR - 0.01f);  // a 12-sided post is not quite round

  auto quad = std::make_shared<jw::Mesh>("Quad");
  quad->SetVertices({{-2, 0, 0}, {2, 0, 0}, {2, 2, 0}, {-2, 2, 0}});
  quad->SetTriangles({0, 2, 1, 0, 3, 2});  // front faces -Z... from where the body comes it is the back
  jw::SceneObject* pane = jw::CreateObject("Pane");
  pane->GetTransform().SetPosition({0.0f, 0.0f, -2.0f});
  pane->AddComponent<jw::MeshCollider>()->SetSharedMesh(quad);
  Hold(0.0f, -1.0f, 120, 0.1);
  EXPECT_NEAR(Position().z, -2.0f + kR, 1e-3f);
}

// The ground ray starts at the body's feet: a low step is walked onto, a high block stops the
// body at its side (the eye stays at standing height), and a shelf over a crouched body is not
// climbed onto; standing up waits until the body is out from under it.
TEST_F(PlayerBodyTest, GroundStepsLowBlocksHighAndStandsUpOnlyWithRoom) {
  Block("Step", {0.0f, 0.025f, 2.0f}, {4.0f, 0.05f, 1.0f});      // top at 0.05, under the clearance
  Block("Bonnet", {0.0f, 0.45f, 5.0f}, {4.0f, 0.9f, 2.0f});      // face at z = 4
  Hold(0.0f, 1.0f, 30);  // 2.5 m: onto the step
  EXPECT_NEAR(Position().y, 1.05f, 1e-4f);
  Hold(0.0f, 1.0f, 120);
  EXPECT_NEAR(Position().z, 4.0f - kR, 1e-3f);
  EXPECT_NEAR(Position().y, 1.0f, 1e-4f);  // off the step, beside the bonnet, not on it
  EXPECT_NEAR(head->GetTransform().Position().y, PlayerMovement::EyeHeight(false), 1e-4f);

  // A shelf from 1.2 to 1.3 above the ground over z = 0..2: room for a crouched body (its top
  // at 0.8 + 0.3), none for a standing one.
  Block("Shelf", {0.0f, 1.25f, 1.0f}, {4.0f, 0.1f, 2.0f});
  player->SetInitialPosition({0.0f, 1.0f, -1.0f});
  player->SetInitialRotation({0.0f, 0.0f, 0.0f});
  player->SetCameraHeight(true);
  Hold(0.0f, 1.0f, 20);  // to z = 0.67: under the shelf
  ASSERT_NEAR(Position().z, 0.6667f, 1e-3f);
  StepFrames(5, 0.02);
  EXPECT_NEAR(Position().y, 1.0f, 1e-4f);  // the ray did not land on the shelf
  player->SetCameraHeight(false);
  EXPECT_NEAR(head->GetTransform().Position().y, PlayerMovement::EyeHeight(true), 1e-4f);  // no room yet
  Hold(0.0f, 1.0f, 1);
  EXPECT_NEAR(head->GetTransform().Position().y, PlayerMovement::EyeHeight(true), 1e-4f);
  Hold(0.0f, -1.0f, 24);  // back out
  EXPECT_NEAR(head->GetTransform().Position().y, PlayerMovement::EyeHeight(false), 1e-4f);
  EXPECT_TRUE(player->BodyIsClear());
}

// A thin shelf whose underside only just reaches into the top of the body (5 mm): the body
// stops at its edge, at any pace, rather than slipping under it.
TEST_F(PlayerBodyTest, AShelfGrazingTheTopOfTheBodyStopsIt) {
  const float underside = PlayerMovement::EyeHeight(false) + kR - 0.005f;
  Block("Shelf", {0.0f, underside + 0.01f, 3.0f}, {4.0f, 0.02f, 2.0f});  // from z = 2
  for (const double delta : {1.0 / 60.0, 0.1, 1.0 / 3.0}) {
    player->SetInitialPosition({0.0f, 1.0f, 0.0f});
    Hold(0.0f, 1.0f, static_cast<int>(3.0 / delta), delta);
    EXPECT_LT(Position().z, 2.0f) << delta;
    EXPECT_GT(Position().z, 2.0f - 0.06f) << delta;
  }
}

// Put where it overlaps something (placed, not walked): a body a little in is pushed out at
// its first step; one deep inside walks out freely, and once out it stays out.
TEST_F(PlayerBodyTest, ABodyPlacedInsideSomethingGetsOut) {
  jw::SceneObject* wall = Block("Wall", {0.0f, 1.8f, 1.0f}, {10.0f, 3.6f, 0.2f});  // face at z = 0.9
  player->SetInitialPosition({0.0f, 1.0f, 0.9f - kR + 0.05f});
  ASSERT_FALSE(player->BodyIsClear());
  Hold(1.0f, 0.0f, 10);  // sideways along the wall
  EXPECT_NEAR(Position().z, 0.9f - kR, 1e-3f);
  EXPECT_GT(Position().x, 0.5f);
  jw::Destroy(wall);
  StepFrame();

  Block("Crate", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f});
  player->SetInitialPosition({0.0f, 1.0f, 0.0f});
  ASSERT_FALSE(player->BodyIsClear());
  StepFrame();
  player->MoveCamera({0.0f, 1.0f, 0.0f});
  EXPECT_GT(Position().z, 0.0f);
  for (int i = 0; i < 30 && !player->BodyIsClear(); ++i) {
    StepFrame();
    player->MoveCamera({0.0f, 1.0f, 0.0f});
  }
  EXPECT_TRUE(player->BodyIsClear());
  const float out = Position().z;
  Hold(0.0f, -1.0f, 30);
  EXPECT_NEAR(Position().z, 0.5f + kR, 1e-3f);
  EXPECT_GE(out, 0.5f + kR - 1e-3f);
}

// The near plane's corners stay inside the body whatever the window's shape, so the camera
// (the centre of the body's top) never shows the inside of what it touches.
TEST(PlayerNearClipTest, NearPlaneCornersStayWithinTheBody) {
  for (const float aspect : {0.25f, 0.5625f, 1.0f, 1.7778f, 2.4f, 4.0f, 32.0f, 256.0f}) {
    const float n = PlayerMovement::NearClipFor(60.0f, aspect);
    const float t = std::tan(30.0f * 3.14159265f / 180.0f);
    const float corner = std::sqrt(n * n + (n * t) * (n * t) + (n * t * aspect) * (n * t * aspect));
    EXPECT_LE(corner, PlayerMovement::kNearReach + 1e-6f) << aspect;
    EXPECT_GT(n, 0.0f);
    EXPECT_LE(n, PlayerMovement::kNearClip);
  }
  EXPECT_EQ(PlayerMovement::NearClipFor(60.0f, 16.0f / 9.0f), PlayerMovement::kNearClip);
  EXPECT_LT(PlayerMovement::kNearReach, PlayerMovement::kBodyRadius);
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
