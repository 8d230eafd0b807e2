/*
 * Plays whole levels against a HUD and a hose and checks what the level adds to its parts:
 * gathering them, the common dirt amount, the auto-complete button, progress on the HUD and a
 * single end screen. Dirt taken from a part also comes off the level's amount, and that decrease
 * decides whether the button shows. Completing the last part begins a wait of 1.5 s, so tests step
 * frames and then count end screens. HUD and hose are built before a level, because most tests
 * start the level through the hose.
 */
#include "game/model/cleaning/LevelItem.h"

#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/levels/LevelData.h"
#include "game/ui/MenuInGame.h"
#include "game/ui/MenuLevelEnd.h"
#include "game/ui/MenuManager.h"
#include "tests/game/model/cleaning/CleaningTestScene.h"
#include "tests/game/ui/HudTestScene.h"
#include "tests/support/EngineFixture.h"

using namespace cleaningtest;

namespace {

class LevelItemTest : public jw::test::EngineFixture {
 protected:
  void SetUp() override {
    hud = BuildHud();
    hose = jw::CreateObject("Hose")->AddComponent<Cleaning>();
  }
  // Goes through the hose instead of calling level->Initialize, so the water switch acts on a hose
  // that has its level. The parts are gathered by the time it returns.
  LevelItem* Start(std::vector<PartSetup> parts) {
    level = BuildLevel(parts);
    hose->Initialize(level, LevelData{});  // as the level controller starts a level
    return level;
  }
  bool AutoCompleteShown() const { return hud.inGame->autoCompleteButton->GetSceneObject()->ActiveSelf(); }

