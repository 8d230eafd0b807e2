/*
 * Drives the hose through real cameras, colliders and physics steps and checks which mask pixels
 * it cleans. A test starts a level, aims the camera at a mask pixel, turns the water on and runs a
 * step; the ray's hit then decides the part, the footprint and the aim of the spray. The dirt
 * removed is followed on into the part's count, the mask uploads, the events, the HUD label and
 * the water sound. Aiming, toggling and stepping must come in that order, since a step uses the
 * camera and hose as they stand.
 */
#include "game/model/cleaning/Cleaning.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/model/cleaning/CleaningEvents.h"
#include "game/model/services/AudioController.h"
#include "game/model/levels/LevelData.h"
#include "game/model/save/SaveData.h"
#include "game/flow/player/PlayerMovement.h"
#include "game/model/tools/EquippedTools.h"
#include "game/ui/MenuInGame.h"
#include "tests/game/model/cleaning/CleaningTestScene.h"
#include "tests/support/EngineFixture.h"

using namespace jetwash;

using namespace cleaningtest;

namespace {

// Holds a scene with a camera, a player body, a spray object and the hose that ties them together;
// the level is added by each test.
class CleaningTest : public jw::test::EngineFixture {
 protected:
  void SetUp() override {
    // Clears the stored gun choice, so tests that do not pick a gun get the first in the
    // catalogue.
    jw::PreferenceStore::Current().DeleteAll();
    cam = AddMainCamera();
    // Each pair is a gun's width and height in mask pixels: 3 columns by 5 rows, and 7 by 2.
    EquippedTools::SetCatalogue(Catalogue({{3, 5}, {7, 2}}));
    body = jw::CreateObject("Player");
    auto* player = body->AddComponent<PlayerMovement>();
    player->playerTransform = body;
    spray = jw::CreateObject("Spray");
    spray->SetActive(false);
    hose = jw::CreateObject("Hose")->AddComponent<Cleaning>();
    hose->waterSpray = spray;
    hose->playerBody = body;
  }

  // Returns the first part; the others are reached through level, which points at the newest
  // level. Tests that start several close the old one themselves.
  LevelItemPart* StartLevel(std::vector<PartSetup> parts, float multiplier = 1.0f) {
    level = BuildLevel(parts);
    LevelData data;
    data.cleanRadiusMultiplier = multiplier;
    hose->Initialize(level, data);
    return level->levelItemParts.at(0).Get();
  }
  // One frame holding exactly one physics step.
  void Step() { StepFrame(0.02); }

