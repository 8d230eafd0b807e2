// The player's body in the real main scene, every shipped level: a walk key held from the
// level's start, through the desktop controls as a player holds it, ends where the object or
// the room stops the body: W and S the same after 300 frames as after 600, A and D (which may
// slide a long way along a fence first) after 600 as after 1200. Meanwhile the body never
// overlaps anything and never climbs onto the object.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/ShippedContent.h"
#include "engine/core/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "tests/scenes/MainGameDriver.h"

using namespace jetwash;

namespace {

using maintest::MainGameDriver;

struct Walk {
  int level;
  jw::Key key;
  const char* name;
  int frames;  // compared with half as many
};

class PlayerBodySceneTest : public maintest::MainSceneFixture, public ::testing::WithParamInterface<Walk> {
 protected:
  // The shipped levels as authored, played from the main scene with keys.
  void LoadWithKeys() {
    const auto content = jw::test::SharedShippedContent();
    ASSERT_TRUE(content);
    levels = std::make_shared<LevelContainer>(LevelObjectFactory::WithTemplates(content->Levels()));
    ReturningPlayer();
    engine.Service<jw::Input>().SetScreenSize(1280, 720);
    RuntimeUtility::Install(engine);
    MainSceneOptions options;
    options.overlays = false;
    options.desktopControls = true;
    options.levels = levels;
    RegisterMainScene(engine.Scenes(), options);
    engine.Scenes().LoadSceneNow(static_cast<int>(SceneIds::Ids::MainGame));
    driver.Step(70);  // past the level list's start-up
  }
  static jw::Vector3 Eye() { return jw::Camera::Main()->GetTransform().Position(); }

  std::shared_ptr<const LevelContainer> levels;
};

TEST_P(PlayerBodySceneTest, AHeldWalkKeyEndsWhereTheBodyIsStopped) {
  const Walk walk = GetParam();
  LoadWithKeys();
  ASSERT_LT(static_cast<size_t>(walk.level), levels->levelList.size());
  StartLevel(walk.level);
  ASSERT_EQ(MainGameDriver::Top(), MainGameDriver::Menus()->inGameMenu.Get());
  ASSERT_EQ(TempData::currentGameState, GameState::Playing);
  PlayerMovement* player = PlayerMovement::Instance();
  ASSERT_TRUE(player->BodyIsClear()) << "the level starts the body inside something";
  const jw::Vector3 start = Eye();
  const float eyeHeight = PlayerMovement::EyeHeight(false);

  jw::Input& input = engine.Service<jw::Input>();
  input.SetKey(walk.key, true);
  jw::Vector3 half;
  for (int frame = 1; frame <= walk.frames; ++frame) {
    driver.Step();
    ASSERT_TRUE(player->BodyIsClear()) << "frame " << frame;
    // The floor (or the yard's driveway, 2 cm), never the object's top.
    ASSERT_NEAR(Eye().y, eyeHeight, 0.03f) << "frame " << frame;
    if (frame == walk.frames / 2) half = Eye();
  }
  input.SetKey(walk.key, false);
  const jw::Vector3 end = Eye();
  EXPECT_GT((half - start).Magnitude(), 0.5f) << "the body did not walk";
  EXPECT_NEAR((end - half).Magnitude(), 0.0f, 1e-3f) << "after " << walk.frames / 2 << " frames " << half.x << ", " << half.z
                                                    << "; after " << walk.frames << " " << end.x << ", " << end.z;
  // Stopped by something, touching it.
  const jw::Transform* body = player->Body();
  const jw::Vector3 p = body->Position();
  const float bottom = p.y - PlayerMovement::kBodyHeightAboveGround + PlayerMovement::kFootClearance + PlayerMovement::kBodyRadius;
  EXPECT_TRUE(jw::Physics::CheckCapsule({p.x, bottom, p.z}, end, PlayerMovement::kBodyRadius + 0.01f));
}

std::vector<Walk> Walks() {
  std::vector<Walk> walks;
  const struct {
    jw::Key key;
    const char* name;
    int frames;
  } keys[] = {{jw::Key::W, "Forwards", 600}, {jw::Key::S, "Backwards", 600}, {jw::Key::A, "Left", 1200}, {jw::Key::D, "Right", 1200}};
  // The garage and the yard, and two jobs on the driveway.
  for (int level : {0, 1, 2, 3, 4, 5, 6, 7, 12, 13}) {
    for (const auto& k : keys) walks.push_back({level, k.key, k.name, k.frames});
  }
  return walks;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, PlayerBodySceneTest, ::testing::ValuesIn(Walks()), [](const auto& info) {
  return "Level" + std::to_string(info.param.level) + info.param.name;
});

}  // namespace
