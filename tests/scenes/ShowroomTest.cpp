// The showroom behind the menus in the real main scene (headless, stepped frames): which job's
// object it shows, that it turns on unscaled time, that it holds no counted masks, the tool on
// its stand under the tool menu, and that a level takes it all down and its close brings it back.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/model/cleaning/LevelItemPart.h"
#include "game/model/cleaning/MaskCopyPool.h"
#include "game/model/levels/ObjectMasks.h"
#include "game/ui/tools/MenuToolSelection.h"
#include "scenes/Showroom.h"
#include "tests/scenes/MainGameDriver.h"

using maintest::MainGameDriver;
using jetwash::MaskCopyPool;
using jetwash::ObjectMasks;
using scenekit::Showroom;

namespace {

TEST(ShowroomChoiceTest, TheFirstUnfinishedJobOrTheLastWhenAllAreDone) {
  const jw::test::TempFolder folder;
  jw::PreferenceStore::Current().Open(folder.Path());
  const struct {
    const char* name;
    int count;
    std::vector<int> finished;
    int shown;
  } cases[] = {
      {"a new player", 4, {}, 0},         {"the first done", 4, {0}, 1},   {"a gap", 4, {0, 2}, 1},
      {"only a later one", 4, {3}, 0},    {"all done", 4, {0, 1, 2, 3}, 3}, {"one level, done", 1, {0}, 0},
      {"no levels", 0, {}, -1},
  };
  for (const auto& c : cases) {
    jw::PreferenceStore::Current().DeleteAll();
    for (const int i : c.finished) SaveData::SetCompletedLevel(i);
    EXPECT_EQ(Showroom::ChooseLevel(c.count), c.shown) << c.name;
  }
  jw::PreferenceStore::Current().Close();
}

class ShowroomTest : public maintest::MainSceneFixture {
 protected:
  void LoadContent() {
    ReturningPlayer();
    levels = maintest::QuickLevels();
    ASSERT_TRUE(levels);
    driver.Load(levels);
    driver.Step(70);
  }
  static Showroom* Room() { return Showroom::Current(); }
  static std::vector<jw::MeshRenderer*> Renderers(const jw::SceneObject* o) {
    std::vector<jw::MeshRenderer*> out;
    o->GetComponentsInChildren(out, true);
    return out;
  }
  // The one picture every dirt-holding part of the shown object draws.
  static std::set<const jw::Texture2D*> Pictures() {
    std::set<const jw::Texture2D*> out;
    for (const jw::MeshRenderer* r : Renderers(Room()->ShownObject())) {
      for (const auto& m : r->SharedMaterials()) {
        if (const auto mask = m->GetTexture("_DirtMask")) out.insert(mask.get());
      }
    }
    return out;
  }

  std::shared_ptr<const LevelContainer> levels;
};

TEST_F(ShowroomTest, BehindTheMenusTheNextJobTurnsInTheGarageOnOneSharedPicture) {
  LoadContent();
  Showroom* room = Room();
  ASSERT_NE(room, nullptr);
  EXPECT_TRUE(room->IsOpen());
  EXPECT_EQ(room->ShownLevel(), 0);
  EXPECT_FALSE(room->ShowsClean());
  EXPECT_TRUE(LevelController::Instance()->indoorEnvironment->ActiveSelf());
  jw::SceneObject* shown = room->ShownObject();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->ActiveInHierarchy());
  // Drawn only: nothing to hit, nothing counted.
  std::vector<jw::Collider*> colliders;
  shown->GetComponentsInChildren(colliders, true);
  EXPECT_TRUE(colliders.empty());
  std::vector<LevelItemPart*> parts;
  shown->GetComponentsInChildren(parts, true);
  EXPECT_TRUE(parts.empty());
  // Every dirty part draws the same small picture, none of the level's own masks.
  const std::set<const jw::Texture2D*> pictures = Pictures();
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ((*pictures.begin())->Width(), 64);
  EXPECT_GT((*pictures.begin())->GetPixel(0, 0).r + (*pictures.begin())->GetPixel(32, 32).r +
                (*pictures.begin())->GetPixel(10, 50).r,
            0.0f);
  // It stands on the turntable, no wider than it.
  const jw::Bounds b = [&] {
    jw::Bounds out;
    for (const jw::MeshRenderer* r : Renderers(shown)) out.Encapsulate(r->WorldBounds());
    return out;
  }();
  EXPECT_NEAR(b.min.y, Showroom::kTurntableHeight, 1e-3f);
  EXPECT_LE(0.5f * std::max(b.Size().x, b.Size().z), Showroom::kTurntableRadius * 1.5f);
  EXPECT_FLOAT_EQ(room->TurnSpeed(), Showroom::kDegreesPerSecond);
}

