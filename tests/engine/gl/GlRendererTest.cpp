#include "engine/gl/GlRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace jw {
namespace {

// The font loads on a worker while the window opens; a player may quit first (or the window
// may fail to open). The process then exits cleanly, the load waited for.
TEST(GlRendererTest, QuittingWhileTheFontLoadsExitsCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int round = 0; round < 3; ++round) {
    EXPECT_EXIT(
        {
          GlRenderer::PrepareFont();
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
}  // namespace jw
