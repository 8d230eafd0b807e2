// The HUD calls the cleaning code makes.
#include "game/ui/MenuInGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "game/model/cleaning/Cleaning.h"
#include "game/model/cleaning/CleaningEvents.h"
#include "game/model/levels/LevelData.h"
#include "game/model/state/GameEvents.h"
#include "game/model/tools/EquippedTools.h"
#include "game/ui/tools/MenuToolSelection.h"
#include "tests/game/model/cleaning/CleaningTestScene.h"
#include "tests/game/ui/HudTestScene.h"
#include "tests/support/EngineFixture.h"

using namespace jetwash;

using namespace cleaningtest;

namespace {

// Puts the HUD and a real hose in one scene, so a test can act on either side and check that the
// other follows.
class MenuInGameCleaningTest : public jw::test::EngineFixture {
 protected:
  void SetUp() override {
    // The HUD is built and shown before the hose exists, so the link between the two cannot depend
    // on the hose being there at the first show.
    hud = BuildHud();
    spray = jw::CreateObject("Spray");
    // The spray starts inactive, so its active state tells whether the hose is spraying.
    spray->SetActive(false);
    hose = jw::CreateObject("Hose")->AddComponent<Cleaning>();
    hose->waterSpray = spray;
  }
  std::vector<float> Stars() const {
    std::vector<float> out;
    for (const jw::Image* s : hud.stars) out.push_back(s->FillAmount());
    return out;
  }
  void ExpectStars(const std::vector<float>& fills) const {
    const std::vector<float> got = Stars();
    // Stops here if the sizes differ, because the loop below uses one index for both lists.
    ASSERT_EQ(got.size(), fills.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], fills[i], 1e-5f) << "star " << i;
  }
  HudScene hud;
  jw::SceneObject* spray = nullptr;
  Cleaning* hose = nullptr;
};

