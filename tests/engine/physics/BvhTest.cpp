#include "engine/physics/Bvh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/render/MeshBuilder.h"
#include "tests/support/SharedFeatures.h"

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

TEST(BvhTest, AgreesWithBruteForceOnALargeMesh) {
  // Big enough for the arrays that go on huge pages.
  const Soup s = RandomSoup(60000, 11);
  Bvh bvh;
  bvh.Build(s.vertices, s.indices);
  EXPECT_EQ(bvh.TriangleCount(), 60000);
  ExpectSameAsBruteForce(bvh, 12, 150, Bvh::Culling::None);
}

TEST(BvhTest, ManyCoincidentTrianglesKeepTheTreeShallow) {
  // Every split heuristic fails on these; the tree must still fit the traversal stack.
  std::vector<Vector3> v;
  std::vector<uint32_t> idx;
  Random rng(3);
  for (uint32_t i = 0; i < 20000; ++i) {
    const bool spread = i % 5 == 0;
    const Vector3 c = spread ? Vector3{rng.Range(-9.0f, 9.0f), rng.Range(-9.0f, 9.0f), 1.0f} : Vector3{};
    v.insert(v.end(), {c + Vector3{-1, -1, 0}, c + Vector3{0, 1, 0}, c + Vector3{1, -1, 0}});
    idx.insert(idx.end(), {i * 3, i * 3 + 1, i * 3 + 2});
  }
  Bvh bvh;
  bvh.Build(v, idx);
  EXPECT_LT(bvh.Depth(), 40);
  Bvh::Hit h;
  ASSERT_TRUE(bvh.Raycast({0, 0, -3}, {0, 0, 1}, 10.0f, h));
  EXPECT_EQ(h.triangleIndex, 1);  // the first of the stack at the centre (0 is a spread one, behind)
  ExpectSameAsBruteForce(bvh, 4, 300, Bvh::Culling::None);
}

// An icosphere of radius 2 with its corners on a 1/256 grid, so sums and halves of corners are
// exact and a ray can be aimed exactly through a vertex or an edge's midpoint.
std::shared_ptr<Mesh> GridSphere() {
  std::vector<Vector3> v = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  std::vector<uint32_t> idx = {0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 4, 2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3, 5};
  for (int level = 0; level < 3; ++level) {
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> mids;
    const auto mid = [&](uint32_t a, uint32_t b) {
      const auto k = std::minmax(a, b);
      auto it = mids.find(k);
      if (it != mids.end()) return it->second;
      v.push_back(((v[a] + v[b]) * 0.5f).Normalized());
      return mids[k] = static_cast<uint32_t>(v.size() - 1);
    };
    std::vector<uint32_t> next;
    for (size_t t = 0; t < idx.size(); t += 3) {
      const uint32_t a = idx[t], b = idx[t + 1], c = idx[t + 2], ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
      next.insert(next.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
    }
    idx = std::move(next);
  }
  for (Vector3& p : v) p = Vector3{std::round(p.x * 512.0f), std::round(p.y * 512.0f), std::round(p.z * 512.0f)} / 256.0f;
  auto mesh = std::make_shared<Mesh>("sphere");
  mesh->SetVertices(std::move(v));
  mesh->SetTriangles(std::move(idx));
  return mesh;
}

TEST(BvhTest, RaysThroughSharedVerticesAndEdgesOfClosedMeshesNeverMissNorHitFarther) {
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
  };
  // The grid sphere and the box are hit exactly through their features; the others (the car's
  // body and wheel shapes) as nearly as float allows.
  const Case cases[] = {
      {"grid sphere", GridSphere()},
      {"box", MeshBuilder::Box({2, 1, 4})},
      {"car body", MeshBuilder::RoundedBox({1.72f, 0.55f, 3.9f}, 0.12f, 3)},
      {"cylinder", MeshBuilder::Cylinder(0.3f, 0.25f, 20)},
  };
  Random rng(21);
  for (const Case& c : cases) {
    Bvh bvh;
    bvh.Build(c.mesh->Vertices(), c.mesh->Triangles());
    const auto features = test::SharedFeatures(c.mesh->Vertices(), c.mesh->Triangles());
    ASSERT_GT(features.size(), 20u) << c.name;
    int misses = 0, farther = 0, rays = 0;
    for (const test::SharedFeature& f : features) {
      for (int k = 0; k < 4; ++k) {
        // From outside, within about 40 degrees of the outward normal; steps of 1/32 keep the
        // origin and the direction exact on the grid meshes.
        const Vector3 jitter{rng.Range(-0.6f, 0.6f), rng.Range(-0.6f, 0.6f), rng.Range(-0.6f, 0.6f)};
        const Vector3 n = (f.normal + jitter).Normalized() * 16.0f;
        const Vector3 offset = Vector3{std::round(n.x), std::round(n.y), std::round(n.z)} / 32.0f;
        if (!f.FacesAll(offset.Normalized(), 0.1f)) continue;
        const Vector3 origin = f.point + offset;
        const Vector3 dir = f.point - origin;  // t = 1 at the feature
        for (const Bvh::Culling culling : {Bvh::Culling::None, Bvh::Culling::BackFaces}) {
          ++rays;
          Bvh::Hit h;
          if (!bvh.Raycast(origin, dir, 2.0f, h, culling)) {
            ++misses;
          } else if (h.t > 1.0f + 1e-5f) {
            ++farther;
          }
        }
      }
    }
    EXPECT_GT(rays, 100) << c.name;
    EXPECT_EQ(misses, 0) << c.name << " of " << rays;
    EXPECT_EQ(farther, 0) << c.name << " of " << rays;
  }
}

