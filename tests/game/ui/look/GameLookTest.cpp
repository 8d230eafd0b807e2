#include "game/ui/look/GameLook.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/ShaderRegistry.h"
#include "engine/ui/IconAtlas.h"
#include "game/ui/look/DirtShading.h"

namespace {

TEST(GameLookTest, InstallingHandsTheShadingAndTheIconsToTheEngine) {
  look::InstallGameLook();
  const auto& surfaces = jw::ShaderRegistry::LitSurfaces();
  ASSERT_EQ(surfaces.count(look::kDirtShader), 1u);
  EXPECT_EQ(surfaces.at(look::kDirtShader).surface, look::DirtShading().surface);
  EXPECT_TRUE(jw::IconAtlas::Shared().Find("coin").has_value());
}

// The icon atlas is drawn on workers while the window opens; a player may quit before it is
// done. The process then exits cleanly: the drawing is waited for and reads nothing that the
// exit already freed.
TEST(GameLookTest, QuittingWhileTheIconsAreDrawnExitsCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int round = 0; round < 4; ++round) {
    EXPECT_EXIT(
        {
          look::InstallGameLook();
          jw::IconAtlas::Prepare();
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
