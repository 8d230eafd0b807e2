// The HUD calls the cleaning code makes.
#include "game/ui/MenuInGame.h"

#include <gtest/gtest.h>

#include "game/model/cleaning/Cleaning.h"
#include "tests/game/ui/HudTestScene.h"
#include "tests/support/EngineFixture.h"

using namespace cleaningtest;

namespace {

class MenuInGameCleaningTest : public jw::test::EngineFixture {
 protected:
  void SetUp() override {
    hud = BuildHud();
    spray = jw::CreateObject("Spray");
    spray->SetActive(false);
    hose = jw::CreateObject("Hose")->AddComponent<Cleaning>();
    hose->waterSpray = spray;
  }
  std::vector<float> Stars() const {
    std::vector<float> out;
    for (const jw::Image* s : hud.stars) out.push_back(s->FillAmount());
    return out;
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
  const Case cases[] = {
      {0.0f, {0.0f, 0.0f, 0.0f}}, {0.5f, {1.0f, 0.5f, 0.0f}}, {0.9f, {1.0f, 1.0f, 0.7f}},
      {0.2f, {0.6f, 0.0f, 0.0f}}, {1.0f, {1.0f, 1.0f, 1.0f}}, {-0.5f, {0.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    hud.inGame->WriteLocalProgress(c.d);
    const std::vector<float> got = Stars();
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.stars[i], 1e-5f) << "d " << c.d << " star " << i;
    EXPECT_FLOAT_EQ(hud.localBar->FillAmount(), std::clamp(c.d, 0.0f, 1.0f));
  }
}

TEST_F(MenuInGameCleaningTest, TwoStarsAtExactlyHalf) {
  hud.inGame->localProgressStarFillImages.pop_back();
  hud.inGame->WriteLocalProgress(0.5f);
  EXPECT_FLOAT_EQ(hud.stars[0]->FillAmount(), 1.0f);
  EXPECT_FLOAT_EQ(hud.stars[1]->FillAmount(), 0.0f);
}

TEST_F(MenuInGameCleaningTest, TotalProgressWritesBarAndWholePercent) {
  hud.inGame->WriteTotalProgress(0.456f);
  EXPECT_EQ(hud.totalText->GetText(), "46%");
  EXPECT_FLOAT_EQ(hud.totalBar->FillAmount(), 0.456f);
  hud.inGame->WriteTotalProgress(1.0f);
  EXPECT_EQ(hud.totalText->GetText(), "100%");
}

TEST_F(MenuInGameCleaningTest, WaterButtonTurnsTheHoseAndTheSprayOnAndOff) {
  EXPECT_FALSE(hud.inGame->IsWaterOn());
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

}  // namespace
