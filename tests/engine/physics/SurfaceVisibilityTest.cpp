#include "engine/physics/SurfaceVisibility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/MeshBuilder.h"

namespace jw {
namespace {

// Boxes given by centre and size, as one triangle soup.
Bvh Boxes(const std::vector<std::pair<Vector3, Vector3>>& boxes) {
  std::vector<Vector3> vertices;
  std::vector<uint32_t> indices;
  for (const auto& [centre, size] : boxes) {
    const auto mesh = MeshBuilder::Box(size);
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    for (const Vector3& v : mesh->Vertices()) vertices.push_back(v + centre);
    for (uint32_t i : mesh->Triangles()) indices.push_back(base + i);
  }
  Bvh bvh;
  bvh.Build(vertices, indices);
  return bvh;
}

// A 1 m crate on the floor with a thin plate pressed 1 cm in front of its +Z face's lower half.
struct Crate {
  Bvh bvh = Boxes({{{0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}}, {{0.0f, 0.25f, 0.515f}, {1.0f, 0.5f, 0.01f}}});
  ViewerRegion Viewer() const {
    ViewerRegion v;
    v.floorY = 0.0f;
    v.eyeHeights = {1.4f, 0.8f};
    v.maxDistance = 3.0f;
    v.keepOutMinX = -0.8f, v.keepOutMaxX = 0.8f, v.keepOutMinZ = -0.8f, v.keepOutMaxZ = 0.8f;
    return v;
  }
};

TEST(SurfaceVisibilityTest, OpenFacesAreSeenAndCoveredOnesAreNot) {
  const Crate crate;
  const SurfaceVisibility vis(crate.bvh, crate.Viewer());
  struct Case {
    const char* name;
    Vector3 point, normal;
    bool seen;
  };
  const Case cases[] = {
      {"top", {0.0f, 1.0f, 0.0f}, {0, 1, 0}, true},
      {"open side", {0.5f, 0.5f, 0.0f}, {1, 0, 0}, true},
      {"upper front, above the plate", {0.0f, 0.8f, 0.5f}, {0, 0, 1}, true},
      {"lower front, behind the plate", {0.0f, 0.2f, 0.5f}, {0, 0, 1}, false},
      {"underside, on the floor", {0.0f, 0.0f, 0.0f}, {0, -1, 0}, false},
      {"inside face of the plate", {0.0f, 0.25f, 0.51f}, {0, 0, -1}, false},
  };
  for (const Case& c : cases) {
    Vector3 free{};
    EXPECT_EQ(vis.Visible(c.point, c.normal, free), c.seen) << c.name;
    if (c.seen) {
      EXPECT_GT(Vector3::Dot(free, c.normal), 0.0f) << c.name;
    }
  }
}

TEST(SurfaceVisibilityTest, EyesOutOfReachOrTiltSeeNothing) {
  const Crate crate;
  // A top face far above every eye: only steep rays could reach one, and the view cannot tilt
  // that far up.
  ViewerRegion high = crate.Viewer();
  high.maxLookUp = 20.0f;
  const SurfaceVisibility fromBelow(crate.bvh, high);
  EXPECT_FALSE(fromBelow.Visible({0.0f, 3.0f, 0.0f}, {0, 1, 0}));
  // Too short a reach to get out of the footprint at eye height.
  ViewerRegion near = crate.Viewer();
  near.maxDistance = 0.2f;
  const SurfaceVisibility shortReach(crate.bvh, near);
  EXPECT_FALSE(shortReach.Visible({0.0f, 1.0f, 0.0f}, {0, 1, 0}));
  // Directions never tilt past what the eye can make.
  for (const Vector3& d : fromBelow.Directions()) {
    EXPECT_LE(d.y, std::sin(55.0f * 3.14159265f / 180.0f) + 1e-5f);
    EXPECT_GE(d.y, -std::sin(20.0f * 3.14159265f / 180.0f) - 1e-5f);
  }
}

TEST(SurfaceVisibilityTest, SameQueryGivesTheSameAnswerAndDirection) {
  const Crate crate;
  const SurfaceVisibility a(crate.bvh, crate.Viewer()), b(crate.bvh, crate.Viewer());
  Vector3 da{}, db{};
  ASSERT_TRUE(a.Visible({0.2f, 0.9f, 0.5f}, {0, 0, 1}, da));
  ASSERT_TRUE(b.Visible({0.2f, 0.9f, 0.5f}, {0, 0, 1}, db));
  EXPECT_EQ(da, db);
}

}  // namespace
}  // namespace jw
