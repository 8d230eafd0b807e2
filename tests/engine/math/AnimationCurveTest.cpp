/*
 * Checks that curves pass through their keys, hold the end values outside them and ease between
 * flat tangents.
 */
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

namespace jw {
namespace {

TEST(AnimationCurveTest, LinearCurveInterpolatesAndHoldsItsEnds) {
  const AnimationCurve c = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.5f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.75f);
  EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 0.5f);
  EXPECT_FLOAT_EQ(c.Evaluate(-3.0f), 1.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(7.0f), 0.5f);
}

TEST(AnimationCurveTest, FlatTangentsEaseInAndOut) {
  const AnimationCurve c = AnimationCurve::EaseInOut(0.0f, 0.0f, 2.0f, 1.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 0.5f);
  // Time 0.2 is a tenth of the way, where a straight line would give 0.1.
  EXPECT_LT(c.Evaluate(0.2f), 0.1f * 1.0f);  // slower than linear at the start
  EXPECT_GT(c.Evaluate(1.8f), 0.9f);
}

TEST(AnimationCurveTest, KeysStaySortedAndEmptyIsZero) {
  AnimationCurve c;
  EXPECT_EQ(c.Evaluate(0.3f), 0.0f);
  EXPECT_EQ(c.AddKey(1.0f, 2.0f), 0);
  // The returned index is the sorted place: time 0 goes before time 1, and 0.5 then lands between
  // them at 1.
  EXPECT_EQ(c.AddKey(0.0f, 4.0f), 0);
  EXPECT_EQ(c.AddKey(0.5f, 3.0f), 1);
  EXPECT_EQ(c.Length(), 3);
  EXPECT_FLOAT_EQ(c.Keys()[2].time, 1.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 3.0f);
  EXPECT_FLOAT_EQ(AnimationCurve::Constant(0.0f, 1.0f, 0.7f).Evaluate(0.4f), 0.7f);
}

}  // namespace
}  // namespace jw
