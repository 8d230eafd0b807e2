/*
 * Checks that panel names map to radii: 24 by default, the number after a colon, over 1000 for
 * "pill", negative for "star".
 */
#include "engine/gl/UiRenderer.h"

#include <gtest/gtest.h>

namespace jw {
namespace {

TEST(UiRendererTest, PanelNamesGiveRadii) {
  EXPECT_EQ(UiRenderer::PanelRadius("rounded"), 24.0f);
  EXPECT_EQ(UiRenderer::PanelRadius("Panel"), 24.0f);
  EXPECT_EQ(UiRenderer::PanelRadius("rounded:10"), 10.0f);
  EXPECT_GT(UiRenderer::PanelRadius("pill"), 1000.0f);
  EXPECT_LT(UiRenderer::PanelRadius("star"), 0.0f);
}

}  // namespace
}  // namespace jw