TEST_F(ShowroomTest, ItTurnsOnUnscaledTimeAndTakesNoMaskCopies) {
  LoadContent();
  Showroom* room = Room();
  ASSERT_NE(room, nullptr);
  const MaskCopyPool::Counts copies = MaskCopyPool::Totals();
  const auto kept = ObjectMasks::KeptRecipe();
  const float before = room->Angle();
  jw::Time::SetTimeScale(0.0f);  // the game's clock stands still; the turntable does not
  driver.Step(60);
  jw::Time::SetTimeScale(1.0f);
  EXPECT_NEAR(room->Angle() - before, Showroom::kDegreesPerSecond, 0.05f);
  // A finished job moves it on: a new object, still without counted or made masks.
  SaveData::SetCompletedLevel(0);
  driver.Step();
  EXPECT_EQ(room->ShownLevel(), 1);
  const MaskCopyPool::Counts after = MaskCopyPool::Totals();
  EXPECT_EQ(after.copiesMade, copies.copiesMade);
  EXPECT_EQ(after.copiesReused, copies.copiesReused);
  EXPECT_EQ(after.texturesWarmed, copies.texturesWarmed);
  EXPECT_EQ(ObjectMasks::KeptRecipe(), kept);
}

// Left alone, the turntable eases to rest, so an idle menu draws no new frame; a touch starts
// it again.
TEST_F(ShowroomTest, ItComesToRestWhenThePlayerIsIdleAndATouchTurnsItAgain) {
  LoadContent();
  Showroom* room = Room();
  ASSERT_NE(room, nullptr);
  const int restFrames = static_cast<int>((Showroom::kTurnSeconds + Showroom::kEaseSeconds) * 60.0f) + 10;
  driver.Step(restFrames);
  EXPECT_FLOAT_EQ(room->TurnSpeed(), 0.0f);
  const float resting = room->Angle();
  driver.Step(120);
  EXPECT_FLOAT_EQ(room->Angle(), resting);
  // A tap on an empty spot of the screen (the top left corner).
  driver.feed.Press(1, {5.0f, 5.0f}).Frame(maintest::kFrame);
  driver.feed.Release(1, {5.0f, 5.0f}).Frame(maintest::kFrame);
  driver.Step(60);
  EXPECT_FLOAT_EQ(room->TurnSpeed(), Showroom::kDegreesPerSecond);
  EXPECT_GT(room->Angle() - resting, 0.5f * Showroom::kDegreesPerSecond);
}