  jw::Camera* cam = nullptr;
  jw::SceneObject* body = nullptr;
  jw::SceneObject* spray = nullptr;
  Cleaning* hose = nullptr;
  LevelItem* level = nullptr;
};

// The bounds are the first and last cleaned column and row, both included.
struct FootprintCase {
  const char* name;
  float multiplier;
  bool vertical;
  bool flip;
  int xMin, xMax, yMin, yMax;
};

// The corner is the aimed pixel less half the size, with halves rounded down. For 3 x 5 at (10,
// 10) it is (10 - 1, 10 - 2) = (9, 8), giving columns 9 to 11 and rows 8 to 12. Flip exchanges the
// extents but keeps that corner, whereas turning the hose exchanges the sizes first and so moves
// the corner to (8, 9). With multiplier 1.5, 4.5 and 7.5 are cut to 4 and 7, and the corner is (8,
// 7).
TEST_F(CleaningTest, FootprintTableThroughRealRayCasts) {
  const FootprintCase cases[] = {
      {"3x5 horizontal", 1.0f, false, false, 9, 11, 8, 12},
      {"3x5 swapped by flip: anchor kept, extents exchanged", 1.0f, false, true, 9, 13, 8, 10},
      {"vertical hose: 5 columns by 3 rows from (px-2, py-1)", 1.0f, true, false, 8, 12, 9, 11},
      {"multiplier 1.5: W 4, H 7", 1.5f, false, false, 8, 11, 7, 13},
  };
  for (const FootprintCase& c : cases) {
    SCOPED_TRACE(c.name);
    LevelItemPart* part = StartLevel({PartSetup{"Door", Mask(32, 32, 1.0f), 1.0f, c.flip}}, c.multiplier);
    if (c.vertical) {
      hose->ToggleHoseRotation();
      EXPECT_EQ(hose->CurrentHoseWidth(), 5);
      EXPECT_EQ(hose->CurrentHoseHeight(), 3);
    }
    AimAtPixel(cam, part, 10, 10);
    hose->ToggleCleaning(true);
    Step();
    const CleanedArea a = Cleaned(part);
    EXPECT_EQ(a.xMin, c.xMin);
    EXPECT_EQ(a.xMax, c.xMax);
    EXPECT_EQ(a.yMin, c.yMin);
    EXPECT_EQ(a.yMax, c.yMax);
    // Both ends count, hence the + 1: 3 x 5 = 15 pixels for the first case and 4 x 7 = 28 for the
    // last.
    const int expected = (c.xMax - c.xMin + 1) * (c.yMax - c.yMin + 1);
    EXPECT_EQ(a.count, expected);
    EXPECT_FLOAT_EQ(part->DirtAmountLeft(), 32.0f * 32.0f - static_cast<float>(expected));
    hose->ToggleCleaning(false);
    if (c.vertical) hose->ToggleHoseRotation();
    // The next case builds its door in the same place, so the old level is closed and a frame is
    // run first.
    level->DestroyLevel();
    StepFrame();
  }
}

// The footprint the spray would clean where the camera aims, in metres: the hose's mask pixels
// through the part's texture mapping (here a quad stretched to 2 x 1 m over a 32 x 16 mask).
TEST_F(CleaningTest, TheAimedFootprintIsMeasuredInMetresOnThePart) {
  // The water stays off throughout: the aimed footprint can be asked for without spraying.
  LevelItemPart* part = StartLevel({PartSetup{"Door", Mask(32, 16, 1.0f)}});
  part->GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
  AimAtPixel(cam, part, 10, 8);
  Step();
  float metres = 0.0f, distance = 0.0f;
  ASSERT_TRUE(hose->AimedFootprint(metres, distance));
  // 3 columns of 2 m / 32 and 5 rows of 1 m / 16: the rows are the long side.
  EXPECT_NEAR(metres, 5.0f / 16.0f, 1e-4f);
  EXPECT_NEAR(distance, 5.0f, 1e-3f);
  // Turned, the hose's 5 lie along the 2 m.
  hose->ToggleHoseRotation();
  ASSERT_TRUE(hose->AimedFootprint(metres, distance));
  // The same 0.3125 m as before the turn, because a mask pixel is 1/16 m both ways: 2 / 32 across
  // and 1 / 16 up.
  EXPECT_NEAR(metres, 5.0f * 2.0f / 32.0f, 1e-4f);
  // Aimed past the part, there is no footprint.
  cam->GetTransform().SetRotation(jw::Quaternion::LookRotation(jw::Vector3::Up(), jw::Vector3::Forward()));
  EXPECT_FALSE(hose->AimedFootprint(metres, distance));
}

// d is the upward part of the surface normal, yaw the player's heading in degrees, and swapped the
// result expected without flip.
struct SwapCase {
  float d;
  float yaw;
  bool swapped;
};

// Columns and rows change places on surfaces that face up enough, unless the yaw lies from 45 to
// 135 degrees. The table pins the edges: d 0.4 does not swap while 0.41 does, 45 and 135 do not
// swap, and a surface facing down (-0.9) never does here.
TEST_F(CleaningTest, OrientationSwapRule) {
  const SwapCase cases[] = {
      {0.9f, 30.0f, true},  {0.9f, 170.0f, true},  {0.9f, 45.0f, false}, {0.9f, 90.0f, false},
      {0.9f, 135.0f, false}, {0.9f, 210.0f, true},  {0.9f, 0.0f, true},   {0.4f, 30.0f, false},
      {0.4f, 170.0f, false}, {0.41f, 170.0f, true}, {0.0f, 0.0f, false},  {-0.9f, 30.0f, false},
  };
  for (const SwapCase& c : cases) {
    // z is chosen to keep the normal at length 1 whatever d is: for d 0.9 it is about -0.436.
    const jw::Vector3 normal{0.0f, c.d, -std::sqrt(1.0f - c.d * c.d)};
    for (const bool flip : {false, true}) {
      const Cleaning::Footprint f =
          Cleaning::ComputeFootprint({0.5f, 0.5f}, 20, 20, 1.0f, 3, 5, normal, c.yaw, flip);
      // Flip inverts the rule's answer, so a flipped part on a wall is swapped and one on a roof
      // at yaw 30 is not.
      EXPECT_EQ(f.swapped, c.swapped != flip) << "d " << c.d << " yaw " << c.yaw << " flip " << flip;
      EXPECT_EQ(f.columns, f.swapped ? 5 : 3);
      EXPECT_EQ(f.rows, f.swapped ? 3 : 5);
      // 0.5 x 20 = 10, less 3 / 2 = 1 and 5 / 2 = 2. The halves come from the unswapped sizes.
      EXPECT_EQ(f.x0, 9);  // same corner either way
      EXPECT_EQ(f.y0, 8);
    }
  }
}

TEST_F(CleaningTest, FootprintTruncatesTowardZero) {
  // u x width = 10.99 -> 10; 1.5 x 3 = 4.5 -> 4 and 4 / 2 = 2.
  const Cleaning::Footprint f =
      Cleaning::ComputeFootprint({10.99f / 32.0f, 0.0f}, 32, 32, 1.5f, 3, 1, {0, 0, -1}, 0.0f, false);
  EXPECT_EQ(f.columns, 4);
  EXPECT_EQ(f.rows, 1);
  // Pixel 10 less half of 4. Rounding 10.99 to the nearest pixel would have given 9.
  EXPECT_EQ(f.x0, 8);
  EXPECT_EQ(f.y0, 0);
  const Cleaning::Footprint odd = Cleaning::ComputeFootprint({0.5f, 0.5f}, 32, 32, 1.0f, 5, 3, {0, 0, -1}, 0.0f, false);
  // 0.5 x 32 = 16, less 5 / 2 = 2 for the column and 3 / 2 = 1 for the row.
  EXPECT_EQ(odd.x0, 14);
  EXPECT_EQ(odd.y0, 15);
  // A nonsense coordinate lands far outside the mask instead of being undefined.
  const Cleaning::Footprint nan =
      Cleaning::ComputeFootprint({std::nanf(""), 0.5f}, 32, 32, 1.0f, 5, 3, {0, 0, -1}, 0.0f, false);
  // A corner that far left, plus 5 columns, still ends below column 0, so no mask pixel is
  // touched.
  EXPECT_LT(nan.x0, -1000000);
}

TEST_F(CleaningTest, UpFacingSurfaceSwapsWithThePlayersYaw) {
  struct Case {
    float yaw;
    bool flip;
    int xMax, yMax;
  };
  // At yaw 30 the 3 x 5 footprint becomes 5 x 3 and reaches (13, 10); at yaw 90 it keeps its shape
  // and reaches (11, 12). Flip trades the two results.
  const Case cases[] = {{30.0f, false, 13, 10}, {90.0f, false, 11, 12}, {30.0f, true, 11, 12}, {90.0f, true, 13, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.yaw) + (c.flip ? " flip" : ""));
    // The yaw is set on the player's body, not on the camera, which AimAtPixel places by itself.
    body->GetTransform().SetLocalEulerAngles({0.0f, c.yaw, 0.0f});
    // The quad's front (-Z) turned to face up.
    const PartSetup setup{"Roof", Mask(32, 32, 1.0f), 1.0f, c.flip, {}, jw::Quaternion::Euler(90.0f, 0.0f, 0.0f)};
    LevelItemPart* part = StartLevel({setup});
    AimAtPixel(cam, part, 10, 10);
    ASSERT_GT(cam->GetTransform().Position().y, 1.0f);  // looking down on it
    hose->ToggleCleaning(true);
    Step();
    const CleanedArea a = Cleaned(part);
    EXPECT_EQ(a.xMin, 9);
    EXPECT_EQ(a.yMin, 8);
    EXPECT_EQ(a.xMax, c.xMax);
    EXPECT_EQ(a.yMax, c.yMax);
    hose->ToggleCleaning(false);
    level->DestroyLevel();
    StepFrame();
  }
}

