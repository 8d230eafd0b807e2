#include "engine/physics/Bvh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Random.h"
#include "engine/render/MeshBuilder.h"

namespace jw {
namespace {

struct Soup {
  std::vector<Vector3> vertices;
  std::vector<uint32_t> indices;
};

Soup RandomSoup(int triangles, uint64_t seed) {
  Random rng(seed);
  Soup s;
  for (int i = 0; i < triangles; ++i) {
    const Vector3 c{rng.Range(-5.0f, 5.0f), rng.Range(-5.0f, 5.0f), rng.Range(-5.0f, 5.0f)};
    for (int k = 0; k < 3; ++k) {
      s.vertices.push_back(c + Vector3{rng.Range(-0.5f, 0.5f), rng.Range(-0.5f, 0.5f), rng.Range(-0.5f, 0.5f)});
      s.indices.push_back(static_cast<uint32_t>(s.vertices.size() - 1));
    }
  }
  return s;
}

void ExpectSameAsBruteForce(const Bvh& bvh, uint64_t seed, int rays, Bvh::Culling culling) {
  Random rng(seed);
  int hits = 0;
  for (int i = 0; i < rays; ++i) {
    const Vector3 o{rng.Range(-8.0f, 8.0f), rng.Range(-8.0f, 8.0f), rng.Range(-8.0f, 8.0f)};
    const Vector3 d = (Vector3{rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f)}).Normalized();
    Bvh::Hit a, b;
    const bool ha = bvh.Raycast(o, d, 100.0f, a, culling);
    const bool hb = bvh.RaycastBruteForce(o, d, 100.0f, b, culling);
    ASSERT_EQ(ha, hb) << "ray " << i;
    if (!ha) continue;
    ++hits;
    EXPECT_EQ(a.triangleIndex, b.triangleIndex) << "ray " << i;
    EXPECT_FLOAT_EQ(a.t, b.t);
    EXPECT_FLOAT_EQ(a.u, b.u);
  }
  EXPECT_GT(hits, rays / 10);
}

TEST(BvhTest, AgreesWithBruteForceOnARandomSoup) {
  const Soup s = RandomSoup(3000, 1);
  Bvh bvh;
  bvh.Build(s.vertices, s.indices);
  EXPECT_EQ(bvh.TriangleCount(), 3000);
  EXPECT_LT(bvh.Depth(), 60);
  ExpectSameAsBruteForce(bvh, 2, 2000, Bvh::Culling::None);
  ExpectSameAsBruteForce(bvh, 3, 2000, Bvh::Culling::BackFaces);
  ExpectSameAsBruteForce(bvh, 4, 500, Bvh::Culling::FrontFaces);
}

TEST(BvhTest, AgreesWithBruteForceOnAClosedMesh) {
  const auto mesh = MeshBuilder::RoundedBox({6, 4, 9}, 1.0f, 6);
  Bvh bvh;
  bvh.Build(mesh->Vertices(), mesh->Triangles());
  ExpectSameAsBruteForce(bvh, 5, 2000, Bvh::Culling::None);
}

TEST(BvhTest, AxisAlignedRaysOnAGridDoNotSlipBetweenNodes) {
  // A flat grid whose node boxes share planes at x = 0, the ray running along those planes.
  const auto plane = MeshBuilder::Plane(8.0f, 8.0f, 16, 16);
  Bvh bvh;
  bvh.Build(plane->Vertices(), plane->Triangles());
  for (float x = -4.0f; x <= 4.0f; x += 0.5f) {
    for (float z = -4.0f; z <= 4.0f; z += 0.5f) {
      Bvh::Hit h;
      EXPECT_TRUE(bvh.Raycast({x, 3.0f, z}, {0, -1, 0}, 10.0f, h)) << x << "," << z;
      EXPECT_NEAR(h.t, 3.0f, 1e-5f);
    }
  }
}

TEST(BvhTest, DegenerateInputStillBuilds) {
  Bvh empty;
  empty.Build({}, {});
  Bvh::Hit h;
  EXPECT_TRUE(empty.Empty());
  EXPECT_FALSE(empty.Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, h));

  // Many triangles with one centroid: no split helps, the tree must still end.
  std::vector<Vector3> v;
  std::vector<uint32_t> idx;
  for (int i = 0; i < 100; ++i) {
    v.push_back({-1, -1, static_cast<float>(i) * 0.0f});
    v.push_back({0, 2, 0});
    v.push_back({1, -1, 0});
    idx.insert(idx.end(), {static_cast<uint32_t>(i * 3), static_cast<uint32_t>(i * 3 + 1), static_cast<uint32_t>(i * 3 + 2)});
  }
  idx.insert(idx.end(), {0, 1, 999});  // out of range: dropped
  Bvh same;
  same.Build(v, idx);
  EXPECT_EQ(same.TriangleCount(), 100);
  ASSERT_TRUE(same.Raycast({0, 0, -3}, {0, 0, 1}, 10.0f, h));
  EXPECT_EQ(h.triangleIndex, 0);  // of equal hits, the first triangle
}

TEST(BvhTest, RespectsTheMaximumDistance) {
  std::vector<Vector3> v = {{-1, -1, 5}, {0, 1, 5}, {1, -1, 5}};
  std::vector<uint32_t> idx = {0, 1, 2};
  Bvh bvh;
  bvh.Build(v, idx);
  Bvh::Hit h;
  EXPECT_FALSE(bvh.Raycast({0, 0, 0}, {0, 0, 1}, 4.9f, h));
  EXPECT_TRUE(bvh.Raycast({0, 0, 0}, {0, 0, 1}, 5.0f, h));
  EXPECT_FALSE(bvh.Raycast({0, 0, 0}, {0, 0, 1}, -1.0f, h));
  EXPECT_FALSE(bvh.Raycast({0, 0, 6}, {0, 0, 1}, 10.0f, h));  // behind the origin
}

}  // namespace
}  // namespace jw
