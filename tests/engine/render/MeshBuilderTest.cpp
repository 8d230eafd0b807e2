#include "engine/render/MeshBuilder.h"

#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace jw {
namespace {

struct ShapeCase {
  std::string name;
  std::shared_ptr<Mesh> mesh;
  float densityTolerance;  // allowed spread of texels per world area, as a fraction
  // True only where each triangle must face away from the centre of the bounds; a plane, a tube or
  // a dented profile cannot promise that.
  bool convex;
};

std::vector<ShapeCase> Cases() {
  ShapeParams compound;
  compound.kind = ShapeKind::Compound;
  ShapeParams arm;
  arm.kind = ShapeKind::Box;
  arm.size = {0.12f, 0.03f, 0.05f};
  ShapeParams head;
  head.kind = ShapeKind::RoundedBox;
  head.size = {0.07f, 0.11f, 0.16f};
  head.radius = 0.02f;
  compound.pieces = {{arm, {0.06f, 0, 0}, {}}, {head, {0.14f, 0, 0}, {0, 30, 0}}};
  ShapeParams arch;
  arch.kind = ShapeKind::Tube;
  arch.radius = 0.4f;
  arch.innerRadius = 0.36f;
  arch.height = 0.18f;
  arch.sweep = 160.0f;
  return {
      {"box", MeshBuilder::Box({1.0f, 2.0f, 3.0f}), 1e-3f, true},
      {"roundedBox", MeshBuilder::RoundedBox({1.7f, 0.55f, 3.9f}, 0.12f, 3), 0.6f, true},
      {"cylinder", MeshBuilder::Cylinder(0.5f, 2.0f, 24), 1e-3f, true},
      {"flatCylinder", MeshBuilder::Cylinder(1.0f, 0.1f, 16), 1e-3f, true},
      {"wheel", MeshBuilder::Wheel(0.33f, 0.24f, 0.2f, 24), 1e-3f, false},
      {"plane", MeshBuilder::Plane(4.0f, 2.0f, 3, 2), 1e-3f, false},
      {"tube", MeshBuilder::Tube(0.5f, 0.3f, 1.0f, 16), 1e-3f, false},
      {"panel", MeshBuilder::Panel({1.6f, 0.04f, 1.25f}, 0.05f, 8), 0.2f, false},
      {"wedge", MeshBuilder::Wedge({2.0f, 1.2f, 3.0f}), 1e-3f, true},
      // Its slope passes through the middle of its bounds, so the convexity check does not apply.
      {"rampWedge", MeshBuilder::Wedge({1.0f, 0.4f, 0.6f}, -1.0f), 1e-3f, false},
      {"sphere", MeshBuilder::Sphere(0.5f, 24), 0.35f, true},
      // A vase: flat foot, belly, neck and lip (sharp corners split the unrolled strips).
      {"lathe", MeshBuilder::Lathe({{0.3f, 0.0f}, {0.45f, 0.4f}, {0.25f, 0.9f}, {0.3f, 1.0f}}, 24), 0.35f, false},
      {"cone", MeshBuilder::Lathe({{0.5f, 0.0f}, {0.0f, 1.0f}}, 16), 0.35f, true},
      {"compound", MeshBuilder::Build(compound), 0.6f, false},
      {"arch", MeshBuilder::Build(arch), 1e-3f, false},
      {"hexPrism", MeshBuilder::Prism({{0.5f, 0.0f}, {0.25f, 0.43f}, {-0.25f, 0.43f}, {-0.5f, 0.0f}, {-0.25f, -0.43f}, {0.25f, -0.43f}}, 1.2f),
       1e-3f, true},
      // Concave, clockwise, with a rounded run (a caravan's side: sloped front, curved roof).
      {"bevelledBox", MeshBuilder::BevelledBox({0.8f, 0.9f, 2.0f}, 0.05f), 0.6f, true},
      {"tyre", MeshBuilder::Tyre(0.33f, 0.22f, 0.2f, 32), 0.6f, false},
      {"rim", MeshBuilder::Rim(0.2f, 0.24f, 5, 32), 0.6f, false},
      {"hub", MeshBuilder::Hub(0.08f, 0.06f, 5, 16), 0.6f, false},
      {"outlinePrism", MeshBuilder::Prism({{-2.0f, 0.0f}, {-2.0f, 1.8f}, {-1.6f, 2.1f}, {-1.0f, 2.25f}, {1.6f, 2.25f}, {2.0f, 1.6f},
                                           {2.0f, 0.4f}, {0.5f, 0.4f}, {0.5f, 0.0f}}, 2.2f),
       1e-3f, false},
  };
}

// Twice the signed area, positive when a, b, c turn counterclockwise with y up. The factor of two
// cancels where this is used: against another TriArea2, or against the length of a cross product,
// which is also twice an area.
float TriArea2(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

TEST(MeshBuilderTest, EveryShapeIsAValidMeshWithUvsInTheUnitSquare) {
  for (const ShapeCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Mesh& m = *c.mesh;
    EXPECT_EQ(m.Validate(), "");
    EXPECT_GT(m.TriangleCount(), 0);
    ASSERT_EQ(m.Uv().size(), m.Vertices().size());
    ASSERT_EQ(m.Normals().size(), m.Vertices().size());
    for (const Vector2 uv : m.Uv()) {
      EXPECT_GE(uv.x, 0.0f);
      EXPECT_LE(uv.x, 1.0f);
      EXPECT_GE(uv.y, 0.0f);
      EXPECT_LE(uv.y, 1.0f);
    }
  }
}

TEST(MeshBuilderTest, UvTrianglesNeverOverlap) {
  // The unit square is sampled at the centres of 200 x 200 cells, and each cell counts the
  // triangles that hold its centre.
  constexpr int kGrid = 200;
  for (const ShapeCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Mesh& m = *c.mesh;
    std::vector<int> cover(kGrid * kGrid, 0);
    const auto& uv = m.Uv();
    const auto& t = m.Triangles();
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      const Vector2 a = uv[t[i]], b = uv[t[i + 1]], d = uv[t[i + 2]];
      const float area = TriArea2(a, b, d);
      // A triangle without UV area covers nothing, and the weights below divide by the area.
      if (std::fabs(area) < 1e-12f) continue;
      // Only cells near the triangle's bounding box are tested. One cell of margin makes up for
      // the truncation, and the clamp keeps indices on the grid: a u of 1 would give 201 and is
      // cut to 199.
      const int x0 = std::max(0, static_cast<int>(std::min({a.x, b.x, d.x}) * kGrid) - 1);
      const int x1 = std::min(kGrid - 1, static_cast<int>(std::max({a.x, b.x, d.x}) * kGrid) + 1);
      const int y0 = std::max(0, static_cast<int>(std::min({a.y, b.y, d.y}) * kGrid) - 1);
      const int y1 = std::min(kGrid - 1, static_cast<int>(std::max({a.y, b.y, d.y}) * kGrid) + 1);
      for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
          const Vector2 p{(x + 0.5f) / kGrid, (y + 0.5f) / kGrid};
          // Barycentric weights of the cell centre. Dividing by the signed area makes them
          // positive inside for either winding, so mirrored triangles are counted as well.
          const float w0 = TriArea2(b, d, p) / area, w1 = TriArea2(d, a, p) / area, w2 = TriArea2(a, b, p) / area;
          const float eps = 1e-4f;  // points on shared edges do not count twice
          if (w0 > eps && w1 > eps && w2 > eps) ++cover[static_cast<size_t>(y * kGrid + x)];
        }
      }
    }
    EXPECT_LE(*std::max_element(cover.begin(), cover.end()), 1);
    // The layout uses a fair share of the square (no huge empty margins).
    const auto used = std::count_if(cover.begin(), cover.end(), [](int n) { return n > 0; });
    // More than 30 percent of the cells must be covered.
    EXPECT_GT(static_cast<double>(used) / cover.size(), 0.3);
  }
}