// With the water off the hose selects no part, removes no dirt and does not turn the spray, even
// while the camera aims at a dirty part for ten steps.
TEST_F(CleaningTest, WaterOffCastsNothing) {
  LevelItemPart* part = StartLevel({PartSetup{"Door", Mask(32, 32, 1.0f)}});
  AimAtPixel(cam, part, 10, 10);
  const jw::Quaternion sprayBefore = spray->GetTransform().Rotation();
  StepFrames(10, 0.02);
  EXPECT_EQ(Cleaned(part).count, 0);
  EXPECT_EQ(hose->SelectedPart(), nullptr);
  EXPECT_FLOAT_EQ(part->DirtAmountLeft(), 1024.0f);
  EXPECT_EQ(spray->GetTransform().Rotation().w, sprayBefore.w);
}

TEST_F(CleaningTest, SprayingOneSpotRemovesDirtOnlyInTheFirstStep) {
  LevelItemPart* part = StartLevel({PartSetup{"Door", Mask(32, 32, 1.0f)}});
  AimAtPixel(cam, part, 10, 10);
  hose->ToggleCleaning(true);
  Step();
  EXPECT_FLOAT_EQ(part->DirtAmountLeft(), 1024.0f - 15.0f);
  StepFrames(3, 0.02);  // lets the pending change upload
  // Taken after the upload, so one more upload in the following 20 frames would show as a higher
  // version.
  const uint64_t version = part->DirtMaskTexture()->Version();
  const std::vector<jw::Color32> pixels(part->PixelColors().begin(), part->PixelColors().end());
  StepFrames(20, 0.02);
  EXPECT_FLOAT_EQ(part->DirtAmountLeft(), 1024.0f - 15.0f);
  EXPECT_FLOAT_EQ(level->dirtAmountLeft, 1024.0f - 15.0f);
  EXPECT_FALSE(part->requiresUpdate);
  EXPECT_EQ(part->DirtMaskTexture()->Version(), version);  // nothing more to upload
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), part->PixelColors().begin()));
}