TEST(BvhTest, ANearDegenerateTriangleNeverReportsAHitFarFromItself) {
  struct Case {
    const char* name;
    Vector3 a, b, c;
  };
  const Case cases[] = {
      {"flat sliver", {0, 0, 0}, {1, 0, 0}, {0.5f, 1e-6f, 0}},
      {"nearly a line in space", {0, 0, 0}, {1, 1, 1}, {0.5f, 0.5f + 1e-7f, 0.5f - 1e-7f}},
      {"tiny and far out", {1000, 1000, 1000}, {1000.0001f, 1000, 1000}, {1000, 1000.0001f, 1000.00005f}},
      {"two corners almost one", {0, 0, 0}, {1e-7f, 1e-7f, 0}, {0, 1, 1}},
  };
  Random rng(5);
  for (const Case& c : cases) {
    const std::vector<Vector3> v = {c.a, c.b, c.c};
    const std::vector<uint32_t> idx = {0, 1, 2};
    Bvh bvh;
    bvh.Build(v, idx);
    Bounds box;
    for (const Vector3& p : v) box.Encapsulate(p);
    const float size = (box.max - box.min).Magnitude();
    const float rounding = 1e-5f * (size + box.max.Magnitude());
    int hits = 0;
    for (int i = 0; i < 20000; ++i) {
      // Aimed at or near the triangle from all sides, many of them almost along its plane.
      const float w = rng.Range(-0.1f, 1.1f), u = rng.Range(-0.1f, 1.1f);
      const Vector3 target = c.a + (c.b - c.a) * w + (c.c - c.a) * (u * (1.0f - w));
      Vector3 d{rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f)};
      const Vector3 origin = target - d.Normalized() * (2.0f * size);
      const Vector3 dir = target - origin;
      Bvh::Hit h;
      if (!bvh.Raycast(origin, dir, 10.0f, h)) continue;
      ++hits;
      const Vector3 p = origin + dir * h.t;
      // Along the axis the ray runs on most, the hit lies within the triangle's own extent: its
      // distance is a blend of the corners' distances. Across it, a ray grazing a sliver may be
      // judged inside anywhere along their overlap, so there "near" is a tenth of its size.
      int axis = 0;
      for (int k = 1; k < 3; ++k) axis = std::fabs(dir[k]) > std::fabs(dir[axis]) ? k : axis;
      ASSERT_GE(p[axis], box.min[axis] - rounding) << c.name << " ray " << i << " t " << h.t;
      ASSERT_LE(p[axis], box.max[axis] + rounding) << c.name << " ray " << i << " t " << h.t;
      const Vector3 outside = Vector3::Max(Vector3::Max(box.min - p, p - box.max), Vector3{});
      ASSERT_LE(outside.Magnitude(), 0.1f * size + rounding) << c.name << " ray " << i << " t " << h.t;
    }
    EXPECT_GT(hits, 0) << c.name;
  }
}

}  // namespace
}  // namespace jw