TEST(MeshBuilderTest, TexelDensityIsEvenAcrossTheSurface) {
  for (const ShapeCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Mesh& m = *c.mesh;
    const auto& v = m.Vertices();
    const auto& uv = m.Uv();
    const auto& t = m.Triangles();
    std::vector<float> ratios;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      const float world = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).Magnitude();
      // With next to no world area the ratio would be mostly rounding error or a division by zero.
      if (world < 1e-7f) continue;
      ratios.push_back(std::fabs(TriArea2(uv[t[i]], uv[t[i + 1]], uv[t[i + 2]])) / world);
    }
    std::sort(ratios.begin(), ratios.end());
    // The median serves as the yardstick because each shape is scaled into the UV square by its
    // own factor. Ratios are UV area per world area, so the square is 1 / sqrt(median) units wide:
    // a median of 0.04 means 5 units.
    const float median = ratios[ratios.size() / 2];
    // Whole mesh for flat shapes; curved ones may stretch a little on their bends.
    EXPECT_LE(ratios.back() / median, 1.0f + c.densityTolerance);
    // The bounds are multiplicative: a tolerance of 0.6 allows from 1 / 1.6 = 0.625 up to 1.6
    // times the median.
    EXPECT_GE(ratios.front() / median, 1.0f / (1.0f + c.densityTolerance));
    // UvSquareWorldSize agrees with the median density.
    EXPECT_NEAR(MeshBuilder::UvSquareWorldSize(m), 1.0f / std::sqrt(median), 0.35f / std::sqrt(median));
  }
}