TEST_F(CleaningTest, ASpotAlreadyCleanIsAnnouncedAfterAMomentAndDirtOrStoppingEndsIt) {
  LevelItemPart* part = StartLevel({PartSetup{"Door", Mask(32, 32, 1.0f)}});
  std::vector<bool> heard;
  // Declared after heard and therefore destroyed before it, while the list its listener writes to
  // still exists.
  const jw::Subscription sub(CleaningEvents::Current().sprayOnCleanSpot, [&heard](bool clean) { heard.push_back(clean); });
  AimAtPixel(cam, part, 10, 10);
  hose->ToggleCleaning(true);
  Step();  // cleans the spot: not a clean spot yet
  // One step fewer than the cue needs, all on the spot the first step cleaned, so nothing may be
  // heard yet; the next step completes the count.
  for (int i = 1; i < Cleaning::kCleanStepsForCue; ++i) Step();
  EXPECT_TRUE(heard.empty());
  Step();
  EXPECT_EQ(heard, (std::vector<bool>{true}));
  EXPECT_TRUE(hose->IsOnCleanSpot());
  Step();
  EXPECT_EQ(heard.size(), 1u);  // on change only
  // Onto dirt: the cue ends at once.
  AimAtPixel(cam, part, 25, 25);
  Step();
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  // Back on the clean spot, then the water goes off.
  AimAtPixel(cam, part, 10, 10);
  // This spot is clean from the first step on, so exactly kCleanStepsForCue steps bring the cue.
  // The dirt in between must have set the count back to zero.
  for (int i = 0; i < Cleaning::kCleanStepsForCue; ++i) Step();
  EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
  hose->ToggleCleaning(false);
  Step();
  EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false}));
}

