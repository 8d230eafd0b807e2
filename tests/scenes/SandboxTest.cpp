// The sandbox headless: the scripted spray cleans the part under the crosshair.
#include "scenes/Sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/levels/LevelController.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/cleaning/LevelItemPart.h"
#include "tests/engine/ui/UiTestHelpers.h"
#include "game/flow/player/PlayerMovement.h"
#include "tests/support/EngineFixture.h"

namespace {

class SandboxTest : public jw::test::EngineFixture {
 protected:
  void Load(const SandboxOptions& options) {
    // The touch test below gives its finger positions in pixels of this 1280 x 720 screen, so
    // changing the size moves the stick away from them.
    engine.Service<jw::Input>().SetScreenSize(1280, 720);
    RegisterSandboxScene(engine.Scenes(), options);
    engine.Scenes().LoadSceneNow(kSandboxSceneIndex);
  }
};

TEST_F(SandboxTest, ScriptedSprayCleansThePartUnderTheCrosshair) {
  SandboxOptions options;
  // The spray covers about frames 3 to 42. The test looks after frame 2 (before it), frame 12
  // (during it) and frame 52 (after it), which leaves room for a frame of delay at either end.
  options.sprayStartFrame = 3;
  options.sprayFrames = 40;
  Load(options);
  StepFrames(2);
  EXPECT_FALSE(GetSandboxStatus().waterOn);
  EXPECT_FLOAT_EQ(GetSandboxStatus().progress, 0.0f);
  StepFrames(10);
  EXPECT_TRUE(GetSandboxStatus().waterOn);
  StepFrames(40);
  const SandboxStatus status = GetSandboxStatus();
  EXPECT_TRUE(status.built);
  EXPECT_FALSE(status.waterOn);
  EXPECT_EQ(status.shownProgressText.back(), '%');
  EXPECT_GT(status.progress, 0.0f);
  // Forty frames at one aim clean something but nowhere near the whole level, so a value of one
  // half or more would mean that progress is counted wrongly.
  EXPECT_LT(status.progress, 0.5f);
  EXPECT_FALSE(status.selectedPart.empty());
}

TEST_F(SandboxTest, KeysDriveTheSandboxLikeItsButtons) {
  SandboxOptions options;
  Load(options);
  StepFrames(2);
  auto& input = engine.Service<jw::Input>();
  // One press takes two frames, down and then up, so that the next press of the same key counts as
  // new. BeginFrame comes before SetKey because it ends the "just pressed" state; called between
  // SetKey and StepFrame it would swallow the press.
  const auto press = [&](jw::Key k) {
    input.BeginFrame();
    input.SetKey(k, true);
    StepFrame();
    input.BeginFrame();
    input.SetKey(k, false);
    StepFrame();
  };
  press(jw::Key::Space);
  EXPECT_TRUE(GetSandboxStatus().waterOn);
  press(jw::Key::R);
  EXPECT_TRUE(GetSandboxStatus().hoseVertical);
  press(jw::Key::C);
  EXPECT_TRUE(GetSandboxStatus().crouched);
  input.BeginFrame();
  // The pad switches off the water that Space switched on, which shows that both act on one shared
  // state.
  input.SetGamepadButton(jw::GamepadButton::South, true);
  StepFrame();
  EXPECT_FALSE(GetSandboxStatus().waterOn);
}

TEST_F(SandboxTest, KeysAndPadWalkAndLookThroughTheStickHandlers) {
  Load({});
  StepFrames(2);
  auto& input = engine.Service<jw::Input>();
  const SandboxStatus start = GetSandboxStatus();
  input.BeginFrame();
  input.SetKey(jw::Key::W, true);
  StepFrames(30);
  const SandboxStatus walked = GetSandboxStatus();
  EXPECT_GT(walked.playerZ, start.playerZ + 0.3f);  // the level faces +Z
  input.SetKey(jw::Key::W, false);
  StepFrames(5);
  // The reference position is taken five frames after the release, so the check is about standing
  // still and not about the frame in which the key goes up.
  const SandboxStatus stopped = GetSandboxStatus();
  StepFrames(10);
  EXPECT_NEAR(GetSandboxStatus().playerZ, stopped.playerZ, 1e-4f);  // letting go stops the walk
  input.SetGamepadSticks({0, 0}, {1, 0});
  StepFrames(10);
  input.SetGamepadSticks({0, 0}, {0, 0});
  // The upper bound of 180 also rejects a small left turn that is reported as an angle just under
  // 360.
  const float yaw = GetSandboxStatus().playerYaw;
  EXPECT_GT(yaw, 1.0f);
  EXPECT_LT(yaw, 180.0f);  // turned right
}

// The sandbox's garage and yard stop the player's body as the main scene's do: walking
// forwards ends at the object, backwards at the wall or the yard's fence, without ever
// overlapping anything.
TEST_F(SandboxTest, WalksEndAgainstTheObjectAndTheRoomIndoorsAndOut) {
  for (const bool yard : {false, true}) {
    SandboxOptions options;
    options.forceOutdoor = yard;
    Load(options);
    StepFrames(2);
    PlayerMovement* player = PlayerMovement::Instance();
    ASSERT_NE(player, nullptr);
    auto& input = engine.Service<jw::Input>();
    for (const jw::Key key : {jw::Key::W, jw::Key::S}) {
      input.SetKey(key, true);
      float at300 = 0.0f;
      for (int frame = 1; frame <= 600; ++frame) {
        StepFrame();
        ASSERT_TRUE(player->BodyIsClear()) << (yard ? "yard" : "garage") << " frame " << frame;
        if (frame == 300) at300 = GetSandboxStatus().playerZ;
      }
      input.SetKey(key, false);
      StepFrame();
      EXPECT_NEAR(GetSandboxStatus().playerZ, at300, 1e-3f) << (yard ? "yard" : "garage");
      // Level 0's car stands round the middle; the garage's wall is at z = -6, the yard's fence at -15.
      if (key == jw::Key::W) {
        EXPECT_LT(at300, -1.5f);
      } else {
        EXPECT_NEAR(at300, yard ? -15.0f + 0.04f + 0.3f : -6.0f + 0.1f + 0.3f, 1e-3f);
      }
    }
  }
}

TEST_F(SandboxTest, TwoFingersWalkOnTheStickAndLookOnThePad) {
  Load({});
  StepFrames(2);
  auto& input = engine.Service<jw::Input>();
  const SandboxStatus start = GetSandboxStatus();
  // 1280 x 720 screen: the stick's centre sits at 230 canvas units = 153 pixels from the corner.
  input.BeginFrame();
  input.PushPointer({1, jw::PointerPhase::Press, {153, 153}});
  input.PushPointer({2, jw::PointerPhase::Press, {900, 400}});
  StepFrame();
  // Finger 1 rises 4 pixels a frame and stops after ten frames at y = 193, holding the stick
  // there; finger 2 slides 3 pixels a frame to x = 960. The releases below use these same end
  // points, so letting go adds no movement.
  for (int i = 1; i <= 20; ++i) {
    input.BeginFrame();
    input.PushPointer({1, jw::PointerPhase::Drag, {153, 153.0f + 4.0f * static_cast<float>(std::min(i, 10))}});
    input.PushPointer({2, jw::PointerPhase::Drag, {900.0f + 3.0f * static_cast<float>(i), 400}});
    StepFrame();
  }
  input.BeginFrame();
  input.PushPointer({1, jw::PointerPhase::Release, {153, 193}});
  input.PushPointer({2, jw::PointerPhase::Release, {960, 400}});
  StepFrame();
  const SandboxStatus moved = GetSandboxStatus();
  EXPECT_GT(moved.playerYaw, 0.5f);
  EXPECT_LT(moved.playerYaw, 180.0f);
  // The look finger turns the player during the walk, so the path need not follow Z. The squared
  // ground distance is compared instead: 0.01 means more than 0.1 units in any direction.
  const float dx = moved.playerX - start.playerX, dz = moved.playerZ - start.playerZ;
  EXPECT_GT(dx * dx + dz * dz, 0.01f);
}

// The sandbox's HUD is the main scene's: its buttons act on a tap as the keys do, and the eye
// runs the sandbox's own reveal (the main scene's goes through a level controller, which the
// sandbox has none of).
TEST_F(SandboxTest, TappedHudButtonsSprayCrouchAndReveal) {
  Load({});
  StepFrames(2);
  jw::test::PointerFeed feed(engine);
  const auto tap = [&](const char* name) {
    for (jw::Button* b : engine.FindObjectsOfType<jw::Button>()) {
      if (b->GetSceneObject()->Name() != name || !b->GetSceneObject()->ActiveInHierarchy()) continue;
      const jw::Rect r = jw::RectOf(b->GetSceneObject())->WorldRect();
      const jw::Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
      feed.Press(1, centre).Frame();
      feed.Release(1, centre).Frame();
      return true;
    }
    return false;
  };
  ASSERT_TRUE(tap("WaterButton"));
  EXPECT_TRUE(GetSandboxStatus().waterOn);
  ASSERT_TRUE(tap("CrouchButton"));
  EXPECT_TRUE(GetSandboxStatus().crouched);
  ASSERT_TRUE(tap("RevealButton"));
  StepFrames(30);
  const LevelItem* item = engine.FindObjectOfType<LevelItem>();
  ASSERT_NE(item, nullptr);
  EXPECT_GT(item->levelItemParts[0]->InstantiatedMaterial()->GetFloat("_VisualIndicator"), 0.1f);
  EXPECT_EQ(engine.FindObjectOfType<LevelController>(), nullptr);
}

TEST_F(SandboxTest, BackTwiceQuitsBackOnceDoesNot) {
  Load({});
  StepFrames(2);
  // The quit request is static and outlives this test's engine, so it is cleared at the start and
  // again at the end, where it would otherwise leak into later tests.
  jw::Application::ClearQuitRequest();
  auto& input = engine.Service<jw::Input>();
  const auto press = [&] {
    input.BeginFrame();
    input.SetKey(jw::Key::Escape, true);
    StepFrame();
    input.BeginFrame();
    input.SetKey(jw::Key::Escape, false);
    StepFrame();
  };
  press();
  EXPECT_FALSE(jw::Application::IsQuitRequested());
  // 180 frames at 1/60 second are three seconds.
  StepFrames(180);  // more than two seconds later the first press is forgotten
  press();
  EXPECT_FALSE(jw::Application::IsQuitRequested());
  // Only two frames after the start of the previous press, so this one counts as the second.
  press();
  EXPECT_TRUE(jw::Application::IsQuitRequested());
  jw::Application::ClearQuitRequest();
}

}  // namespace
