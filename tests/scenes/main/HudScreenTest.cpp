// The in-game HUD as the main scene builds it: the back key and focus loss on the pause
// panel, the crouch and rotate buttons, and what the cleaning code announces on its read-outs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/flow/player/PlayerMovement.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/cleaning/CleaningEvents.h"
#include "game/model/services/AudioController.h"
#include "game/model/services/GameSounds.h"
#include "game/model/state/TempData.h"
#include "game/ui/MenuInGame.h"
#include "tests/scenes/MainGameDriver.h"

using namespace jetwash;

using maintest::MainGameDriver;

namespace {

using HudScreenTest = maintest::MainSceneFixture;

TEST_F(HudScreenTest, BackOpensAndClosesThePausePanelAndNeverPopsTheHud) {
  Load(1);
  StartLevel(0);
  MenuInGame* hud = MenuInGame::Instance();
  auto& input = engine.Service<jw::Input>();
  driver.PressBack();
  EXPECT_TRUE(hud->pauseMenu->ActiveSelf());
  EXPECT_EQ(MainGameDriver::Top(), hud);
  driver.PressBack();
  EXPECT_FALSE(hud->pauseMenu->ActiveSelf());
  EXPECT_EQ(MainGameDriver::Top(), hud);
  EXPECT_EQ(TempData::currentGameState, GameState::Playing);
  // The window losing focus opens the panel once; coming back leaves it open.
  input.SetFocused(false);
  driver.Step();
  EXPECT_TRUE(hud->pauseMenu->ActiveSelf());
  input.SetFocused(true);
  driver.Step();
  EXPECT_TRUE(hud->pauseMenu->ActiveSelf());
}

// The tool menu's button and the settings button are told apart by their pictures.
TEST_F(HudScreenTest, TheToolMenuButtonShowsASprayGunNotTheSettingsGear) {
  Load(1);
  StartLevel(0);
  const auto iconOf = [](const char* button) -> std::string {
    jw::Button* b = MainGameDriver::FindButton(button);
    if (b == nullptr) return "missing";
    for (jw::Transform* child : b->GetTransform().Children()) {
      const auto* image = child->GetSceneObject()->GetComponent<jw::Image>();
      if (child->GetSceneObject()->Name() == "Icon" && image != nullptr && image->GetSprite()) return image->GetSprite()->name;
    }
    return "none";
  };
  EXPECT_EQ(iconOf("ToolButton"), "spraygun");
  ASSERT_TRUE(driver.Click("PauseButton"));
  EXPECT_EQ(iconOf("SettingsButton"), "gear");
}

TEST_F(HudScreenTest, CrouchAndRotateFollowTheirButtons) {
  Load(1);
  StartLevel(0);
  MenuInGame* hud = MenuInGame::Instance();
  const float standing = PlayerMovement::Instance()->Head()->LocalPosition().y;
  ASSERT_TRUE(driver.Click("CrouchButton"));
  EXPECT_TRUE(TempData::isCrouched);
  EXPECT_LT(PlayerMovement::Instance()->Head()->LocalPosition().y, standing);
  EXPECT_EQ(hud->btnCrouch->GetImage()->GetSprite(), hud->buttonSelectedSprite);
  ASSERT_TRUE(driver.Click("RotateButton"));
  EXPECT_TRUE(Cleaning::Instance()->IsHoseVertical());
  EXPECT_FLOAT_EQ(hud->crosshairContainer->GetTransform().LocalEulerAngles().z, 90.0f);
}

// The reticle is the gun's footprint, not a ring: as wide against high as the spray cleans
// (here the flat "Wide Fan"), and the whole of it turns with the hose, so R shows.
TEST_F(HudScreenTest, TheReticleIsTheSpraysFootprintAndTurnsWithTheHose) {
  Load(1);
  SaveData::SetLastEquippedGunIndex(2);
  StartLevel(0);
  driver.Step();
  MenuInGame* hud = MenuInGame::Instance();
  const Cleaning* hose = Cleaning::Instance();
  ASSERT_GT(hose->StartHoseWidth(), 0);
  const jw::Vector2 size = jw::RectOf(hud->footprintImage->GetSceneObject())->SizeDelta();
  const jw::Vector2 want = MenuInGame::FootprintSize(hose->StartHoseWidth(), hose->StartHoseHeight(), std::max(size.x, size.y));
  EXPECT_FLOAT_EQ(size.x, want.x);
  EXPECT_FLOAT_EQ(size.y, want.y);
  EXPECT_NE(size.x, size.y) << "a round reticle would not show the turn";
  EXPECT_EQ(hud->footprintImage->GetTransform().Parent(), &hud->crosshairContainer->GetTransform());
}

// The reticle is as large as the patch the spray cleans on the part aimed at, as the camera
// shows it (within its bounds); aimed at no part it takes its own size.
TEST_F(HudScreenTest, TheReticleIsSizedByTheFootprintOnThePartAimedAt) {
  Load(1);
  StartLevel(0);
  driver.Step();
  MenuInGame* hud = MenuInGame::Instance();
  Cleaning* hose = Cleaning::Instance();
  const jw::Camera* camera = jw::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const auto longSide = [&] {
    const jw::Vector2 s = jw::RectOf(hud->footprintImage->GetSceneObject())->SizeDelta();
    return std::max(s.x, s.y);
  };
  jw::Transform& body = PlayerMovement::Instance()->GetTransform();
  const jw::Vector3 forward = PlayerMovement::Instance()->Head()->Forward();
  for (int step = 0; step < 4; ++step) {
    SCOPED_TRACE(step);
    float metres = 0.0f, distance = 0.0f;
    ASSERT_TRUE(hose->AimedFootprint(metres, distance));
    // Landscape: 1080 canvas units down the screen's height.
    const float tanHalf = std::tan(camera->FieldOfView() * 0.5f * 3.14159265f / 180.0f);
    const float units = metres / distance / tanHalf * 1080.0f * 0.5f;
    EXPECT_NEAR(longSide(), std::clamp(units, MenuInGame::kFootprintMinLongSide, MenuInGame::kFootprintMaxLongSide), 0.5f);
    body.SetPosition(body.Position() - forward * 0.5f);
    driver.Step();
  }
  // At the sky: the reticle's own size.
  PlayerMovement::Instance()->Head()->SetRotation(jw::Quaternion::LookRotation(jw::Vector3::Up(), jw::Vector3::Forward()));
  driver.Step();
  float metres = 0.0f, distance = 0.0f;
  EXPECT_FALSE(hose->AimedFootprint(metres, distance));
  EXPECT_FLOAT_EQ(longSide(), MenuInGame::kFootprintLongSide);
}

// A spot with nothing left lights the reticle and squeaks once; back on dirt it is plain.
TEST_F(HudScreenTest, ACleanSpotLightsTheReticleAndSqueaks) {
  Load(1);
  StartLevel(0);
  MenuInGame* hud = MenuInGame::Instance();
  int squeaks = 0;
  const auto id = AudioController::oneShotPlayed.Subscribe([&](const jw::AudioClipRef& c) {
    if (c == GameSounds::Squeak()) ++squeaks;
  });
  const jw::Color plain = hud->footprintImage->GetColor();
  CleaningEvents::Current().sprayOnCleanSpot.Invoke(true);
  EXPECT_NE(hud->footprintImage->GetColor(), plain);
  EXPECT_EQ(squeaks, 1);
  CleaningEvents::Current().sprayOnCleanSpot.Invoke(false);
  EXPECT_EQ(hud->footprintImage->GetColor(), plain);
  EXPECT_EQ(squeaks, 1);
  AudioController::oneShotPlayed.Unsubscribe(id);
}

TEST_F(HudScreenTest, CleaningPublishesWhatTheHudShows) {
  Load(1);
  StartLevel(0);
  std::vector<float> totals;
  const auto id = CleaningEvents::Current().totalProgress.Subscribe([&](float v) { totals.push_back(v); });
  ASSERT_TRUE(driver.Click("WaterButton"));
  ASSERT_TRUE(MainGameDriver::AimAt(MainGameDriver::Level()->levelItemParts[0].Get()));
  driver.Step(4);
  CleaningEvents::Current().totalProgress.Unsubscribe(id);
  ASSERT_FALSE(totals.empty());
  MenuInGame* hud = MenuInGame::Instance();
  EXPECT_EQ(hud->selectedPartText->GetText(), "Panel");
  EXPECT_FLOAT_EQ(hud->totalProgressFillImage->FillAmount(), totals.back());
}

}  // namespace