TEST_F(CleaningTest, WhileSprayingTheMaskUploadsEverySecondFrame) {
  LevelItemPart* part = StartLevel({PartSetup{"Door", Mask(64, 64, 1.0f)}});
  hose->ToggleCleaning(true);
  // Counted from the copy's version at the start (a copy reused from the pool has one already).
  const uint64_t start = part->DirtMaskTexture()->Version();
  std::vector<uint64_t> versions;
  for (int frame = 0; frame < 8; ++frame) {
    // The aim moves 6 columns a frame while the footprint is 3 wide, so no frame meets pixels an
    // earlier one cleaned.
    AimAtPixel(cam, part, 4 + frame * 6, 30);  // fresh dirt every step
    Step();
    versions.push_back(part->DirtMaskTexture()->Version() - start);
  }
  // A frame that first changes the mask leaves the change pending and the next frame uploads it
  // together with its own, so eight frames make four uploads.
  EXPECT_EQ(versions, (std::vector<uint64_t>{0, 1, 1, 2, 2, 3, 3, 4}));
  // Idle: no change pending, no upload.
  hose->ToggleCleaning(false);
  StepFrames(5, 0.02);
  // The eighth frame had uploaded everything, so stopping leaves nothing behind to send.
  EXPECT_EQ(part->DirtMaskTexture()->Version() - start, 4u);
  EXPECT_EQ(part->InstantiatedMaterial()->GetTexture("_DirtMask"), part->DirtMaskTexture());
}