// The speed: full, then a smooth fall to rest.
TEST(ShowroomSpeedTest, FullSpeedThenEasingToRest) {
  EXPECT_FLOAT_EQ(Showroom::SpeedFactor(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(Showroom::SpeedFactor(Showroom::kTurnSeconds), 1.0f);
  const float half = Showroom::SpeedFactor(Showroom::kTurnSeconds + 0.5f * Showroom::kEaseSeconds);
  EXPECT_GT(half, 0.0f);
  EXPECT_LT(half, 1.0f);
  EXPECT_FLOAT_EQ(Showroom::SpeedFactor(Showroom::kTurnSeconds + Showroom::kEaseSeconds), 0.0f);
  EXPECT_FLOAT_EQ(Showroom::SpeedFactor(1e6f), 0.0f);
}

TEST_F(ShowroomTest, ALevelTakesItDownAndItsCloseBringsBackTheNextJob) {
  LoadContent();
  Showroom* room = Room();
  ASSERT_NE(room, nullptr);
  const jw::Handle<jw::SceneObject> shown = room->ShownObject();
  ASSERT_NE(shown.Get(), nullptr);
  StartLevel(0);
  EXPECT_FALSE(room->IsOpen());
  EXPECT_FLOAT_EQ(room->TurnSpeed(), 0.0f);
  EXPECT_EQ(room->ShownObject(), nullptr);
  EXPECT_TRUE(shown.Get() == nullptr || shown->IsDestroyRequested());
  driver.Step();
  EXPECT_EQ(shown.Get(), nullptr);  // released, not hidden
  const float angle = room->Angle();
  driver.Step(30);
  EXPECT_FLOAT_EQ(room->Angle(), angle);
  // The level plays in its own place, the showroom's stage is gone from it.
  EXPECT_NE(MainGameDriver::Level(), nullptr);
  EXPECT_FALSE(room->stage->ActiveSelf());

  // Won and closed: the showroom is back with the job after it.
  SaveData::SetCompletedLevel(0);
  LevelController::Instance()->CloseLevel();
  driver.Step(2);
  EXPECT_TRUE(room->IsOpen());
  EXPECT_EQ(room->ShownLevel(), 1);
  EXPECT_TRUE(LevelController::Instance()->indoorEnvironment->ActiveSelf());
  EXPECT_TRUE(room->stage->ActiveSelf());

  // Every job done: the last one's object, wearing the clean picture.
  for (int i = 0; i < static_cast<int>(levels->levelList.size()); ++i) SaveData::SetCompletedLevel(i);
  driver.Step();
  EXPECT_EQ(room->ShownLevel(), static_cast<int>(levels->levelList.size()) - 1);
  EXPECT_TRUE(room->ShowsClean());
  const std::set<const jw::Texture2D*> pictures = Pictures();
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ((*pictures.begin())->GetPixel(0, 0).r, 0.0f);
}

TEST_F(ShowroomTest, TheToolMenuPutsTheSelectedToolOnTheStand) {
  LoadContent();
  Showroom* room = Room();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->ShownTool(), nullptr);
  EXPECT_FALSE(room->toolStand->ActiveSelf());
  MainGameDriver::Menus()->DisplayToolSelectionMenu();
  driver.Step(2);
  const MenuToolSelection* toolMenu = MenuToolSelection::Instance();
  ASSERT_NE(toolMenu->selectedToolData, nullptr);
  ASSERT_NE(room->ShownTool(), nullptr);
  EXPECT_TRUE(room->toolStand->ActiveSelf());
  EXPECT_TRUE(room->ShownTool()->ActiveInHierarchy());
  const jw::Handle<jw::SceneObject> first = room->ShownTool();
  const ToolData* firstTool = toolMenu->selectedToolData;
  // The other category's first tool selected: it replaces the first on the stand.
  MenuToolSelection::Instance()->SelectCategory(1);
  driver.Step(2);
  ASSERT_NE(toolMenu->selectedToolData, nullptr);
  EXPECT_NE(toolMenu->selectedToolData, firstTool);
  EXPECT_EQ(first.Get(), nullptr);
  EXPECT_NE(room->ShownTool(), nullptr);
  // Back to the main menu: the stand is empty and hidden.
  MainGameDriver::Menus()->PopMenu();
  driver.Step(2);
  EXPECT_EQ(room->ShownTool(), nullptr);
  EXPECT_FALSE(room->toolStand->ActiveSelf());
}

}  // namespace