TEST(MeshBuilderTest, TrianglesFaceOutward) {
  for (const ShapeCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Mesh& m = *c.mesh;
    const auto& v = m.Vertices();
    const auto& n = m.Normals();
    const auto& t = m.Triangles();
    const Vector3 centre = m.GetBounds().Center();
    int wrong = 0, inward = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      // The facing direction given by the winding. It is left unnormalised because only the sign
      // of the dot products matters.
      const Vector3 f = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      if (Vector3::Dot(f, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) <= 0.0f) ++wrong;
      const Vector3 mid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
      // Catches a triangle whose winding and normals are both flipped; those agree with each
      // other, so the check above would pass it.
      if (c.convex && Vector3::Dot(f, mid - centre) <= 0.0f) ++inward;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(inward, 0);
  }
}

TEST(MeshBuilderTest, ShapesHaveTheirSizes) {
  const Bounds box = MeshBuilder::Box({1.0f, 2.0f, 3.0f})->GetBounds();
  EXPECT_NEAR(box.Size().z, 3.0f, 1e-5f);
  const Bounds wheel = MeshBuilder::Wheel(0.33f, 0.24f, 0.2f)->GetBounds();
  EXPECT_NEAR(wheel.Size().x, 0.24f, 1e-4f);  // turns about X
  EXPECT_NEAR(wheel.Size().y, 0.66f, 1e-3f);
  const Bounds panel = MeshBuilder::Panel({1.6f, 0.04f, 1.2f}, 0.05f)->GetBounds();
  EXPECT_NEAR(panel.max.y, 0.02f + 0.05f, 1e-4f);
  const Bounds wedge = MeshBuilder::Wedge({2.0f, 1.0f, 3.0f}, 0.5f)->GetBounds();
  EXPECT_NEAR(wedge.Size().x, 2.0f, 1e-5f);
  EXPECT_NEAR(wedge.max.y, 0.5f, 1e-5f);
  EXPECT_NEAR(wedge.Size().z, 3.0f, 1e-5f);
  const Bounds sphere = MeshBuilder::Sphere(0.5f, 24)->GetBounds();
  EXPECT_NEAR(sphere.Size().y, 1.0f, 1e-4f);
  EXPECT_NEAR(sphere.Size().x, 1.0f, 0.02f);
  const Bounds vase = MeshBuilder::Lathe({{0.3f, 0.2f}, {0.45f, 0.6f}, {0.25f, 1.1f}}, 24)->GetBounds();
  EXPECT_NEAR(vase.min.y, 0.2f, 1e-5f);  // the profile's own heights
  EXPECT_NEAR(vase.max.y, 1.1f, 1e-5f);
  EXPECT_NEAR(vase.Size().x, 0.9f, 0.02f);
  const Bounds rounded = MeshBuilder::RoundedBox({1.0f, 1.0f, 1.0f}, 0.2f)->GetBounds();
  EXPECT_NEAR(rounded.Size().x, 1.0f, 1e-4f);
  // An arch of 180 degrees centred on +X: all of it at x >= 0, the full width in z.
  ShapeParams arch;
  arch.kind = ShapeKind::Tube;
  arch.radius = 0.5f;
  arch.innerRadius = 0.4f;
  arch.height = 0.2f;
  arch.sweep = 180.0f;
  const Bounds archBounds = MeshBuilder::Build(arch)->GetBounds();
  EXPECT_NEAR(archBounds.min.x, 0.0f, 1e-4f);
  EXPECT_NEAR(archBounds.max.x, 0.5f, 1e-4f);
  EXPECT_NEAR(archBounds.Size().z, 1.0f, 1e-4f);
  EXPECT_NEAR(archBounds.Size().y, 0.2f, 1e-5f);
  // A prism keeps its outline's coordinates and is centred along Z.
  const Bounds prism = MeshBuilder::Prism({{0.0f, 0.1f}, {2.0f, 0.1f}, {2.0f, 1.0f}, {0.0f, 0.6f}}, 0.8f)->GetBounds();
  EXPECT_NEAR(prism.min.x, 0.0f, 1e-5f);
  EXPECT_NEAR(prism.max.x, 2.0f, 1e-5f);
  EXPECT_NEAR(prism.min.y, 0.1f, 1e-5f);
  EXPECT_NEAR(prism.max.y, 1.0f, 1e-5f);
  EXPECT_NEAR(prism.min.z, -0.4f, 1e-5f);
  EXPECT_NEAR(prism.max.z, 0.4f, 1e-5f);
}

