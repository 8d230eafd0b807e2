#include "engine/render/RenderScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/DeviceQuality.h"

namespace {

using jw::RenderScaleController;

// Feeds `frames` intervals from `interval(scale)` (the frame the current scale costs); answers
// the lowest scale seen.
float Feed(RenderScaleController& c, int frames, const std::function<double(float)>& interval) {
  float lowest = c.Scale();
  for (int i = 0; i < frames; ++i) lowest = std::min(lowest, c.Update(interval(c.Scale())));
  return lowest;
}

// A display at 60 Hz: a frame shows at the first refresh after its work is done.
double AtVsync(double work) { return std::ceil(work / (1.0 / 60.0) - 1e-9) * (1.0 / 60.0); }

TEST(RenderScaleControllerTest, StepsDownUnderLoadToTheFloorAndNoFurther) {
  RenderScaleController c;
  c.SetTargetFrameRate(60);
  EXPECT_FLOAT_EQ(c.Scale(), 1.0f);
  // A phone at a third of the frame rate whatever the scale: all the way down, never below.
  const float lowest = Feed(c, 600, [](float) { return 0.050; });
  EXPECT_FLOAT_EQ(lowest, 0.5f);
  EXPECT_FLOAT_EQ(c.Scale(), 0.5f);
}

TEST(RenderScaleControllerTest, ComesBackUpWithHeadroom) {
  RenderScaleController c;
  c.SetTargetFrameRate(60);
  Feed(c, 600, [](float) { return 0.050; });
  ASSERT_FLOAT_EQ(c.Scale(), 0.5f);
  // Frames well inside the budget: straight back up to full resolution.
  Feed(c, 24 * 6, [](float) { return 0.008; });
  EXPECT_FLOAT_EQ(c.Scale(), 1.0f);
}

TEST(RenderScaleControllerTest, SingleSlowFramesAndStallsMoveNothing) {
  RenderScaleController c;
  c.SetTargetFrameRate(60);
  // One slow frame in four (a level building its parts) and page stalls: the median is on time.
  for (int i = 0; i < 400; ++i) {
    const double interval = i % 4 == 0 ? 0.060 : (i % 50 == 0 ? 2.0 : 1.0 / 60.0);
    c.Update(interval);
  }
  EXPECT_FLOAT_EQ(c.Scale(), 1.0f);
  EXPECT_EQ(c.Changes(), 0);
}

TEST(RenderScaleControllerTest, FramesInsideTheBandHoldTheScale) {
  RenderScaleController c;
  c.SetTargetFrameRate(30);
  Feed(c, 600, [](float) { return 0.080; });
  const float reached = c.Scale();
  const int changes = c.Changes();
  // Within 20 % over and under 30 frames a second: neither late nor early, so no step down
  // and none up before the probe's wait (3 s; these are 1.6 s).
  Feed(c, 24, [](float) { return 1.0 / 30.0 * 1.1; });
  Feed(c, 24, [](float) { return 1.0 / 30.0 * 0.9; });
  EXPECT_FLOAT_EQ(c.Scale(), reached);
  EXPECT_EQ(c.Changes(), changes);
}

// A GPU whose frame costs its pixels: 1.4x the budget at full resolution, so 0.8 (0.64 of the
// pixels) holds 60 and 0.9 does not. At the display's rate the controller only learns about
// headroom by trying; it settles on 0.8 and tries 0.9 less and less often.
TEST(RenderScaleControllerTest, SettlesOnTheLargestScaleThatHoldsAndTriesLessOften) {
  RenderScaleController c;
  c.SetTargetFrameRate(60);
  const auto gpu = [](float scale) { return AtVsync(1.4 / 60.0 * scale * scale); };
  Feed(c, 60 * 10, gpu);
  EXPECT_FLOAT_EQ(c.Scale(), 0.8f);
  const int changes = c.Changes();
  // Two minutes: the failed tries back off (3, 6, 12, 24, 48 s...), so a handful of changes.
  const float lowest = Feed(c, 60 * 120, gpu);
  EXPECT_GE(lowest, 0.8f - 1e-4f);
  EXPECT_LE(c.Changes() - changes, 12);
  EXPECT_GE(c.Changes() - changes, 2) << "it never tried a step up";
  EXPECT_NEAR(c.Scale(), 0.8f, 0.1001f);
}

TEST(RenderScaleControllerTest, ATryThatHoldsIsKept) {
  RenderScaleController c;
  c.SetTargetFrameRate(60);
  Feed(c, 600, [](float) { return 0.050; });  // down to the floor
  // Now the load is gone but the display holds every frame at 60: only tries bring it back.
  Feed(c, 60 * 40, [](float) { return 1.0 / 60.0; });
  EXPECT_FLOAT_EQ(c.Scale(), 1.0f);
}

TEST(RenderScaleControllerTest, OffStaysAtFullScaleAndANewTargetStartsOver) {
  RenderScaleController off;
  Feed(off, 600, [](float) { return 0.100; });
  EXPECT_FLOAT_EQ(off.Scale(), 1.0f);
  EXPECT_FALSE(off.Enabled());

  RenderScaleController c;
  c.SetTargetFrameRate(60);
  Feed(c, 600, [](float) { return 0.025; });  // 40 frames a second: late for 60
  EXPECT_LT(c.Scale(), 1.0f);
  c.SetTargetFrameRate(30);  // ... and on time for 30
  EXPECT_FLOAT_EQ(c.Scale(), 1.0f);
  Feed(c, 600, [](float) { return 0.025; });
  EXPECT_FLOAT_EQ(c.Scale(), 1.0f);
}

TEST(SceneTargetSizeTest, ScalesAndKeepsToThePixelBudget) {
  const struct {
    const char* what;
    int width, height;
    float quality, dynamic;
    long long limit;
    int wantWidth, wantHeight;
  } cases[] = {
      {"full size, no limit", 1280, 720, 1.0f, 1.0f, 0, 1280, 720},
      {"quality and dynamic scales multiply", 1000, 500, 0.75f, 0.8f, 0, 600, 300},
      {"under the limit", 1280, 720, 1.0f, 1.0f, 1500000, 1280, 720},
      {"a phone at DPR 3 is held to the budget", 1170, 2532, 1.0f, 1.0f, 1500000, 832, 1801},
      {"never zero", 3, 3, 0.01f, 0.5f, 0, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const jw::TargetSize s = jw::SceneTargetSize(c.width, c.height, c.quality, c.dynamic, c.limit);
    EXPECT_EQ(s.width, c.wantWidth);
    EXPECT_EQ(s.height, c.wantHeight);
    if (c.limit > 0) EXPECT_LE(static_cast<long long>(s.width) * s.height, c.limit);
  }
}

TEST(DeviceQualityTest, PicksAFirstLevelForTheDevice) {
  const struct {
    const char* what;
    jw::DeviceFacts device;
    int level;
  } cases[] = {
      {"headless chromium's software renderer", {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", 3.0f, 390, 844, true}, 0},
      {"mesa's software renderer", {"llvmpipe (LLVM 15.0.6, 256 bits)", 1.0f, 1920, 1080, false}, 0},
      {"an older phone GPU", {"Mali-T860", 2.0f, 360, 740, true}, 0},
      {"an older Adreno", {"Adreno (TM) 506", 2.0f, 360, 740, true}, 0},
      {"a current phone", {"Adreno (TM) 730", 3.0f, 390, 844, true}, 1},
      {"an iPhone (the browser names no GPU)", {"Apple GPU", 3.0f, 390, 844, true}, 1},
      {"a phone that keeps its GPU to itself", {"", 3.0f, 390, 844, true}, 1},
      {"a phone-sized screen without touch", {"", 3.0f, 390, 844, false}, 1},
      {"an older laptop", {"ANGLE (Intel, Intel(R) HD Graphics 620 Direct3D11 vs_5_0 ps_5_0, D3D11)", 1.0f, 1920, 1080, false}, 1},
      {"a desktop GPU", {"ANGLE (NVIDIA, NVIDIA GeForce RTX 3060 Direct3D11 vs_5_0 ps_5_0, D3D11)", 1.0f, 2560, 1440, false}, 2},
      {"a desktop that names nothing", {"", 1.0f, 1920, 1080, false}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(jw::SuggestQualityLevel(c.device), c.level);
  }
}

}  // namespace