TEST_F(MenuInGameCleaningTest, LocalProgressFillsStarsOneAfterAnother) {
  struct Case {
    float d;
    std::vector<float> stars;
  };
  // With three stars, star i is filled by d times 3 minus i, held between 0 and 1. For 0.5 that is
  // 1.5, so the stars get 1, 0.5 and 0; for 0.9 it is 2.7, so they get 1, 1 and 0.7. Going from
  // 0.9 down to 0.2 also checks that stars are emptied again.
  const Case cases[] = {
      {0.0f, {0.0f, 0.0f, 0.0f}}, {0.5f, {1.0f, 0.5f, 0.0f}}, {0.9f, {1.0f, 1.0f, 0.7f}},
      {0.2f, {0.6f, 0.0f, 0.0f}}, {1.0f, {1.0f, 1.0f, 1.0f}}, {-0.5f, {0.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    hud.inGame->WriteLocalProgress(c.d);
    const std::vector<float> got = Stars();
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.stars[i], 1e-5f) << "d " << c.d << " star " << i;
    // The bar takes the same fraction held between 0 and 1, so -0.5 leaves it empty.
    EXPECT_FLOAT_EQ(hud.localBar->FillAmount(), std::clamp(c.d, 0.0f, 1.0f));
  }
}

TEST_F(MenuInGameCleaningTest, TwoStarsAtExactlyHalf) {
  // Takes the third star from the HUD's own list, so the fill is shared between two. Half of two
  // is exactly 1: the first star is full and the second has not begun.
  hud.inGame->localProgressStarFillImages.pop_back();
  hud.inGame->WriteLocalProgress(0.5f);
  EXPECT_FLOAT_EQ(hud.stars[0]->FillAmount(), 1.0f);
  EXPECT_FLOAT_EQ(hud.stars[1]->FillAmount(), 0.0f);
}

TEST_F(MenuInGameCleaningTest, TotalProgressWritesBarAndWholePercent) {
  // 45.6 percent is written as the whole number 46, while the bar keeps the exact fraction.
  hud.inGame->WriteTotalProgress(0.456f);
  EXPECT_EQ(hud.totalText->GetText(), "46%");
  EXPECT_FLOAT_EQ(hud.totalBar->FillAmount(), 0.456f);
  hud.inGame->WriteTotalProgress(1.0f);
  EXPECT_EQ(hud.totalText->GetText(), "100%");
}

TEST_F(MenuInGameCleaningTest, BelowTenPercentTheObjectShowsOneDecimalAndAnyProgressShows) {
  // 0.00001 and 0.0004 are 0.001 and 0.04 percent, which would round to zero and are raised to 0.1
  // so that any progress shows. 0.0994 gives 9.9, but 0.0996 is 9.96 percent, which rounds up to
  // 10 and so loses its decimal. Zero and negative input both give 0%.
  const std::pair<float, const char*> cases[] = {
      {0.0f, "0%"},      {0.00001f, "0.1%"}, {0.0004f, "0.1%"}, {0.0016f, "0.2%"}, {0.034f, "3.4%"},
      {0.0994f, "9.9%"}, {0.0996f, "10%"},   {0.456f, "46%"},   {1.0f, "100%"},    {-0.2f, "0%"},
  };
  for (const auto& [fraction, label] : cases) {
    EXPECT_EQ(MenuInGame::TotalProgressLabel(fraction), label) << fraction;
  }
  hud.inGame->WriteTotalProgress(0.034f);
  EXPECT_EQ(hud.totalText->GetText(), "3.4%");
}

TEST_F(MenuInGameCleaningTest, ThePartsBarShowsASliverFromTheFirstHit) {
  // A thousandth would be too thin to see, so the bar is raised to its minimum fill. Exactly zero
  // still empties it, and 0.3 is above the minimum and stays as it is.
  hud.inGame->WriteLocalProgress(0.001f);
  EXPECT_FLOAT_EQ(hud.localBar->FillAmount(), MenuInGame::kMinLocalBarFill);
  EXPECT_GT(hud.stars[0]->FillAmount(), 0.0f);
  hud.inGame->WriteLocalProgress(0.0f);
  EXPECT_FLOAT_EQ(hud.localBar->FillAmount(), 0.0f);
  hud.inGame->WriteLocalProgress(0.3f);
  EXPECT_FLOAT_EQ(hud.localBar->FillAmount(), 0.3f);
}

TEST_F(MenuInGameCleaningTest, TheReticleHasTheFootprintsShape) {
  struct Case {
    int w, h;
    jw::Vector2 size;
  };
  // The longer side gets the full 120 and the shorter one its share of that: 30 by 10 gives 120
  // times 10 / 30, which is 40. For 100 by 1 the share would be 1.2, so it is raised to 24. An
  // empty footprint falls back to a square.
  const Case cases[] = {
      {30, 10, {120.0f, 40.0f}},  // a flat fan
      {10, 30, {40.0f, 120.0f}},  // a tall one
      {100, 1, {120.0f, 24.0f}},  // a thin jet still shows its short side
      {8, 8, {120.0f, 120.0f}},   // round
      {0, 0, {120.0f, 120.0f}},   // no gun yet
  };
  for (const Case& c : cases) {
    const jw::Vector2 got = MenuInGame::FootprintSize(c.w, c.h, 120.0f);
    EXPECT_FLOAT_EQ(got.x, c.size.x) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(got.y, c.size.y) << c.w << "x" << c.h;
  }
}

TEST_F(MenuInGameCleaningTest, WaterButtonTurnsTheHoseAndTheSprayOnAndOff) {
  EXPECT_FALSE(hud.inGame->IsWaterOn());
  // One call on the HUD has to change four things together: its own state, the hose, the spray and
  // the button's sprite.
  hud.inGame->ToggleWater();
  EXPECT_TRUE(hud.inGame->IsWaterOn());
  EXPECT_TRUE(hose->IsWaterOn());
  EXPECT_TRUE(spray->ActiveSelf());
  EXPECT_EQ(hud.inGame->waterToggleButton->GetImage()->GetSprite(), hud.inGame->buttonSelectedSprite);
  hud.inGame->waterToggleButton->Click();  // bound when the HUD was first shown
  EXPECT_FALSE(hud.inGame->IsWaterOn());
  EXPECT_FALSE(hose->IsWaterOn());
  EXPECT_FALSE(spray->ActiveSelf());
  EXPECT_EQ(hud.inGame->waterToggleButton->GetImage()->GetSprite(), hud.inGame->buttonUnselectedSprite);
}

TEST_F(MenuInGameCleaningTest, FirstShowHidesAutoCompleteAndResetsProgress) {
  // Nothing is called before these checks. They read what the push at the end of BuildHud left
  // behind.
  EXPECT_FALSE(hud.inGame->autoCompleteButton->GetSceneObject()->ActiveSelf());
  EXPECT_EQ(hud.totalText->GetText(), "0%");
  hud.inGame->ToggleAutoCompleteButton(true);
  EXPECT_TRUE(hud.inGame->autoCompleteButton->GetSceneObject()->ActiveSelf());
  hud.inGame->ToggleAutoCompleteButton(false);
  EXPECT_FALSE(hud.inGame->autoCompleteButton->GetSceneObject()->ActiveSelf());
}

TEST_F(MenuInGameCleaningTest, SelectedPartNameIsWritten) {
  hud.inGame->WriteSelectedPartName("Bonnet");
  EXPECT_EQ(hud.partText->GetText(), "Bonnet");
}

TEST_F(MenuInGameCleaningTest, TheWaterButtonShowsTheHosesWaterWhoeverTurnsIt) {
  // The water is turned on at the hose and not through the HUD, so the HUD has to learn of it from
  // the hose.
  hose->ToggleCleaning(true);
  EXPECT_TRUE(hud.inGame->IsWaterOn());
  EXPECT_EQ(hud.inGame->waterToggleButton->GetImage()->GetSprite(), hud.inGame->buttonSelectedSprite);
  // Every part clean: the hose stops its water, the button follows and auto-complete goes.
  hud.inGame->ToggleAutoCompleteButton(true);
  // The event is raised directly, without cleaning a part. The hose and the HUD both have to react
  // to it before the call returns, as no frame is stepped here.
  CleaningEvents::Current().allPartsCleaned.Invoke();
  EXPECT_FALSE(hose->IsWaterOn());
  EXPECT_FALSE(hud.inGame->IsWaterOn());
  EXPECT_EQ(hud.inGame->waterToggleButton->GetImage()->GetSprite(), hud.inGame->buttonUnselectedSprite);
  EXPECT_FALSE(hud.inGame->autoCompleteButton->GetSceneObject()->ActiveSelf());
}

TEST_F(MenuInGameCleaningTest, ThePausePanelAndAHiddenHudPauseTheHose) {
  jw::SceneObject* panel = jw::CreateObject("PausePanel", &hud.inGame->menuRootObject->GetTransform());
  panel->SetActive(false);
  // BuildHud makes no pause panel, so this test adds its own, closed to begin with.
  hud.inGame->pauseMenu = panel;
  hud.inGame->ToggleWater();
  EXPECT_FALSE(hose->IsPaused());
  hud.inGame->OnBackButtonPressed();  // opens the panel
  // Pausing hides the spray but does not turn the water off, so closing the panel brings the spray
  // back without another toggle.
  EXPECT_TRUE(hose->IsPaused());
  EXPECT_FALSE(spray->ActiveSelf());
  hud.inGame->OnBackButtonPressed();
  EXPECT_FALSE(hose->IsPaused());
  EXPECT_TRUE(spray->ActiveSelf());
  hud.inGame->Hide();  // a menu over the HUD
  EXPECT_TRUE(hose->IsPaused());
  hud.inGame->Show();
  EXPECT_FALSE(hose->IsPaused());
  // The water stayed switched on through both pauses. Being paused and being on are kept as
  // separate states.
  EXPECT_TRUE(hose->IsWaterOn());
  // A new level starts with the panel closed, whatever the last one left.
  panel->SetActive(true);
  hud.inGame->Show();
  // Showing the HUD does not simply lift the pause: with the panel open, the hose stays paused.
  EXPECT_TRUE(hose->IsPaused());
  // A newly built level closes the panel and lifts the pause that went with it.
  GameEvents::Current().levelBuilt.Invoke();
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FALSE(hose->IsPaused());
}

// Whenever the HUD shows, it writes what is true: the hose's part of the current object and the
// object's progress; a new level's object has no part yet and shows empty stars.
TEST_F(MenuInGameCleaningTest, ShowWritesTheHosesPartAndTheObjectsProgress) {
  jw::Camera* cam = AddMainCamera();
  // A 16 x 8 gun: one hit at the middle of a 16 x 16 mask cleans its lower half.
  EquippedTools::SetCatalogue(Catalogue({{16, 8}}));
  LevelItem* level = BuildLevel({PartSetup{"Bonnet", Mask(16, 16, 1.0f)}, PartSetup{"Roof", Mask(16, 16, 1.0f), 1.0f, false, {3, 0, 0}}});
  hose->Initialize(level, LevelData{});
  LevelItemPart* bonnet = level->levelItemParts[0].Get();
  // The gun's pattern is 16 by 8, so a hit here covers 128 of the mask's 256 pixels, which is half
  // of it.
  AimAtPixel(cam, bonnet, 8, 8);
  hose->ToggleCleaning(true);
  StepFrame(0.02);  // one physics step: half the bonnet
  // Switched off after the single step, so that no further hit changes the half that the checks
  // below count on.
  hose->ToggleCleaning(false);
  ASSERT_EQ(hose->SelectedPart(), bonnet);
  hud.inGame->Hide();
  // Wrong values are written while the HUD is hidden, so the checks after Show can pass only if it
  // reads the hose again.
  hud.inGame->WriteSelectedPartName("");
  hud.inGame->WriteLocalProgress(0.0f);
  hud.inGame->WriteTotalProgress(0.0f);
  hud.inGame->Show();
  EXPECT_EQ(hud.partText->GetText(), "Bonnet");
  EXPECT_FLOAT_EQ(hud.localBar->FillAmount(), 0.5f);
  // Half of three stars is 1.5, so the first is full and the second half full.
  ExpectStars({1.0f, 0.5f, 0.0f});
  // The bonnet is half clean and the roof untouched. The two masks are equal in size, so the whole
  // object stands at a quarter.
  EXPECT_FLOAT_EQ(hud.totalBar->FillAmount(), 0.25f);
  EXPECT_EQ(hud.totalText->GetText(), "25%");

  // The next level: the last part belongs to a closed object.
  bonnet->CleanAll();
  // No HUD method was called here: the stars follow the cleaned part while the HUD is showing.
  ExpectStars({1.0f, 1.0f, 1.0f});
  level->DestroyLevel();
  // Lets the old level's destruction finish before the next one is built.
  StepFrame();
  LevelItem* next = BuildLevel({PartSetup{"Door", Mask(16, 16, 1.0f)}});
  hose->Initialize(next, LevelData{});
  hud.inGame->Show();
  // The hose has not hit anything in the new level, so the old part's name and its full stars must
  // not carry over.
  EXPECT_EQ(hud.partText->GetText(), "");
  ExpectStars({0.0f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(hud.localBar->FillAmount(), 0.0f);
  EXPECT_EQ(hud.totalText->GetText(), "0%");
}

}  // namespace

// The reticle's long side: the patch's angular size in canvas units, bounded; the default size
// for anything missing or absurd.
TEST(MenuInGameReticle, LongSideFollowsThePatchOnTheScreenWithinBounds) {
  // A 0.4 m patch at 2 m through a 60 degree view 1080 pixels high, one unit a pixel.
  const float tanHalf = std::tan(30.0f * 3.14159265f / 180.0f);
  const float base = MenuInGame::ReticleLongSide(0.4f, 2.0f, tanHalf, 1080.0f, 1.0f);
  // Half the patch over the distance is 0.2 / 2 times 2, or 0.2. Dividing by the tangent of the
  // half angle gives the share of half the view, and 540 pixels are half the height, so the result
  // is about 187 units.
  EXPECT_NEAR(base, 0.2f / tanHalf * 540.0f, 0.01f);
  // The size falls with distance: 2 m over 2.5 m is 0.8.
  EXPECT_NEAR(MenuInGame::ReticleLongSide(0.4f, 2.5f, tanHalf, 1080.0f, 1.0f), base * 0.8f, 0.01f);
  // The last argument is canvas units per pixel. 720 pixels at 1.5 units are 1080 units again, so
  // the size does not depend on the resolution.
  EXPECT_NEAR(MenuInGame::ReticleLongSide(0.4f, 2.0f, tanHalf, 720.0f, 1.5f), base, 0.01f);
  // These work out at about 4 and 3,700 units, so the first is raised to the minimum and the
  // second cut to the maximum.
  EXPECT_FLOAT_EQ(MenuInGame::ReticleLongSide(0.2f, 50.0f, tanHalf, 1080.0f, 1.0f), MenuInGame::kFootprintMinLongSide);
  EXPECT_FLOAT_EQ(MenuInGame::ReticleLongSide(2.0f, 0.5f, tanHalf, 1080.0f, 1.0f), MenuInGame::kFootprintMaxLongSide);
  // Each row spoils one argument: the patch, the distance, the tangent or the scale is zero, the
  // patch is not a number, or the distance is infinite. The screen height is not among the columns
  // and stays at 1080.
  const float bad[][4] = {{0.0f, 2.0f, tanHalf, 1.0f}, {0.2f, 0.0f, tanHalf, 1.0f}, {0.2f, 2.0f, 0.0f, 1.0f},
                          {0.2f, 2.0f, tanHalf, 0.0f}, {NAN, 2.0f, tanHalf, 1.0f}, {0.2f, INFINITY, tanHalf, 1.0f}};
  for (const auto& b : bad) {
    EXPECT_FLOAT_EQ(MenuInGame::ReticleLongSide(b[0], b[1], b[2], 1080.0f, b[3]), MenuInGame::kFootprintLongSide);
  }
}