// A prism's surface is closed: its area is the outline's perimeter times the length plus both
// caps, and the arch's is that of its sides, rims and two ends.
TEST(MeshBuilderTest, PrismAndArchAreasAddUp) {
  const auto area = [](const Mesh& m) {
    double a = 0.0;
    const auto& v = m.Vertices();
    const auto& t = m.Triangles();
    for (size_t i = 0; i + 2 < t.size(); i += 3) a += 0.5 * Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).Magnitude();
    return a;
  };
  // An L: perimeter 2 + 1 + 1 + 1 + 1 + 2 = 8, area 3.
  const auto l = MeshBuilder::Prism({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 0.5f);
  EXPECT_NEAR(area(*l), 8.0 * 0.5 + 2.0 * 3.0, 1e-4);
  ShapeParams arch;
  arch.kind = ShapeKind::Tube;
  arch.radius = 0.5f;
  arch.innerRadius = 0.25f;
  arch.height = 0.2f;
  arch.sweep = 90.0f;
  arch.segments = 64;
  const double quarter = 3.14159265 * 0.5;
  const double expected = quarter * (0.5 + 0.25) * 0.2 + 2.0 * 0.5 * quarter * (0.25 - 0.0625) + 2.0 * 0.25 * 0.2;
  EXPECT_NEAR(area(*MeshBuilder::Build(arch)), expected, expected * 2e-3);
}

TEST(MeshBuilderTest, ValidateNamesTheBadValue) {
  struct Bad {
    ShapeParams p;
    const char* expected;
  };
  std::vector<Bad> cases;
  ShapeParams p;
  p.kind = ShapeKind::Box;
  p.size = {1, 0, 1};
  cases.push_back({p, "size"});
  p = {};
  p.kind = ShapeKind::RoundedBox;
  p.radius = 0.8f;
  cases.push_back({p, "radius"});
  p = {};
  p.kind = ShapeKind::Tube;
  p.innerRadius = 0.6f;
  cases.push_back({p, "innerRadius"});
  p = {};
  p.kind = ShapeKind::Cylinder;
  p.segments = 2;
  cases.push_back({p, "segments"});
  p = {};
  p.kind = ShapeKind::Cylinder;
  p.height = std::nanf("");
  cases.push_back({p, "height"});
  p = {};
  p.kind = ShapeKind::Wedge;
  p.apex = 1.5f;
  cases.push_back({p, "apex"});
  p = {};
  p.kind = ShapeKind::Sphere;
  p.radius = -1.0f;
  cases.push_back({p, "radius"});
  p = {};
  p.kind = ShapeKind::Lathe;
  p.profile = {{0.5f, 0.0f}};
  cases.push_back({p, "profile must hold"});
  p.profile = {{0.5f, 0.0f}, {-0.1f, 1.0f}};
  cases.push_back({p, "profile[1]: radius"});
  p.profile = {{0.5f, 0.0f}, {0.5f, 0.0f}};
  cases.push_back({p, "profile[1] repeats"});
  p.profile = {{0.0f, 0.0f}, {0.0f, 1.0f}};
  cases.push_back({p, "radius above 0"});
  p = {};
  p.kind = ShapeKind::Tube;
  p.innerRadius = 0.2f;
  p.sweep = 0.0f;
  cases.push_back({p, "sweep"});
  p.sweep = 400.0f;
  cases.push_back({p, "sweep"});
  p = {};
  p.kind = ShapeKind::Prism;
  p.profile = {{0, 0}, {1, 0}};
  cases.push_back({p, "3 to 256 corners"});
  p.profile = {{0, 0}, {1, 0}, {1, 1}, {1, 1}};
  cases.push_back({p, "profile[3] repeats"});
  p.profile = {{0, 0}, {1, 0}, {2, 0}, {1, 1}};
  cases.push_back({p, "profile[1] lies on the line"});
  p.profile = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};  // a bow tie
  cases.push_back({p, "cross"});
  p.profile = {{0, 0}, {1, 0}, {0, 1}};
  p.size = {1, 1, 0};
  cases.push_back({p, "length"});
  p = {};
  p.kind = ShapeKind::Compound;
  cases.push_back({p, "pieces"});
  p = {};
  p.kind = ShapeKind::Tyre;
  p.innerRadius = 0.5f;
  cases.push_back({p, "innerRadius"});
  p = {};
  p.kind = ShapeKind::Rim;
  p.spokes = 2;
  cases.push_back({p, "spokes"});
  p = {};
  p.kind = ShapeKind::Hub;
  p.height = 0.0f;
  cases.push_back({p, "height"});
  for (const Bad& b : cases) {
    const std::string e = MeshBuilder::Validate(b.p);
    EXPECT_NE(e.find(b.expected), std::string::npos) << e;
  }
  EXPECT_EQ(MeshBuilder::Validate(ShapeParams{}), "");
  ShapeParams concave;
  concave.kind = ShapeKind::Prism;
  concave.profile = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  EXPECT_EQ(MeshBuilder::Validate(concave), "");
  std::reverse(concave.profile.begin(), concave.profile.end());
  EXPECT_EQ(MeshBuilder::Validate(concave), "");
  // A channel: its two lips lie on one line without touching.
  concave.profile = {{-0.3f, 0.0f}, {0.3f, 0.0f}, {0.3f, 0.2f}, {0.25f, 0.2f}, {0.25f, 0.05f}, {-0.25f, 0.05f}, {-0.25f, 0.2f}, {-0.3f, 0.2f}};
  EXPECT_EQ(MeshBuilder::Validate(concave), "");
  // Touching itself at a corner is no simple outline.
  concave.profile = {{0, 0}, {2, 0}, {2, 2}, {1, 0}, {0, 2}};
  EXPECT_NE(MeshBuilder::Validate(concave).find("cross"), std::string::npos);
}

