#include "game/ui/look/WaterJetLook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace look {
namespace {

using jw::Vector3;

TEST(WaterJetLookTest, TheShapeRunsFromTheNozzleToTheHitOrToItsReach) {
  const Vector3 nozzle{0.0f, 1.0f, 0.0f};
  JetShape s = ComputeJetShape(nozzle, Vector3::Forward(), Vector3::Right(), Vector3::Up(), true, {0.0f, 1.0f, 2.5f}, 12, 12, 1.0f, 10.0f);
  EXPECT_TRUE(s.hit);
  EXPECT_EQ(s.nozzle, nozzle);
  EXPECT_EQ(s.end, (Vector3{0.0f, 1.0f, 2.5f}));
  s = ComputeJetShape(nozzle, Vector3::Forward(), Vector3::Right(), Vector3::Up(), false, {0.0f, 1.0f, 2.5f}, 12, 12, 1.0f, 10.0f);
  EXPECT_FALSE(s.hit);
  EXPECT_EQ(s.end, (Vector3{0.0f, 1.0f, 10.0f}));
}

// The footprint's metres follow the gun's pixels and the level's multiplier; an oblong one is a
// fan along its long side (the spray's right for a wide gun, its up for a tall one); the
// stream widens to fit the footprint and a broken multiplier counts as 1.
TEST(WaterJetLookTest, TheFootprintSizesTheJetAndAnOblongOneMakesAFanAlongItsLongSide) {
  const Vector3 right = Vector3{1.0f, 0.0f, 0.2f}.Normalized();
  const Vector3 up = Vector3::Up();
  const struct Case {
    int w, h;
    float multipler;
    bool fan;
    Vector3 axis;
    float metresW;
  } cases[] = {
      {12, 12, 1.0f, false, right, 12 * kFootprintMetresPerPixel},
      {16, 16, 2.0f, false, right, 32 * kFootprintMetresPerPixel},
      {24, 14, 1.0f, true, right, 24 * kFootprintMetresPerPixel},
      {14, 24, 1.0f, true, up, 14 * kFootprintMetresPerPixel},
      {12, 11, 1.0f, false, right, 12 * kFootprintMetresPerPixel},  // nearly square: one stream
      {12, 12, std::nanf(""), false, right, 12 * kFootprintMetresPerPixel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const JetShape s = ComputeJetShape({}, Vector3::Forward(), right, up, true, {0, 0, 2}, c.w, c.h, c.multipler, 10.0f);
    EXPECT_NEAR(s.footprintWidth, c.metresW, 1e-6f);
    EXPECT_NEAR(s.footprintWidth / s.footprintHeight, static_cast<float>(c.w) / static_cast<float>(c.h), 1e-4f);
    EXPECT_EQ(s.fan, c.fan);
    EXPECT_NEAR(Vector3::Dot(s.fanAxis, c.axis), 1.0f, 1e-5f);
    const float longSide = std::max(s.footprintWidth, s.footprintHeight);
    EXPECT_NEAR(s.fanEndWidth, c.fan ? longSide : 0.0f, 1e-6f);
    EXPECT_GT(s.mistEndWidth, longSide);
    EXPECT_LT(s.coreEndWidth, std::min(s.footprintWidth, s.footprintHeight));
  }
  const JetShape small = ComputeJetShape({}, Vector3::Forward(), right, up, true, {0, 0, 2}, 12, 12, 1.0f, 10.0f);
  const JetShape big = ComputeJetShape({}, Vector3::Forward(), right, up, true, {0, 0, 2}, 32, 32, 1.0f, 10.0f);
  EXPECT_GT(big.coreEndWidth, small.coreEndWidth);
  EXPECT_GT(big.mistEndWidth, small.mistEndWidth);
}

}  // namespace
}  // namespace look
