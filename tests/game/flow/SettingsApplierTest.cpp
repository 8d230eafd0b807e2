/*
 * Checks the path of a player setting from the saved store through PlayerSettings to the parts of
 * the engine that use it. A SettingsApplier in the scene applies the saved values when it starts
 * and again when they change, and full screen also travels the other way, from the platform back
 * into the setting. Tests that care about saved values write them, reopen the store and only then
 * read, so that a value merely held in memory cannot pass. The last test leaves the applier out
 * and reads the look settings through PlayerMovement.
 */
#include "game/flow/SettingsApplier.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderWorld.h"
#include "game/model/cleaning/DirtMaterial.h"
#include "game/model/save/PlayerSettings.h"
#include "game/flow/player/PlayerMovement.h"
#include "tests/game/model/save/PersistenceFixture.h"

using namespace jetwash;

namespace {

using namespace jw;

// Records the full screen requests that reach the platform handler, so a test can tell a request
// from a change the platform only reported.
class SettingsApplierTest : public test::PersistenceFixture {
 protected:
  void SetUp() override {
    PersistenceFixture::SetUp();
    Application::SetFullScreenHandler([this](bool on) { fullScreenCalls.push_back(on); });
  }
  void TearDown() override {
    // The handler captures this fixture, so it goes before the fixture does. Clearing it first
    // also keeps the reset on the next line from being recorded as a request.
    Application::SetFullScreenHandler(nullptr);
    Application::SetFullScreen(false);
    PersistenceFixture::TearDown();
  }
  // Closes and reopens the store on the same folder, as a new run of the game would find it.
  // Without the reset of the save classes, the values read before would still be served from
  // memory.
  void Restart() {
    Store().Close();
    ASSERT_TRUE(Store().Open(folder.Path()));
    KTSaveUtility::ResetKTSaveClasses();  // the saved values read the reopened store
  }
  Engine engine;
  std::vector<bool> fullScreenCalls;
};

TEST_F(SettingsApplierTest, SavedSettingsAreAppliedWhenTheSceneStartsAndOnEveryChange) {
  PlayerSettings::SetFieldOfView(80.0f);
  PlayerSettings::SetMasterVolume(0.5f);
  PlayerSettings::SetRevealHighlightStyle(HighlightStyle::Tint);
  PlayerSettings::SetFullScreen(true);
  PlayerSettings::SetTargetFrameRate(30);
  // The applier does not exist yet, so what it applies below can only have come from the saved
  // store.
  Restart();

  Camera* camera = CreateObject("Main Camera")->AddComponent<Camera>();
  CreateObject("Settings")->AddComponent<SettingsApplier>();
  engine.RunFrame(1.0 / 60.0);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 80.0f);
  EXPECT_FLOAT_EQ(engine.Service<AudioMixer>().MasterVolume(), 0.5f);
  // The fallback of -1 tells a global that was never set from the 0 written for Tint.
  EXPECT_EQ(engine.Service<RenderWorld>().GlobalFloat(dirtmaterial::kRevealStripes, -1.0f), 0.0f);
  EXPECT_TRUE(Application::FullScreen());
  EXPECT_EQ(fullScreenCalls.back(), true);
  EXPECT_EQ(engine.Service<RenderScaleController>().TargetFrameRate(), 30);

  // Every setting now moves away from its first value, so one that was applied only at the start
  // would fail below.
  PlayerSettings::SetFieldOfView(55.0f);
  PlayerSettings::SetTargetFrameRate(60);
  PlayerSettings::SetMasterVolume(1.0f);
  PlayerSettings::SetRevealHighlightStyle(HighlightStyle::Stripes);
  PlayerSettings::SetFullScreen(false);
  engine.RunFrame(1.0 / 60.0);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 55.0f);
  EXPECT_FLOAT_EQ(engine.Service<AudioMixer>().MasterVolume(), 1.0f);
  EXPECT_EQ(engine.Service<RenderWorld>().GlobalFloat(dirtmaterial::kRevealStripes, -1.0f), 1.0f);
  EXPECT_FALSE(Application::FullScreen());
  EXPECT_EQ(engine.Service<RenderScaleController>().TargetFrameRate(), 60);
}

// The setting is the 16:9 landscape view's vertical angle; a narrower screen sees at least as
// wide as that view (an upright phone would otherwise cut the car's sides off).
TEST_F(SettingsApplierTest, ANarrowScreenSeesAtLeastAsWideAsTheLandscapeView) {
  // Horizontal angle from the vertical one: half the angle's tangent times the aspect. For 60
  // degrees at 16:9, tan 30 x 1.778 = 1.026, which is 45.7 degrees to each side, about 91.5 in
  // all.
  const auto horizontal = [](float vertical, float aspect) {
    return 2.0f * std::atan(std::tan(vertical * 0.5f * 3.14159265f / 180.0f) * aspect) * 180.0f / 3.14159265f;
  };
  for (const float setting : {PlayerSettings::kMinFieldOfView, 60.0f, PlayerSettings::kMaxFieldOfView}) {
    const float landscape = horizontal(setting, 16.0f / 9.0f);
    struct Case {
      int width, height;
    } cases[] = {{1280, 720}, {2520, 1080}, {1024, 768}, {720, 1280}, {390, 844}, {1000, 1000}};
    for (const Case& c : cases) {
      const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
      // On a 720x1280 screen the same 91.5 degrees need a half-angle tangent of 1.026 / 0.5625 =
      // 1.825, so the vertical angle has to open from 60 to about 122.6 degrees. The bound of 179
      // below matters because the tangent runs away as the angle nears 180.
      const float vertical = SettingsApplier::VerticalFieldOfView(setting, aspect);
      SCOPED_TRACE(testing::Message() << setting << " at " << c.width << "x" << c.height);
      EXPECT_GE(vertical, setting);  // never narrower upright than the setting
      EXPECT_LT(vertical, 179.0f);
      EXPECT_GE(horizontal(vertical, aspect), landscape - 0.01f);
      if (aspect >= 16.0f / 9.0f) {
        EXPECT_FLOAT_EQ(vertical, setting);  // wide screens keep the setting
      }
    }
  }
  // The camera takes it from the screen it draws on, every frame.
  PlayerSettings::SetFieldOfView(60.0f);
  Camera* camera = CreateObject("Main Camera")->AddComponent<Camera>();
  CreateObject("Settings")->AddComponent<SettingsApplier>();
  engine.Service<Input>().SetScreenSize(720, 1280);
  engine.RunFrame(1.0 / 60.0);
  EXPECT_NEAR(horizontal(camera->FieldOfView(), camera->Aspect()), horizontal(60.0f, 16.0f / 9.0f), 0.05f);
  // Turning the screen back has to give exactly 60 again: the widened angle is worked out from the
  // setting and never written into it.
  engine.Service<Input>().SetScreenSize(1280, 720);
  engine.RunFrame(1.0 / 60.0);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 60.0f);
}

