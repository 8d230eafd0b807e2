// The autoplay's planner on its own, without the bot's fingers: where it stands for a dirty
// face behind the object and the way there, and dirt that no standing point sees.
#include "autoplay/AimPlanner.h"

#include <gtest/gtest.h>

#include <vector>

#include "autoplay/AutoplayLevel.h"
#include "engine/core/Template.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/flow/player/PlayerMovement.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/cleaning/LevelItemPart.h"
#include "game/model/levels/LevelData.h"
#include "game/model/save/SaveData.h"
#include "tests/game/model/cleaning/CleaningTestScene.h"
#include "tests/support/EngineFixture.h"

namespace {

using autoplay::AimPlanner;

// One dirty 1 x 1 panel between x -0.5 and 0.5 at z = 1: facing away from the player's start
// (who must walk round it), or lying face down on the floor, where nobody sees it.
LevelData PanelLevel(bool faceDown) {
  LevelData data;
  data.playerStartPosition = {0.0f, 1.0f, -4.5f};
  data.playerStartRotation = {10.0f, 0.0f, 0.0f};
  data.levelItemTemplate = jw::TemplateOf<LevelItem>(jw::Template("Panel", [faceDown](jw::Transform* parent) {
    jw::SceneObject* root = jw::CreateObject("Panel", parent);
    root->AddComponent<LevelItem>();
    cleaningtest::PartSetup panel{"Panel", cleaningtest::Mask(24, 24, 1.0f)};
    if (faceDown) {
      panel.position = {-0.5f, 0.02f, 1.0f};
      panel.rotation = jw::Quaternion::Euler({-90.0f, 0.0f, 0.0f});
    } else {
      panel.position = {0.5f, 0.3f, 1.0f};
      panel.rotation = jw::Quaternion::Euler({0.0f, 180.0f, 0.0f});
    }
    cleaningtest::AddPart(&root->GetTransform(), panel);
    return root;
  }));
  return data;
}

class AimPlannerTest : public jw::test::EngineFixture {
 protected:
  void SetUp() override {
    jw::PreferenceStore::Current().DeleteAll();
  }
  // The level built and settled for a frame, and the planner laid out on it.
  LevelItem* Build(bool faceDown) {
    level = PanelLevel(faceDown);
    LevelItem* item = BuildAutoplayLevel(level, cleaningtest::Catalogue({{12, 12}}));
    if (item == nullptr) return nullptr;
    StepFrame();
    planner.Reset(*item, *Cleaning::Instance(), *PlayerMovement::Instance(), 7, 3.0f);
    return item;
  }
  // Plans a frame at a time, as the bot does, until it has an answer.
  AimPlanner::Plan PlanFrom(jw::Vector3 body) {
    AimPlanner::Plan plan = AimPlanner::Plan::Later;
    for (int frame = 0; frame < 600 && plan == AimPlanner::Plan::Later; ++frame) {
      planner.BeginFrame();
      plan = planner.PlanNewStand(body, 1.3f, false);
    }
    return plan;
  }

  LevelData level;  // the record the level object points at
  AimPlanner planner;
};

TEST_F(AimPlannerTest, AFaceBehindTheObjectIsSprayedFromAStandInFrontOfItReachedRoundTheObject) {
  LevelItem* item = Build(false);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(planner.Current(), nullptr);
  jw::Vector3 body = PlayerMovement::Instance()->Body()->Position();
  ASSERT_EQ(PlanFrom(body), AimPlanner::Plan::Chosen);
  const AimPlanner::Spot* spot = planner.Current();
  ASSERT_NE(spot, nullptr);
  EXPECT_TRUE(planner.CurrentDirty());
  EXPECT_GT(spot->normal.z, 0.9f);
  const AimPlanner::Stand stand = planner.ChosenStand();
  EXPECT_GT(stand.position.z, 1.5f);  // out in front of the face
  EXPECT_FALSE(stand.crouched);
  EXPECT_EQ(planner.StandsChosen(), 1);

  // The way there, corner by corner: no leg passes through the panel or close by it.
  std::vector<jw::Vector3> way{body};
  while (planner.StillWalking(body) && way.size() < 10) {
    body = planner.NextCorner();
    way.push_back(body);
  }
  ASSERT_GE(way.size(), 3u) << "straight through the object";
  EXPECT_LT((way.back() - stand.position).Magnitude(), 1e-4f);
  for (size_t leg = 1; leg < way.size(); ++leg) {
    for (int k = 0; k <= 50; ++k) {
      const jw::Vector3 p = way[leg - 1] + (way[leg] - way[leg - 1]) * (static_cast<float>(k) / 50.0f);
      EXPECT_FALSE(p.x > -0.7f && p.x < 0.7f && p.z > 0.8f && p.z < 1.2f) << "leg " << leg << " at " << k;
    }
  }

  // From the stand's eye the spot is in plain sight.
  const jw::Vector3 eye = stand.position + jw::Vector3{0.0f, 0.4f, 0.0f};
  jw::RaycastHit hit;
  ASSERT_TRUE(jw::Physics::Raycast(eye, spot->point - eye, 10.0f, jw::Physics::DefaultRaycastLayers, hit));
  ASSERT_NE(hit.collider, nullptr);
  EXPECT_EQ(hit.collider->GetComponent<LevelItemPart>(), item->levelItemParts[0].Get());
}

TEST_F(AimPlannerTest, DirtNoStandingPointSeesIsGivenUpAndNothingIsLeftToPlan) {
  LevelItem* item = Build(true);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(PlanFrom(PlayerMovement::Instance()->Body()->Position()), AimPlanner::Plan::NothingLeft);
  EXPECT_EQ(planner.Current(), nullptr);
  EXPECT_GT(planner.SpotsGivenUp(), 0);
  EXPECT_EQ(planner.StandsChosen(), 0);
  EXPECT_FALSE(planner.LevelDone());
}

}  // namespace