TEST(MeshBuilderTest, NormalsAreUnitLength) {
  for (const ShapeCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    for (const Vector3 n : c.mesh->Normals()) ASSERT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
  }
}

TEST(MeshBuilderTest, ABevelledBoxKeepsTheBoxsExtents) {
  for (const float bevel : {0.0f, 0.02f, 0.2f, 5.0f}) {
    SCOPED_TRACE(bevel);
    const Bounds b = MeshBuilder::BevelledBox({0.8f, 0.4f, 2.0f}, bevel)->GetBounds();
    EXPECT_NEAR(b.Size().x, 0.8f, 1e-5f);
    EXPECT_NEAR(b.Size().y, 0.4f, 1e-5f);
    EXPECT_NEAR(b.Size().z, 2.0f, 1e-5f);
    EXPECT_NEAR(b.Center().Magnitude(), 0.0f, 1e-5f);
  }
  // The bevel takes the corners off: no vertex stands at a corner of the box.
  const auto mesh = MeshBuilder::BevelledBox({0.8f, 0.4f, 2.0f}, 0.05f);
  for (const Vector3 v : mesh->Vertices()) {
    const bool corner = std::fabs(std::fabs(v.x) - 0.4f) < 1e-4f && std::fabs(std::fabs(v.y) - 0.2f) < 1e-4f &&
                        std::fabs(std::fabs(v.z) - 1.0f) < 1e-4f;
    ASSERT_FALSE(corner) << v.x << ", " << v.y << ", " << v.z;
  }
}

// Smooth: across every triangle the vertex normals turn only a little (no crease shaded flat),
// and they follow the surface round rather than all being the face's normal.
TEST(MeshBuilderTest, RoundShapesAreShadedSmooth) {
  const struct {
    const char* name;
    std::shared_ptr<Mesh> mesh;
  } round[] = {{"tyre", MeshBuilder::Tyre(0.33f, 0.22f, 0.2f, 32)},
               {"hub dome", MeshBuilder::Hub(0.08f, 0.06f, 0, 16)},
               {"bevelledBox", MeshBuilder::BevelledBox({1.0f, 1.0f, 1.0f}, 0.2f)}};
  for (const auto& r : round) {
    SCOPED_TRACE(r.name);
    const auto& n = r.mesh->Normals();
    const auto& v = r.mesh->Vertices();
    const auto& t = r.mesh->Triangles();
    int curved = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      const Vector3 a = n[t[i]], b = n[t[i + 1]], c = n[t[i + 2]];
      const float least = std::min({Vector3::Dot(a, b), Vector3::Dot(b, c), Vector3::Dot(a, c)});
      EXPECT_GT(least, std::cos(50.0f * Mathf::Deg2Rad)) << "triangle " << i / 3;
      const Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).Normalized();
      if (Vector3::Dot(face, a) < 0.9999f || Vector3::Dot(face, b) < 0.9999f || Vector3::Dot(face, c) < 0.9999f) ++curved;
    }
    EXPECT_GT(curved, static_cast<int>(t.size() / 3) / 4);
  }
}