// Full screen the platform changed by itself (the browser's Escape, its full screen at a phone's
// first tap, a request it refused) becomes the saved setting, and is not asked for again.
TEST_F(SettingsApplierTest, FullScreenThePlatformReportsBecomesTheSettingWithoutBeingAskedAgain) {
  CreateObject("Settings")->AddComponent<SettingsApplier>();
  engine.RunFrame(1.0 / 60.0);
  // Drops the requests made while the scene started, so only those caused below are counted.
  fullScreenCalls.clear();
  Application::ReportFullScreen(true);
  EXPECT_TRUE(PlayerSettings::FullScreen());
  Application::ReportFullScreen(false);
  EXPECT_FALSE(PlayerSettings::FullScreen());
  EXPECT_TRUE(fullScreenCalls.empty());
  PlayerSettings::SetFullScreen(true);  // the switch asks
  // Changing the setting makes exactly one request. The refusal that follows must not add a
  // second, or setting and platform would keep answering each other.
  EXPECT_EQ(fullScreenCalls, std::vector<bool>{true});
  Application::ReportFullScreen(false);  // and is refused
  EXPECT_FALSE(PlayerSettings::FullScreen());
  EXPECT_FALSE(Application::FullScreen());
  EXPECT_EQ(fullScreenCalls.size(), 1u);
  Restart();
  EXPECT_FALSE(PlayerSettings::FullScreen()) << "the refused request was kept as the setting";
}

// Covers both ways a bad value can come in: through a setter, which clamps 500 at once, and
// straight from the store, where the value has to be corrected as it is read.
TEST_F(SettingsApplierTest, OutOfRangeValuesAreClampedWrittenOrStored) {
  PlayerSettings::SetFieldOfView(500.0f);
  EXPECT_FLOAT_EQ(PlayerSettings::FieldOfView(), PlayerSettings::kMaxFieldOfView);
  Store().SetFloat("LookSensitivity", -4.0f);  // a hand-edited file
  Store().SetFloat("MasterVolume", 7.0f);
  Store().SetString("HighlightStyle", "Sparkles");
  Store().SetInt("TargetFrameRate", 45);  // only 30 and 60 are choices
  Restart();
  EXPECT_FLOAT_EQ(PlayerSettings::LookSensitivity(), PlayerSettings::kMinLookSensitivity);
  EXPECT_FLOAT_EQ(PlayerSettings::MasterVolume(), 1.0f);
  // A name that matches no style falls back to Stripes; there is no nearest value to clamp to.
  EXPECT_EQ(PlayerSettings::RevealHighlightStyle(), HighlightStyle::Stripes);
  EXPECT_EQ(PlayerSettings::TargetFrameRate(), PlayerSettings::kDefaultTargetFrameRate);
}

TEST_F(SettingsApplierTest, LookSensitivityAndInvertChangeHowTheHeadTurns) {
  SceneObject* body = CreateObject("Body");
  SceneObject* head = CreateObject("Head", &body->GetTransform());
  auto* p = body->AddComponent<PlayerMovement>();
  p->playerTransform = body;
  p->playerHeadTransform = head;
  p->angleLimit = 90.0f;
  engine.RunFrame(0.1);
  // Zeroes both angles first so that every drag is measured from the same pose, then returns the
  // turn as x and the pitch as y. The wide angleLimit above keeps the doubled pitch from being cut
  // off, which would spoil the comparison.
  const auto turn = [&](Vector3 drag) {
    p->xRotation = p->yRotation = 0.0f;
    p->RotateCamera(drag);
    return Vector2{p->yRotation, p->xRotation};
  };
  const Vector2 normal = turn({1, 1, 0});
  PlayerSettings::SetLookSensitivity(2.0f);
  const Vector2 fast = turn({1, 1, 0});
  EXPECT_NEAR(fast.x, 2.0f * normal.x, 1e-4f);
  EXPECT_NEAR(fast.y, 2.0f * normal.y, 1e-4f);
  PlayerSettings::SetInvertLook(true);
  const Vector2 inverted = turn({1, 1, 0});
  EXPECT_NEAR(inverted.x, fast.x, 1e-4f);  // turning is not inverted
  EXPECT_NEAR(inverted.y, -fast.y, 1e-4f);
  // Guards the checks above: with a pitch of 0, the doubled and the inverted comparison would both
  // hold without showing anything.
  EXPECT_NE(normal.y, 0.0f);
}

}  // namespace
