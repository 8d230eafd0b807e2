/*
 * Checks the easing curves as plain functions from progress to eased value: their shared end
 * points, a few values worked out by hand, the overshoot of the Back curves, and the clamping of
 * progress outside 0 to 1.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace jw {
namespace {

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Walks the enum by number, so a curve is covered if its value lies between Linear and
  // InOutBounce. The streamed number tells which curve failed.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    const Ease ease = static_cast<Ease>(e);
    EXPECT_FLOAT_EQ(Evaluate(ease, 0.0f), 0.0f) << e;
    EXPECT_FLOAT_EQ(Evaluate(ease, 1.0f), 1.0f) << e;
    EXPECT_TRUE(std::isfinite(Evaluate(ease, 0.37f))) << e;
  }
}

TEST(EaseTest, KnownValues) {
  EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.25f), 0.25f);
  EXPECT_NEAR(Evaluate(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
  EXPECT_NEAR(Evaluate(Ease::InOutSine, 0.25f), 0.5f * (1.0f - std::cos(3.14159265f * 0.25f)), 1e-6f);
  // OutQuad mirrors InQuad: 1 - (1 - 0.5)^2 = 0.75 against 0.5^2 = 0.25.
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_NEAR(Evaluate(Ease::OutBounce, 0.5f), 0.765625f, 1e-5f);
}

TEST(EaseTest, BackInDipsBelowZeroByTheOvershoot) {
  // InBack's minimum with s = 1.70158 is about -0.1 (10 %), at t = 2s / (3(s + 1)).
  const float s = 1.70158f;
  // 3.40316 / 8.10474 puts the lowest point at about t = 0.42.
  const float tMin = 2.0f * s / (3.0f * (s + 1.0f));
  EXPECT_NEAR(Evaluate(Ease::InBack, tMin), -0.1f, 2e-3f);
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
  // No overshoot at all is a cubic.
  EXPECT_NEAR(Evaluate(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);
}

TEST(EaseTest, OutOfRangeProgressIsClamped) {
  // Back curves leave the 0 to 1 range on their own, so clamping the result would spoil them. It
  // is progress that is clamped: -3 acts as 0 and 7 as 1.
  EXPECT_EQ(Evaluate(Ease::OutBack, -3.0f), 0.0f);
  EXPECT_EQ(Evaluate(Ease::InBack, 7.0f), 1.0f);
}

}  // namespace
}  // namespace jw
