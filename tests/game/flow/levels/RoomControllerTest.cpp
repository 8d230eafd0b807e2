// The room's walls: scaled by a level's size (every coordinate, the height too) and put back
// when the level closes.
#include "game/flow/levels/RoomController.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/EngineFixture.h"

namespace {

// Four walls at different places. The front one also has a height of 1, because a wall at height 0
// could not show whether the height is scaled.
class RoomControllerTest : public jw::test::EngineFixture {
 protected:
  void SetUp() override {
    room = jw::CreateObject("Room")->AddComponent<RoomController>();
    room->leftWallTransform = Wall({5, 0, 0});
    room->rightWallTransform = Wall({-5, 0, 0});
    room->frontWallTransform = Wall({0, 1, -4});
    room->backWallTransform = Wall({0, 0, 4});
  }
  static jw::SceneObject* Wall(jw::Vector3 at) {
    jw::SceneObject* o = jw::CreateObject("Wall");
    o->GetTransform().SetPosition(at);
    return o;
  }
  static jw::Vector3 At(const jw::Handle<jw::SceneObject>& wall) { return wall->GetTransform().Position(); }

  RoomController* room = nullptr;
};

TEST_F(RoomControllerTest, SizeTwoDoublesEveryCoordinateAndResetPutsTheWallsBack) {
  room->SetWallPositions(2.0f);
  EXPECT_EQ(At(room->leftWallTransform), (jw::Vector3{10, 0, 0}));
  EXPECT_EQ(At(room->rightWallTransform), (jw::Vector3{-10, 0, 0}));
  EXPECT_EQ(At(room->frontWallTransform), (jw::Vector3{0, 2, -8}));
  EXPECT_EQ(At(room->backWallTransform), (jw::Vector3{0, 0, 8}));
  // The cache has to hold the unscaled position, since the reset puts back exactly what it finds
  // there.
  EXPECT_EQ(room->fronttWallCachedPosition, (jw::Vector3{0, 1, -4}));
  room->ResetPosition();
  EXPECT_EQ(At(room->leftWallTransform), (jw::Vector3{5, 0, 0}));
  EXPECT_EQ(At(room->frontWallTransform), (jw::Vector3{0, 1, -4}));
  // The next level takes a fresh cache.
  room->SetWallPositions(0.5f);
  // Half of 4. Scaling from the 8 left by the first level would give 4 instead.
  EXPECT_EQ(At(room->backWallTransform), (jw::Vector3{0, 0, 2}));
  room->ResetPosition();
  EXPECT_EQ(At(room->backWallTransform), (jw::Vector3{0, 0, 4}));
}

TEST_F(RoomControllerTest, ResetBeforeAnyScalingLeavesTheWallsWhereTheyStand) {
  // Nothing has been cached yet, so a reset that wrote the cache back regardless would move the
  // walls.
  room->ResetPosition();
  EXPECT_EQ(At(room->leftWallTransform), (jw::Vector3{5, 0, 0}));
  EXPECT_EQ(At(room->frontWallTransform), (jw::Vector3{0, 1, -4}));
}

TEST_F(RoomControllerTest, AMissingWallIsSkipped) {
  // An emptied handle must not stop the other walls: the left one still goes from 5 to 15 and
  // comes back.
  room->rightWallTransform.Reset();
  room->SetWallPositions(3.0f);
  EXPECT_EQ(At(room->leftWallTransform), (jw::Vector3{15, 0, 0}));
  room->ResetPosition();
  EXPECT_EQ(At(room->leftWallTransform), (jw::Vector3{5, 0, 0}));
}

}  // namespace
