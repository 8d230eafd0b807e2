// The furnished places in the real main scene: the furnishing adds no collider (the body walks
// against the same floors, walls, fences and furniture as before), and nowhere the player's body
// can stand, upright or crouched, does it reach into anything the furnishing draws, in the
// garage at the smallest, plain and largest room sizes, in the yard and on the driveway.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/levels/RoomController.h"
#include "tests/scenes/MainGameDriver.h"
#include "scenes/PlaceScenery.h"

using namespace jetwash;

namespace {

class PlaceSceneryTest : public maintest::MainSceneFixture {
 protected:
  void SetUp() override {
    MainSceneFixture::SetUp();
    Load(1);
  }

  // Shows only `place` of the three.
  static jw::SceneObject* Show(jw::SceneObject* place) {
    LevelController* c = LevelController::Instance();
    for (jw::SceneObject* o : {c->indoorEnvironment.Get(), c->outdoorEnvironment.Get(), c->drivewayEnvironment.Get()}) {
      o->SetActive(o == place);
    }
    return place;
  }

  static std::vector<std::string> ColliderNames(jw::SceneObject* place) {
    std::vector<std::string> names;
    std::vector<jw::MeshCollider*> colliders;
    place->GetComponentsInChildren(colliders);
    for (jw::MeshCollider* c : colliders) names.push_back(c->GetSceneObject()->Name());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Where the body is clear of everything with a collider, on a grid over the floor, upright
  // and crouched (as the movement's own capsule: from the foot clearance to the eye).
  static std::vector<bool> ClearPlaces(float half, float step, float radius = PlayerMovement::kBodyRadius) {
    std::vector<bool> clear;
    for (float x = -half; x <= half; x += step) {
      for (float z = -half; z <= half; z += step) {
        for (const bool crouched : {false, true}) {
          const float eye = PlayerMovement::EyeHeight(crouched);
          const jw::Vector3 bottom{x, PlayerMovement::kFootClearance + PlayerMovement::kBodyRadius, z};
          clear.push_back(!jw::Physics::CheckCapsule(bottom, {x, eye, z}, radius));
        }
      }
    }
    return clear;
  }

  // Every place the body could stand before the drawn furnishing is given colliders stays clear,
  // but for a handle or a drawer front standing proud of its furniture's box by less than
  // kProud (the camera's near plane is half the body's radius from the eye: never cut).
  void ExpectTheFurnishingOutOfTheBodysWay(jw::SceneObject* place, float half, float step) {
    std::vector<jw::MeshRenderer*> renderers;
    place->GetComponentsInChildren(renderers);
    for (jw::MeshRenderer* r : renderers) {
      jw::SceneObject* o = r->GetSceneObject();
      if (o->GetComponent<jw::MeshCollider>() != nullptr) continue;
      auto* c = o->AddComponent<jw::MeshCollider>();
      c->SetSharedMesh(r->GetMesh());
      furnishing.push_back(c);
    }
    ASSERT_GT(furnishing.size(), 5u) << "nothing furnished";
    for (jw::MeshCollider* c : furnishing) c->SetEnabled(false);
    const std::vector<bool> before = ClearPlaces(half, step);
    const long standable = std::count(before.begin(), before.end(), true);
    ASSERT_GT(standable, static_cast<long>(before.size() / 4)) << "the grid missed the floor";
    for (jw::MeshCollider* c : furnishing) c->SetEnabled(true);
    constexpr float kProud = 0.03f;
    const std::vector<bool> after = ClearPlaces(half, step, PlayerMovement::kBodyRadius - kProud);
    for (jw::MeshCollider* c : furnishing) c->SetEnabled(false);
    int blocked = 0;
    std::string where;
    size_t i = 0;
    for (float x = -half; x <= half; x += step) {
      for (float z = -half; z <= half; z += step) {
        for (const bool crouched : {false, true}) {
          if (before[i] && !after[i]) {
            if (++blocked <= 3) where += " (" + std::to_string(x) + ", " + std::to_string(z) + (crouched ? ", crouched)" : ")");
          }
          ++i;
        }
      }
    }
    EXPECT_EQ(blocked, 0) << "of " << standable << " places the body stands, at" << where;
  }

  std::vector<jw::MeshCollider*> furnishing;
};

TEST_F(PlaceSceneryTest, TheFurnishingAddsNoCollider) {
  LevelController* c = LevelController::Instance();
  using Names = std::vector<std::string>;
  EXPECT_EQ(ColliderNames(Show(c->indoorEnvironment.Get())),
            (Names{"Floor", "Mesh", "Mesh", "Mesh", "Mesh", "Shelf", "Toolbox", "Workbench"}));
  EXPECT_EQ(ColliderNames(Show(c->outdoorEnvironment.Get())),
            (Names{"Driveway", "FenceBack", "FenceFront", "FenceLeft", "FenceRight", "House", "Lawn"}));
  // The driveway's plot is closed by its house, walls, gates, hedge and fence.
  EXPECT_EQ(ColliderNames(Show(c->drivewayEnvironment.Get())),
            (Names{"Bin", "Fence", "Gate", "Hedge", "House", "Lawn", "Paving", "SideGateLeft", "SideGateRight", "WallLeft",
                   "WallRight"}));
}

TEST_F(PlaceSceneryTest, TheGaragesFurnishingIsOutOfTheBodysWayAtEveryRoomSize) {
  jw::SceneObject* garage = Show(LevelController::Instance()->indoorEnvironment.Get());
  RoomController* room = RoomController::Instance();
  for (const float size : {0.8f, 1.0f, 1.4f}) {
    SCOPED_TRACE(size);
    room->SetWallPositions(size);
    driver.Step();  // the furnishing follows the walls
    ExpectTheFurnishingOutOfTheBodysWay(garage, 6.0f * size, 0.15f);
    room->ResetPosition();
  }
}

TEST_F(PlaceSceneryTest, TheYardsFurnishingIsOutOfTheBodysWay) {
  ExpectTheFurnishingOutOfTheBodysWay(Show(LevelController::Instance()->outdoorEnvironment.Get()), 15.0f, 0.25f);
}

// The driveway's paving and the lawn either side, short of the house's doorstep and bin.
TEST_F(PlaceSceneryTest, TheDrivewaysFurnishingIsOutOfTheBodysWayOnItsLawnAndPaving) {
  jw::SceneObject* driveway = Show(LevelController::Instance()->drivewayEnvironment.Get());
  const std::vector<bool> before = ClearPlaces(6.5f, 0.25f);
  ASSERT_EQ(std::count(before.begin(), before.end(), false), 0);
  ExpectTheFurnishingOutOfTheBodysWay(driveway, 6.5f, 0.25f);
}

// The furniture is merged: a handful of draw calls per piece, however many parts it has.
TEST_F(PlaceSceneryTest, EachPieceOfFurnitureIsAFewMeshes) {
  for (jw::SceneObject* place : {LevelController::Instance()->indoorEnvironment.Get(), LevelController::Instance()->outdoorEnvironment.Get(),
                                 LevelController::Instance()->drivewayEnvironment.Get()}) {
    Show(place);
    std::vector<jw::MeshRenderer*> renderers;
    place->GetComponentsInChildren(renderers);
    const size_t drawn = renderers.size();
    SCOPED_TRACE(place->Name());
    EXPECT_LE(drawn, 120u);
  }
}

}  // namespace