// The spray moves from A to B: what A still had pending is uploaded on the cadence it had
// (the frame after a frame that ended with it pending), while B is the selected part.
TEST_F(CleaningTest, PendingChangesOfAPartTheSprayLeftAreUploadedOnTheirCadence) {
  struct Case {
    int framesOnA;
    bool pendingWhenLeft;  // A's last frame ended with changes not yet uploaded
  };
  // Following the two-frame cadence, an odd number of frames on A ends with a change pending and
  // an even number ends just after an upload.
  const Case cases[] = {{1, true}, {2, false}, {3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("frames on A: " + std::to_string(c.framesOnA));
    LevelItemPart* a = StartLevel({PartSetup{"A", Mask(64, 64, 1.0f)},
                                   PartSetup{"B", Mask(64, 64, 1.0f), 1.0f, false, {3.0f, 0.0f, 0.0f}}});
    LevelItemPart* b = level->levelItemParts.at(1).Get();
    hose->ToggleCleaning(true);
    for (int f = 0; f < c.framesOnA; ++f) {
      AimAtPixel(cam, a, 4 + f * 6, 30);
      Step();
    }
    ASSERT_EQ(hose->SelectedPart(), a);
    EXPECT_EQ(a->requiresUpdate, c.pendingWhenLeft);
    const uint64_t versionA = a->DirtMaskTexture()->Version();
    const float aProgress = a->LocalProgress();

    AimAtPixel(cam, b, 10, 10);
    Step();  // the frame after A's last one
    ASSERT_EQ(hose->SelectedPart(), b);
    EXPECT_FALSE(a->requiresUpdate);
    EXPECT_TRUE(a->PendingRect().IsEmpty());
    // The pending change goes out once, in the first frame on B. If nothing was pending, the
    // version must not move.
    EXPECT_EQ(a->DirtMaskTexture()->Version(), versionA + (c.pendingWhenLeft ? 1u : 0u));
    EXPECT_EQ(a->InstantiatedMaterial()->GetTexture("_DirtMask"), a->DirtMaskTexture());
    for (int f = 0; f < 6; ++f) {
      AimAtPixel(cam, b, 10 + f * 6, 40);
      Step();
    }
    EXPECT_EQ(a->DirtMaskTexture()->Version(), versionA + (c.pendingWhenLeft ? 1u : 0u));  // nothing more
    EXPECT_EQ(a->LocalProgress(), aProgress);
    // B has had seven frames of fresh dirt, which at one upload every second frame makes three.
    EXPECT_GT(b->DirtMaskTexture()->Version(), 2u);  // the selected part keeps its own cadence
    level->DestroyLevel();
    Step();
  }
}

TEST_F(CleaningTest, HitsOnOtherCollidersDoNothingAndKeepTheSprayAsItWas) {
  LevelItemPart* part = StartLevel({PartSetup{"Door", Mask(32, 32, 1.0f)}});
  AimAtPixel(cam, part, 10, 10);
  jw::SceneObject* wall = jw::CreateObject("Wall");
  // Two metres in front of the camera on the line of aim, so the ray meets the wall before the
  // part.
  wall->GetTransform().SetPosition(cam->GetTransform().Position() + cam->GetTransform().Forward() * 2.0f);
  wall->AddComponent<jw::BoxCollider>();
  // A roll the hose would not choose itself: horizontal means 0. If the hit on the wall were
  // handled like a hit on a part, the 45 would be overwritten.
  spray->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
  hose->ToggleCleaning(true);
  Step();
  EXPECT_EQ(Cleaned(part).count, 0);
  EXPECT_EQ(hose->SelectedPart(), nullptr);
  EXPECT_NEAR(spray->GetTransform().LocalEulerAngles().z, 45.0f, 1e-3f);

  // The wall on the ignore-ray layer: the part behind it is cleaned.
  wall->SetLayer(jw::Layers::IgnoreRaycast);
  Step();
  EXPECT_EQ(Cleaned(part).count, 15);
  // The same aim now goes through the wall, cleans the full 3 x 5 and rolls the spray back to 0.
  EXPECT_EQ(hose->SelectedPart(), part);
  EXPECT_NEAR(spray->GetTransform().LocalEulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(CleaningTest, SprayAimsAtTheHitAndRollsWithTheHose) {
  LevelItemPart* part = StartLevel({PartSetup{"Door", Mask(32, 32, 1.0f)}});
  spray->GetTransform().SetPosition({3.0f, 0.0f, -2.0f});
  AimAtPixel(cam, part, 16, 16);
  hose->ToggleCleaning(true);
  Step();
  // The centre of pixel 16 lies at 16.5 / 32 = 0.5 + 1 / 64 of the one-metre quad. The spray
  // stands off to the side, so it must turn towards the hit point rather than copy the camera's
  // direction.
  const jw::Vector3 toHit = (jw::Vector3{0.5f + 1.0f / 64.0f, 0.5f + 1.0f / 64.0f, 0.0f} - spray->GetTransform().Position()).Normalized();
  EXPECT_GT(jw::Vector3::Dot(spray->GetTransform().Forward(), toHit), 0.9999f);

  // Rotated while the water is off: the spray rolls at once, the footprint follows next spray.
  hose->ToggleCleaning(false);
  hose->ToggleHoseRotation();
  // No step has run since the toggle, so the roll comes from ToggleHoseRotation itself.
  EXPECT_NEAR(spray->GetTransform().LocalEulerAngles().z, 90.0f, 1e-3f);
  EXPECT_EQ(hose->CurrentHoseWidth(), 5);
  hose->ToggleCleaning(true);
  cam->GetTransform().SetRotation(jw::Quaternion::LookRotation({0.0f, 0.0f, -1.0f}));  // aims at nothing
  Step();
  EXPECT_NEAR(spray->GetTransform().LocalEulerAngles().z, 90.0f, 1e-3f);
  hose->ToggleHoseRotation();
  // Put wrong by hand after the toggle, so that the 0 checked below can have come from the step
  // alone.
  spray->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 33.0f});
  Step();  // a miss still re-rolls
  EXPECT_NEAR(spray->GetTransform().LocalEulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(CleaningTest, FootprintOverTheMaskEdgeIsCutOff) {
  LevelItemPart* part = StartLevel({PartSetup{"Door", Mask(32, 32, 1.0f)}});
  AimAtPixel(cam, part, 31, 0);  // columns 30..32 and rows -2..2: 2 x 3 inside
  hose->ToggleCleaning(true);
  Step();
  // Of columns 30 to 32 two exist, and of rows -2 to 2 three do. Pixels beyond the edge are
  // neither cleaned nor taken off the count.
  EXPECT_EQ(Cleaned(part).count, 6);
  EXPECT_FLOAT_EQ(part->DirtAmountLeft(), 1024.0f - 6.0f);
}

TEST_F(CleaningTest, PartWithoutDirtCompletesOnTheFirstHit) {
  LevelItemPart* part = StartLevel({PartSetup{"Clean", Mask(16, 16, 0.0f)}, PartSetup{"Dirty", Mask(16, 16, 1.0f), 1.0f, false, {5, 0, 0}}});
  // 16 x 16 from the dirty part; the empty mask adds nothing to the total.
  EXPECT_FLOAT_EQ(level->dirtAmountTotal, 256.0f);
  AimAtPixel(cam, part, 8, 8);
  hose->ToggleCleaning(true);
  Step();
  // The hit removes no dirt, yet the part is still checked for completion; otherwise a part that
  // starts without dirt could not be finished by spraying.
  EXPECT_TRUE(part->Cleaned());
  EXPECT_FALSE(level->levelItemParts[1]->Cleaned());
  EXPECT_FLOAT_EQ(level->dirtAmountLeft, 256.0f);
}

TEST_F(CleaningTest, DestroyedSelectedPartIsIgnored) {
  LevelItemPart* part = StartLevel({PartSetup{"Door", Mask(32, 32, 1.0f)}});
  AimAtPixel(cam, part, 10, 10);
  hose->ToggleCleaning(true);
  Step();
  EXPECT_EQ(hose->SelectedPart(), part);
  // The hose is not told and its water stays on, so the next steps run with a selected part and a
  // level that are gone. Both must read as null afterwards.
  level->DestroyLevel();
  StepFrames(3, 0.02);
  EXPECT_EQ(hose->SelectedPart(), nullptr);
  EXPECT_EQ(hose->CurrentLevelItem(), nullptr);
  hose->AutoCompletePart();  // no level: nothing to do
}

TEST_F(CleaningTest, InitializeResetsTheHoseAndReadsTheEquippedGun) {
  SaveData::SetLastEquippedGunIndex(1);  // the 7 x 2 gun
  StartLevel({PartSetup{"Door", Mask(8, 8, 1.0f)}}, 2.0f);
  EXPECT_EQ(hose->StartHoseWidth(), 7);
  EXPECT_EQ(hose->StartHoseHeight(), 2);
  // The multiplier of 2 is kept apart from the hose size: the width stays 7 and is scaled when a
  // footprint is computed.
  EXPECT_EQ(hose->CurrentHoseWidth(), 7);
  EXPECT_FLOAT_EQ(hose->Multipler(), 2.0f);
  hose->ToggleHoseRotation();
  hose->ToggleCleaning(true);
  EXPECT_TRUE(spray->ActiveSelf());
  level->DestroyLevel();
  StartLevel({PartSetup{"Door", Mask(8, 8, 1.0f)}});
  EXPECT_FALSE(hose->IsWaterOn());
  EXPECT_FALSE(hose->IsHoseVertical());
  // The turn made before the restart had put the current width at 2; a new start goes back to the
  // gun's own 7.
  EXPECT_EQ(hose->CurrentHoseWidth(), 7);
  EXPECT_TRUE(spray->ActiveSelf());  // left to the level closing
  hose->SetHoseSize(4, 6);
  EXPECT_EQ(hose->CurrentHoseWidth(), 4);
  // SetHoseSize changes the current size alone, leaving the gun's starting size as it was.
  EXPECT_EQ(hose->StartHoseWidth(), 7);

  SaveData::SetLastEquippedGunIndex(9);  // no longer in the catalogue: the first gun
  hose->UpdateTool();
  EXPECT_EQ(hose->StartHoseWidth(), 3);
  EXPECT_EQ(hose->StartHoseHeight(), 5);
}

TEST_F(CleaningTest, FirstHitOnAPartWritesItsNameToTheHud) {
  jw::SceneObject* hudObject = jw::CreateObject("HUD");
  auto* hud = hudObject->AddComponent<MenuInGame>();
  auto* label = jw::CreateObject("PartName", &hudObject->GetTransform())->AddComponent<jw::Text>();
  hud->selectedPartText = label;
  LevelItemPart* door = StartLevel({PartSetup{"Left Door", Mask(32, 32, 1.0f)}, PartSetup{"Roof", Mask(32, 32, 1.0f), 1.0f, false, {3, 0, 0}}});
  hose->ToggleCleaning(true);
  AimAtPixel(cam, door, 10, 10);
  Step();
  EXPECT_EQ(label->GetText(), "Left Door");
  // Emptied by hand so that a second write of the same name would be noticed.
  label->SetText("");
  Step();  // the same part again: no rewrite
  EXPECT_EQ(label->GetText(), "");
  AimAtPixel(cam, level->levelItemParts[1].Get(), 10, 10);
  Step();
  EXPECT_EQ(label->GetText(), "Roof");
}

// The hose holds its water while the game is paused: no ray, no count, no spray, no sound; the
// on/off stays and unpausing brings back exactly what was on.
TEST_F(CleaningTest, PausedHoseSpraysNothingAndUnpausingRestoresTheWater) {
  jw::SceneObject* audioObject = jw::CreateObject("Audio");
  audioObject->AddComponent<jw::AudioSource>();
  auto* audio = audioObject->AddComponent<AudioController>();
  audio->waterMid = std::make_shared<const jw::AudioClip>("water", 1, std::vector<float>(4800, 0.1f));
  // Looks for a source that is playing this very clip, so other effects do not count as water.
  // Empty slots in the list are passed over.
  const auto waterSounding = [audio] {
    for (const auto& source : audio->sfxSources) {
      if (source && source->Clip() == audio->waterMid && source->IsPlaying()) return true;
    }
    return false;
  };
  std::vector<bool> announced;
  const auto id = CleaningEvents::Current().waterChanged.Subscribe([&](bool on) { announced.push_back(on); });
  LevelItemPart* part = StartLevel({PartSetup{"Door", Mask(32, 32, 1.0f)}});
  AimAtPixel(cam, part, 10, 10);
  hose->ToggleCleaning(true);
  // Pausing hides the spray and silences the sound but leaves the on/off state alone, which is
  // what unpausing later works from.
  hose->SetPaused(true);
  EXPECT_TRUE(hose->IsWaterOn());
  EXPECT_TRUE(hose->IsPaused());
  EXPECT_FALSE(spray->ActiveSelf());
  EXPECT_FALSE(waterSounding());
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(Cleaned(part).count, 0);
  EXPECT_FLOAT_EQ(part->DirtAmountLeft(), 32.0f * 32.0f);
  hose->SetPaused(false);
  EXPECT_TRUE(spray->ActiveSelf());
  EXPECT_TRUE(waterSounding());
  Step();
  // The aim never changed during the pause, so the first step after it cleans the usual 3 x 5.
  EXPECT_EQ(Cleaned(part).count, 15);

  // Turned off while paused: unpausing brings nothing back. Turned on while paused: it waits.
  hose->SetPaused(true);
  hose->ToggleCleaning(false);
  hose->SetPaused(false);
  EXPECT_FALSE(spray->ActiveSelf());
  EXPECT_FALSE(waterSounding());
  hose->SetPaused(true);
  hose->ToggleCleaning(true);
  EXPECT_FALSE(spray->ActiveSelf());
  EXPECT_FALSE(waterSounding());
  hose->SetPaused(false);
  EXPECT_TRUE(spray->ActiveSelf());
  EXPECT_TRUE(waterSounding());
  // Announced as it changes, pausing aside.
  hose->ToggleCleaning(true);
  CleaningEvents::Current().waterChanged.Unsubscribe(id);
  // ToggleCleaning takes the wanted state rather than flipping it. The three changes are heard,
  // even the two made while paused; the last call asks for on when it is already on and is not,
  // and neither is any SetPaused.
  EXPECT_EQ(announced, (std::vector<bool>{true, false, true}));
}

TEST_F(CleaningTest, TheHoseStopsItsOwnWaterWhenEveryPartIsCleanAndWhenTheLevelIsWon) {
  StartLevel({PartSetup{"Door", Mask(8, 8, 1.0f)}});
  // The events are raised directly while the door is still dirty, so the hose must be listening to
  // each of them itself. The water is turned on again for the second.
  for (jw::Event<>* finished : {&CleaningEvents::Current().allPartsCleaned, &CleaningEvents::Current().levelWon}) {
    hose->ToggleCleaning(true);
    finished->Invoke();
    EXPECT_FALSE(hose->IsWaterOn());
    EXPECT_FALSE(spray->ActiveSelf());
  }
}

}  // namespace