  HudScene hud;
  Cleaning* hose = nullptr;
  LevelItem* level = nullptr;
};

// A.child is added after B yet listed before it, since the order follows the tree and not
// creation. The total is 16 for A, 4 for A.child and 0.5 x 4 x 128 / 255, about 1.004, for B:
// roughly 21.004.
TEST_F(LevelItemTest, GathersActivePartsDepthFirstAndSumsTheirTotals) {
  level = BuildLevel({PartSetup{"A", Mask(4, 4, 1.0f)}, PartSetup{"B", Mask(2, 2, 0.5f), 0.5f}});
  jw::Transform* a = level->GetTransform().GetChild(0);
  AddPart(a, PartSetup{"A.child", Mask(2, 2, 1.0f)});
  LevelItemPart* hidden = AddPart(&level->GetTransform(), PartSetup{"Hidden", Mask(2, 2, 1.0f)});
  // Switched off before Initialize, so the gathering passes over it and its 4 units stay out of
  // the total.
  hidden->GetSceneObject()->SetActive(false);
  level->Initialize(nullptr);
  ASSERT_EQ(level->levelItemParts.size(), 3u);
  EXPECT_EQ(level->levelItemParts[0]->PartName(), "A");
  EXPECT_EQ(level->levelItemParts[1]->PartName(), "A.child");
  EXPECT_EQ(level->levelItemParts[2]->PartName(), "B");
  EXPECT_FLOAT_EQ(level->dirtAmountTotal, 16.0f + 4.0f + 0.5f * 4.0f * 128.0f / 255.0f);  // 0.5 is byte 128
  EXPECT_FLOAT_EQ(level->dirtAmountLeft, level->dirtAmountTotal);
  EXPECT_EQ(level->GetTotalCleanedPercentile(), 0.0f);
  for (const auto& part : level->levelItemParts) EXPECT_EQ(part->AttachedLevelItem(), level);
}

TEST_F(LevelItemTest, AutoCompleteButtonFollowsTheRatioOnEveryDecrease) {
  Start({PartSetup{"Body", Mask(40, 25, 1.0f)}});  // 1000 units
  struct Case {
    float decrease;
    bool shown;
  };
  // The running sums are 899, 900, 900, 950 and 1000 of 1000 units. The button appears on reaching
  // 0.9, not just beyond it, and goes when nothing is left. The level is decreased directly, so no
  // part is cleaned on the way.
  const Case cases[] = {{899.0f, false}, {1.0f, true}, {0.0f, true}, {50.0f, true}, {50.0f, false}};
  float cleaned = 0.0f;
  for (const Case& c : cases) {
    level->DecreaseDirtAmount(c.decrease);
    cleaned += c.decrease;
    EXPECT_EQ(AutoCompleteShown(), c.shown) << "at " << cleaned / 1000.0f;
  }
  // A decrease of 0 re-evaluates too.
  hud.inGame->ToggleAutoCompleteButton(true);
  level->DecreaseDirtAmount(0.0f);
  EXPECT_FALSE(AutoCompleteShown());
}

TEST_F(LevelItemTest, AuthoredThresholdIsUsed) {
  Start({PartSetup{"Body", Mask(10, 10, 1.0f)}});
  // Set after the start and still honoured by the next decrease: 49 of 100 units fall short, 50
  // are enough.
  level->desiredPercentileToAutoComplete = 0.5f;
  level->DecreaseDirtAmount(49.0f);
  EXPECT_FALSE(AutoCompleteShown());
  level->DecreaseDirtAmount(1.0f);
  EXPECT_TRUE(AutoCompleteShown());
}

TEST_F(LevelItemTest, AutoCompleteCompletesEveryPartAndShowsOneEndScreenAfterOneAndAHalfSeconds) {
  Start({PartSetup{"A", Mask(4, 4, 1.0f)}, PartSetup{"B", Mask(4, 4, 1.0f)}, PartSetup{"C", Mask(4, 4, 1.0f)}});
  hud.inGame->ToggleWater();
  ASSERT_TRUE(hud.inGame->IsWaterOn());
  // A and B are cleaned fully and complete by their own checks, while C keeps one row. 44 / 48 is
  // about 0.917, above the 0.9 at which the button shows.
  const int rows[] = {4, 4, 3};  // 44 of 48 units through the parts, as the hose reports them
  for (int i = 0; i < 3; ++i) {
    LevelItemPart* part = level->levelItemParts[static_cast<size_t>(i)].Get();
    part->DecreaseDirtAmount(part->CleanFootprint(0, 0, 4, rows[i]));
    part->CheckAllCleaned();
  }
  ASSERT_TRUE(AutoCompleteShown());
  ASSERT_FALSE(level->levelItemParts[2]->Cleaned());
  hud.inGame->AutoCompleteOnClick();
  for (const auto& part : level->levelItemParts) EXPECT_TRUE(part->Cleaned());
  EXPECT_FALSE(AutoCompleteShown());
  EXPECT_FALSE(hud.inGame->IsWaterOn());  // turned off at once
  EXPECT_FALSE(hose->IsWaterOn());
  EXPECT_NEAR(level->GetTotalCleanedPercentile(), 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(level->dirtAmountLeft, 0.0f);

  // Brackets the wait: 85 frames fall short of 1.5 s, 95 frames are about 1.58 s. The long run
  // afterwards would expose further screens, for instance one per part.
  StepFrames(85);  // 1.42 s
  EXPECT_EQ(hud.EndScreensShown(), 0);
  StepFrames(10);
  EXPECT_EQ(hud.EndScreensShown(), 1);
  StepFrames(200);
  EXPECT_EQ(hud.EndScreensShown(), 1);

  level->CleanAll();  // all clean already: nothing
  StepFrames(120);
  EXPECT_EQ(hud.EndScreensShown(), 1);
}

TEST_F(LevelItemTest, WaterTurnedOnDuringTheWaitIsTurnedOffWithTheEndScreen) {
  Start({PartSetup{"A", Mask(4, 4, 1.0f)}});
  hud.inGame->ToggleWater();
  level->CleanAll();
  EXPECT_FALSE(hud.inGame->IsWaterOn());
  // Half a second into the wait. The water went off when the wait began, so without a second
  // shut-off at its end it would run on behind the end screen.
  StepFrames(30);
  hud.inGame->ToggleWater();
  EXPECT_TRUE(hose->IsWaterOn());
  StepFrames(90);
  EXPECT_EQ(hud.EndScreensShown(), 1);
  EXPECT_FALSE(hud.inGame->IsWaterOn());
  EXPECT_FALSE(hose->IsWaterOn());
}

TEST_F(LevelItemTest, ClosingTheLevelDuringTheWaitShowsNoEndScreen) {
  Start({PartSetup{"A", Mask(4, 4, 1.0f)}, PartSetup{"B", Mask(4, 4, 1.0f)}});
  level->CleanAll();
  // 0.75 s, halfway through the wait. The 120 frames after the destruction go past its end, so a
  // wait that outlived its level would show the screen.
  StepFrames(45);
  level->DestroyLevel();
  StepFrames(120);
  EXPECT_EQ(hud.EndScreensShown(), 0);
}

TEST_F(LevelItemTest, LastPartCleanedByTheHoseEndsTheLevel) {
  Start({PartSetup{"A", Mask(2, 2, 1.0f)}, PartSetup{"B", Mask(2, 2, 1.0f)}});
  LevelItemPart* a = level->levelItemParts[0].Get();
  LevelItemPart* b = level->levelItemParts[1].Get();
  // Clean, report the removed units, then check: the check judges the amount left, so it has to
  // follow the decrease.
  a->DecreaseDirtAmount(a->CleanFootprint(0, 0, 2, 2));
  a->CheckAllCleaned();
  // Two seconds, longer than the wait, so an end screen started by A alone would be seen here.
  StepFrames(120);
  EXPECT_EQ(hud.EndScreensShown(), 0);  // B is still dirty
  b->DecreaseDirtAmount(b->CleanFootprint(0, 0, 2, 2));
  b->CheckAllCleaned();
  StepFrames(120);
  EXPECT_EQ(hud.EndScreensShown(), 1);
}

TEST_F(LevelItemTest, ProgressReachesTheHudOnUploadAndCompletion) {
  Start({PartSetup{"A", Mask(4, 4, 1.0f)}, PartSetup{"B", Mask(4, 4, 1.0f)}});
  LevelItemPart* a = level->levelItemParts[0].Get();
  // 8 of A's 16 units make the local bar 0.5, and 8 of the level's 32 make the total bar 0.25. The
  // apply call then brings both to the HUD.
  a->DecreaseDirtAmount(a->CleanFootprint(0, 0, 4, 2));
  a->ApplyTextureChanges();
  EXPECT_FLOAT_EQ(hud.localBar->FillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(hud.totalBar->FillAmount(), 0.25f);
  EXPECT_EQ(hud.totalText->GetText(), "25%");
  // Completion refreshes the HUD with no apply call from the test: 16 of 32 units give 50%.
  a->CleanAll();
  EXPECT_FLOAT_EQ(hud.localBar->FillAmount(), 1.0f);
  EXPECT_EQ(hud.totalText->GetText(), "50%");
}

TEST_F(LevelItemTest, HighlightReachesEveryPart) {
  Start({PartSetup{"A", Mask(2, 2, 1.0f)}, PartSetup{"B", Mask(2, 2, 1.0f)}});
  level->SetMaterialHighlight(0.4f);
  for (const auto& part : level->levelItemParts) {
    EXPECT_FLOAT_EQ(part->InstantiatedMaterial()->GetFloat("_VisualIndicator"), 0.4f);
  }
}

// Parts with fractional totals (faint pixels) cleaned by hose-sized footprints in random
// orders: the level's float running total gathers rounding on the way, and the last part's
// completion must still leave exactly nothing, a ratio of exactly 1 and no auto-complete
// button, also on the hose's later decreases of 0 during the wait for the end screen.
TEST_F(LevelItemTest, LastPartCompletedLeavesExactlyNothingAndKeepsTheButtonHidden) {
  int residues = 0;  // orders whose running total alone would not have ended at 0
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    jw::Random random(seed);
    std::vector<PartSetup> parts;
    for (int i = 0; i < 6; ++i) {
      auto mask = jw::Texture2D::Create(24, 24, jw::Color::Red(), jw::TextureFormat::RGBA8);
      // Random bytes over 255 generally give a mask a fractional sum, while cleaning removes whole
      // units, so the float subtractions have something to round.
      for (jw::Color32& c : mask->Pixels32()) c.r = static_cast<uint8_t>(random.Range(0, 256));
      parts.push_back(PartSetup{"P" + std::to_string(i), mask, random.Range(0, 2) == 0 ? 1.0f : 0.7f});
    }
    Start(parts);
    // A shadow of the level's amount: it starts at the same value and takes the same subtractions
    // in the same order, but gets no correction when the last part completes.
    float running = level->dirtAmountTotal;
    std::vector<LevelItemPart*> order;
    for (const auto& handle : level->levelItemParts) order.push_back(handle.Get());
    // Shuffles from the back, swapping slot i with one of the slots 0 to i. The upper bound of
    // Range is exclusive, hence i + 1.
    for (size_t i = order.size() - 1; i > 0; --i) std::swap(order[i], order[static_cast<size_t>(random.Range(0, static_cast<int>(i) + 1))]);
    for (LevelItemPart* part : order) {
      while (!part->Cleaned()) {
        // Corners from -3 to 23 let the 5 x 4 footprint hang over the borders and still reach
        // every pixel, so the loop can finish each part.
        const float removed = part->CleanFootprint(random.Range(-3, 24), random.Range(-3, 24), 5, 4);
        // Read before the decrease and the check, because completion sets the part's amount to 0.
        // With 2.4 left and 5 removed, partBefore - removed is -2.6, and subtracting that returns
        // 2.6 to `running`.
        const float partBefore = part->DirtAmountLeft();
        part->DecreaseDirtAmount(removed);
        running -= removed;
        part->CheckAllCleaned();
        if (part->Cleaned()) running -= partBefore - removed;  // the surplus given back
      }
    }
    // The comparison counts as 1 for an order that ended with a residue and 0 otherwise.
    residues += running != 0.0f;
    EXPECT_EQ(level->dirtAmountLeft, 0.0f);
    EXPECT_EQ(level->GetTotalCleanedPercentile(), 1.0f);
    EXPECT_FALSE(AutoCompleteShown());
    for (LevelItemPart* part : order) {
      part->DecreaseDirtAmount(part->CleanFootprint(0, 0, 24, 24));  // the hose on a clean part
      EXPECT_FALSE(AutoCompleteShown());
    }
    EXPECT_EQ(level->dirtAmountLeft, 0.0f);
    level->DestroyLevel();
    StepFrame();
  }
  // At least one order must leave a residue in the shadow total; otherwise the exact checks above
  // would pass without any correction by the level.
  EXPECT_GT(residues, 0) << "the fixture no longer shows float residue";
}

TEST_F(LevelItemTest, LevelWithoutPartsShowsCleanAndNeverDividesByZero) {
  // With a total of 0 the ratio reads 1 instead of being divided. CleanAll finds no part to
  // complete, so no end screen follows.
  Start({});
  EXPECT_EQ(level->dirtAmountTotal, 0.0f);
  EXPECT_EQ(level->GetTotalCleanedPercentile(), 1.0f);
  level->DecreaseDirtAmount(0.0f);
  EXPECT_FALSE(AutoCompleteShown());
  level->CleanAll();
  StepFrames(120);
  EXPECT_EQ(hud.EndScreensShown(), 0);
}

}  // namespace
