/*
 * Checks the map that says which mesh triangle covers each pixel of a UV-space image, and the two
 * helpers beside it: growing a mask and finding barycentric weights. The map has one entry per
 * pixel, indexed x + y * width, holding a triangle index or -1 where nothing covers the pixel. A
 * hand-made triangle gives exact answers, while a built box is checked by bounds on its coverage.
 */
#include "engine/render/UvChartCoverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/render/MeshBuilder.h"

namespace jw {
namespace {

// One triangle over the lower-left half of the UV square, corners (0,0), (1,0), (0,1).
std::shared_ptr<Mesh> HalfSquare(bool clockwise) {
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
  mesh->SetUv({{0, 0}, {1, 0}, {0, 1}});
  // Swapping the last two indices reverses the winding, and with it the sign of the triangle's UV
  // area; the covered pixels must stay the same.
  mesh->SetTriangles(clockwise ? std::vector<uint32_t>{0, 2, 1} : std::vector<uint32_t>{0, 1, 2});
  return mesh;
}

TEST(UvChartCoverageTest, PixelCentresInsideATriangleGetItsIndexWhicheverTheWinding) {
  for (bool clockwise : {false, true}) {
    const std::vector<int32_t> map = UvChartCoverage::TriangleMap(*HalfSquare(clockwise), 8, 8);
    ASSERT_EQ(map.size(), 64u);
    // A centre lying exactly on the slanted edge counts as covered: pixel (3, 4) has u + v = 8 / 8
    // and gets 0, while (4, 4) has 9 / 8 and gets -1.
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        // Centre (x + 0.5, y + 0.5) / 8 is inside when x + y + 1 <= 8.
        EXPECT_EQ(map[static_cast<size_t>(x + y * 8)], x + y + 1 <= 8 ? 0 : -1) << x << "," << y << " cw " << clockwise;
      }
    }
  }
}

TEST(UvChartCoverageTest, BuiltMeshesUseTheirChartsAndLeaveTheGapsFree) {
  const auto box = MeshBuilder::Box({1.0f, 1.0f, 1.0f});
  const int n = 128;
  const std::vector<int32_t> map = UvChartCoverage::TriangleMap(*box, n, n);
  const auto covered = std::count_if(map.begin(), map.end(), [](int32_t t) { return t >= 0; });
  // Six unit faces packed into the square with gaps: well over a quarter, well under all of it.
  EXPECT_GT(covered, n * n / 4);
  EXPECT_LT(covered, n * n);
  EXPECT_LT(*std::max_element(map.begin(), map.end()), box->TriangleCount());
  // Every triangle with a UV area worth a few pixels owns some.
  std::vector<int> perTri(static_cast<size_t>(box->TriangleCount()), 0);
  for (int32_t t : map) {
    // Uncovered pixels hold -1, which would turn into a huge index when cast to size_t, so they
    // are skipped.
    if (t >= 0) ++perTri[static_cast<size_t>(t)];
  }
  for (int c : perTri) EXPECT_GT(c, 0);
}

TEST(UvChartCoverageTest, NoUvsOrNoPixelsCoverNothing) {
  // The mesh has triangles but no UVs. The map still has its full size, filled with -1, whereas a
  // zero width below gives an empty map.
  Mesh bare;
  bare.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
  bare.SetTriangles({0, 1, 2});
  const std::vector<int32_t> map = UvChartCoverage::TriangleMap(bare, 4, 4);
  EXPECT_TRUE(std::all_of(map.begin(), map.end(), [](int32_t t) { return t == -1; }));
  EXPECT_TRUE(UvChartCoverage::TriangleMap(*HalfSquare(false), 0, 4).empty());
}

// Radius 2 takes the seed at (5, 5) to columns and rows 3 to 7, and the corner seed to 0 to 2, cut
// off by the border. The mask is changed in place, so pixels just set must not act as seeds
// themselves, or the growth would run past the radius.
TEST(UvChartCoverageTest, DilateGrowsASquareNeighbourhoodAndStopsAtTheBorder) {
  std::vector<uint8_t> mask(10 * 10, 0);
  mask[5 + 5 * 10] = 1;
  mask[0] = 1;
  UvChartCoverage::Dilate(mask, 10, 10, 2);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      const bool nearCentre = std::abs(x - 5) <= 2 && std::abs(y - 5) <= 2;
      const bool nearCorner = x <= 2 && y <= 2;
      EXPECT_EQ(mask[static_cast<size_t>(x + y * 10)], nearCentre || nearCorner ? 1 : 0) << x << "," << y;
    }
  }
  std::vector<uint8_t> same = mask;
  UvChartCoverage::Dilate(same, 10, 10, 0);
  EXPECT_EQ(same, mask);
}

TEST(UvChartCoverageTest, BarycentricWeightsRebuildThePoint) {
  float w0 = 0, w1 = 0, w2 = 0;
  // 0.25 * (0, 0) + 0.25 * (1, 0) + 0.5 * (0, 1) gives back (0.25, 0.5), and the weights add up to
  // 1.
  ASSERT_TRUE(UvChartCoverage::Barycentric({0.25f, 0.5f}, {0, 0}, {1, 0}, {0, 1}, w0, w1, w2));
  EXPECT_NEAR(w0, 0.25f, 1e-6f);
  EXPECT_NEAR(w1, 0.25f, 1e-6f);
  EXPECT_NEAR(w2, 0.5f, 1e-6f);
  // These corners lie on one line, so the area is zero and no unique weights exist. The call
  // reports failure even though the point is on that line.
  EXPECT_FALSE(UvChartCoverage::Barycentric({0.5f, 0.5f}, {0, 0}, {1, 1}, {2, 2}, w0, w1, w2));
}

}  // namespace
}  // namespace jw