// The three parts of a road wheel fit together: the tyre is as tall as its radius says and as
// wide as its width, the rim sits inside the tyre's bead, the hub inside the rim, all about X.
TEST(MeshBuilderTest, WheelPartsFitTogether) {
  const float radius = 0.33f, width = 0.22f, bead = 0.2f;
  const Bounds tyre = MeshBuilder::Tyre(radius, width, bead)->GetBounds();
  EXPECT_NEAR(tyre.Size().y, 2.0f * radius, 1e-4f);
  EXPECT_NEAR(tyre.Size().z, 2.0f * radius, 1e-4f);
  EXPECT_NEAR(tyre.Size().x, width, 1e-4f);
  // Open in the middle for the rim: no tyre vertex inside the bead.
  const auto tyreMesh = MeshBuilder::Tyre(radius, width, bead);
  for (const Vector3 p : tyreMesh->Vertices()) {
    ASSERT_GE(std::sqrt(p.y * p.y + p.z * p.z), bead - 1e-4f);
  }
  // The rim dresses a wheel of that rim radius and width: inside its tyre, and standing out of
  // the wheel's recessed faces (at 35 % of the width) on both sides.
  const Bounds rim = MeshBuilder::Rim(bead, width, 5)->GetBounds();
  EXPECT_NEAR(rim.Size().y, 2.0f * bead, 1e-4f);
  EXPECT_LT(rim.Size().x, width);
  EXPECT_GT(rim.Size().x, 0.7f * width);
  EXPECT_NEAR(rim.Center().x, 0.0f, 1e-5f);
  const Bounds hub = MeshBuilder::Hub(bead * 0.35f, width * 0.6f, 5)->GetBounds();
  EXPECT_LE(hub.Size().y, 2.0f * bead * 0.35f + 1e-4f);
  // A fifth spoke is one more box on each face: the spoke count shows in the mesh.
  EXPECT_EQ(MeshBuilder::Rim(bead, width, 5)->TriangleCount() - MeshBuilder::Rim(bead, width, 4)->TriangleCount(), 24);
  EXPECT_EQ(MeshBuilder::Hub(0.07f, 0.1f, 5)->TriangleCount() - MeshBuilder::Hub(0.07f, 0.1f, 4)->TriangleCount(),
            2 * (MeshBuilder::Cylinder(0.01f, 0.01f, 6)->TriangleCount()));
}

// Cheap enough to furnish with: the triangles of each part at its usual detail.
TEST(MeshBuilderTest, NewShapesKeepToTheirTriangleBudgets) {
  EXPECT_LE(MeshBuilder::Tyre(0.33f, 0.22f, 0.2f, 32)->TriangleCount(), 1000);
  EXPECT_LE(MeshBuilder::Rim(0.2f, 0.2f, 6, 32)->TriangleCount(), 600);
  EXPECT_LE(MeshBuilder::Hub(0.08f, 0.06f, 6, 16)->TriangleCount(), 600);
  EXPECT_LE(MeshBuilder::BevelledBox({1, 1, 1}, 0.1f)->TriangleCount(), 300);
}

TEST(MeshBuilderTest, ShapeNamesRoundTrip) {
  for (const char* name : {"box", "roundedBox", "cylinder", "wheel", "plane", "tube", "panel", "wedge", "sphere", "lathe",
                           "prism", "compound", "tyre", "rim", "hub"}) {
    const auto kind = ShapeKindFromName(name);
    ASSERT_TRUE(kind.has_value()) << name;
    EXPECT_STREQ(ShapeKindName(*kind), name);
  }
  EXPECT_FALSE(ShapeKindFromName("ball").has_value());
  EXPECT_FALSE(ShapeKindFromName("Box").has_value());
}

}  // namespace
}  // namespace jw
