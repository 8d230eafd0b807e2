// Shape queries: the closest points between segments and triangles against a dense sampling of
// both, and the colliders' contacts (through their trees and transforms) against every
// triangle taken to world space and tested one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ClosestPoints.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/render/MeshBuilder.h"
#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

// Nearest distance found by sampling both shapes on a fine grid, and the grid's spacing (the
// true distance lies within that of the sampled one).
struct Sampled {
  // Smallest distance between two sampled points. Both points lie on their shapes, so this can
  // exceed the true distance but, rounding aside, not fall below it.
  float distance;
  float spacing;
};

// Tries 49 points along the segment against 1225 on the triangle. Keeping u + v within kSteps
// keeps a + (b - a)fu + (c - a)fv inside the triangle, edges included. Squared distances are
// compared, and one root is taken at the end.
Sampled SampleSegmentTriangle(Vector3 p0, Vector3 p1, Vector3 a, Vector3 b, Vector3 c) {
  constexpr int kSteps = 48;
  float best = std::numeric_limits<float>::infinity();
  for (int i = 0; i <= kSteps; ++i) {
    const Vector3 s = p0 + (p1 - p0) * (static_cast<float>(i) / kSteps);
    for (int u = 0; u <= kSteps; ++u) {
      for (int v = 0; u + v <= kSteps; ++v) {
        const float fu = static_cast<float>(u) / kSteps, fv = static_cast<float>(v) / kSteps;
        const Vector3 t = a + (b - a) * fu + (c - a) * fv;
        best = std::min(best, (s - t).SqrMagnitude());
      }
    }
  }
  const float longest = std::max({(b - a).Magnitude(), (c - a).Magnitude(), (c - b).Magnitude()});
  // A generous bound on how far the nearest samples can be from the true nearest pair: one step
  // along the segment plus two along the longest edge. For a segment of length 2 and a longest
  // edge of 1.414, that is (2 + 2.83) / 48, about 0.1.
  return {std::sqrt(best), ((p1 - p0).Magnitude() + 2.0f * longest) / kSteps};
}

// Whether q lies on triangle abc (within a tolerance).
bool OnTriangle(Vector3 q, Vector3 a, Vector3 b, Vector3 c) {
  // A point on the triangle is its own closest point, so the distance it moves is its distance
  // from the triangle.
  return (ClosestPointOnTriangle(q, a, b, c) - q).Magnitude() < 1e-4f;
}

// Uniform in a cube from -extent to extent on each axis. Braces evaluate their items left to
// right, so a given seed yields the same x, y and z in the same order.
Vector3 RandomPoint(Random& random, float extent) {
  return {random.Range(-extent, extent), random.Range(-extent, extent), random.Range(-extent, extent)};
}

struct SegmentCase {
  const char* name;
  Vector3 p0, p1, a, b, c;
  float distance;  // exact, or < 0 to check against the sampling only
};

class SegmentTriangleTest : public ::testing::TestWithParam<SegmentCase> {};

// The function returns the squared distance and fills in the two points. The test first checks
// that these agree with each other and lie on their shapes, then that the distance is the
// smallest, which the points alone cannot show.
TEST_P(SegmentTriangleTest, NearestPairIsOnBothShapesAndAsNearAsTheSampling) {
  const SegmentCase k = GetParam();
  Vector3 onSegment, onTriangle;
  const float d2 = ClosestPointsSegmentTriangle(k.p0, k.p1, k.a, k.b, k.c, onSegment, onTriangle);
  EXPECT_NEAR(std::sqrt(d2), (onSegment - onTriangle).Magnitude(), 1e-5f);
  EXPECT_NEAR((ClosestPointOnSegment(onSegment, k.p0, k.p1) - onSegment).Magnitude(), 0.0f, 1e-4f);
  EXPECT_TRUE(OnTriangle(onTriangle, k.a, k.b, k.c));
  if (k.distance >= 0.0f) EXPECT_NEAR(std::sqrt(d2), k.distance, 1e-5f);
  const Sampled s = SampleSegmentTriangle(k.p0, k.p1, k.a, k.b, k.c);
  // The sampling brackets the answer. A larger result means a nearer pair was missed; one smaller
  // by more than the spacing means the reported distance is too short to be real.
  EXPECT_LE(std::sqrt(d2), s.distance + 1e-5f);
  EXPECT_GE(std::sqrt(d2), s.distance - s.spacing);
}

// Besides ordinary positions, the cases cover shapes that collapse: a segment with equal ends, a
// triangle whose corners lie on one line, and one whose corners coincide. The lambda turns each
// name into part of the test's name, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentTriangleTest,
    ::testing::Values(
        SegmentCase{"ThroughTheFace", {0.2f, 0.2f, -1}, {0.2f, 0.2f, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.0f},
        SegmentCase{"ParallelAboveTheFace", {0.1f, 0.1f, 0.5f}, {0.3f, 0.2f, 0.5f}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.5f},
        SegmentCase{"CrossingPastAnEdge", {0.5f, -0.5f, -1}, {0.5f, -0.5f, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.5f},
        SegmentCase{"SkewOverACorner", {2, 2, 1}, {3, 1, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, -1.0f},
        SegmentCase{"EndNearTheFace", {0.25f, 0.25f, 0.3f}, {0.25f, 0.25f, 3}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.3f},
        SegmentCase{"APointForASegment", {0.25f, 0.25f, 0.7f}, {0.25f, 0.25f, 0.7f}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.7f},
        SegmentCase{"ATriangleOnALine", {0.5f, 1, 0}, {0.5f, 2, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 1.0f},
        SegmentCase{"ATriangleInAPoint", {0, 0, 1}, {0, 0, 2}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 1.0f},
        SegmentCase{"VerticalBesideAVerticalEdge", {-0.3f, -1, 0}, {-0.3f, 2, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0.3f}),
    [](const auto& info) { return std::string(info.param.name); });

// Triangle corners stay within 1 of the origin on each axis and segment ends within 2, so the
// shapes may cross or lie apart. The fixed seed makes a reported case number repeatable.
TEST(SegmentTriangleRandomTest, AgreesWithTheSamplingOnRandomShapes) {
  Random random(17);
  for (int i = 0; i < 200; ++i) {
    const Vector3 a = RandomPoint(random, 1), b = RandomPoint(random, 1), c = RandomPoint(random, 1);
    const Vector3 p0 = RandomPoint(random, 2), p1 = RandomPoint(random, 2);
    Vector3 onSegment, onTriangle;
    const float d = std::sqrt(ClosestPointsSegmentTriangle(p0, p1, a, b, c, onSegment, onTriangle));
    const Sampled s = SampleSegmentTriangle(p0, p1, a, b, c);
    ASSERT_LE(d, s.distance + 1e-5f) << "case " << i;
    ASSERT_GE(d, s.distance - s.spacing) << "case " << i;
    ASSERT_TRUE(OnTriangle(onTriangle, a, b, c)) << "case " << i;
  }
}

TEST(SegmentSegmentTest, ParallelAndCrossingSegments) {
  Vector3 p, q;
  // Side by side: any pair across the overlap is nearest.
  EXPECT_NEAR(std::sqrt(ClosestPointsSegmentSegment({0, 0, 0}, {0, 2, 0}, {1, 1, 0}, {1, 3, 0}, p, q)), 1.0f, 1e-6f);
  // The first segment covers heights 0 to 2 and the second 1 to 3, so they overlap from 1 to 2.
  // Which pair is returned is left open, but both points must be at one height and not below 1.
  EXPECT_NEAR(p.y, q.y, 1e-6f);
  EXPECT_GE(p.y, 1.0f - 1e-6f);
  // One after the other on a line.
  EXPECT_NEAR(std::sqrt(ClosestPointsSegmentSegment({0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {4, 0, 0}, p, q)), 2.0f, 1e-6f);
  // Crossing.
  EXPECT_NEAR(ClosestPointsSegmentSegment({-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, p, q), 0.0f, 1e-12f);
}

// Every triangle of a collider taken to world space, tested one by one.
std::map<int, float> BruteForce(const Mesh& mesh, const Transform& t, Vector3 a, Vector3 b, float radius) {
  // Maps the index of each triangle within reach to its distance from the segment a-b. Corners go
  // to world space before measuring, because uneven scaling changes which point is nearest. The
  // key i / 3 matches the triangleIndex of a mesh contact: indices 6, 7 and 8 form triangle 2.
  std::map<int, float> out;
  const Matrix4x4 m = t.LocalToWorldMatrix();
  const auto& v = mesh.Vertices();
  const auto& tri = mesh.Triangles();
  for (size_t i = 0; i + 2 < tri.size(); i += 3) {
    Vector3 s, q;
    const float d2 = ClosestPointsSegmentTriangle(a, b, m.MultiplyPoint3x4(v[tri[i]]), m.MultiplyPoint3x4(v[tri[i + 1]]),
                                                  m.MultiplyPoint3x4(v[tri[i + 2]]), s, q);
    // Reach includes the boundary. Comparing squares leaves the root to the triangles that are
    // kept.
    if (d2 <= radius * radius) out[static_cast<int>(i / 3)] = std::sqrt(d2);
  }
  return out;
}

class CapsuleContactsTest : public test::EngineFixture {};

// A curved mesh deep enough for a real tree, turned, stretched unevenly and mirrored.
TEST_F(CapsuleContactsTest, MeshContactsAreEveryTriangleWithinReachUnderAnyTransform) {
  const auto mesh = MeshBuilder::Sphere(1.0f, 40);
  struct Pose {
    Vector3 position, euler, scale;
  };
  const Pose poses[] = {{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                        {{2, 1, -1}, {30, 50, 10}, {2.0f, 0.5f, 1.2f}},
                        {{-1, 0, 3}, {0, 120, 0}, {-1.5f, 1, 1}}};
  Random random(5);
  for (const Pose& pose : poses) {
    SceneObject* o = CreateObject("Sphere");
    o->GetTransform().SetPosition(pose.position);
    o->GetTransform().SetRotation(Quaternion::Euler(pose.euler));
    o->GetTransform().SetLocalScale(pose.scale);
    auto* collider = o->AddComponent<MeshCollider>();
    collider->SetSharedMesh(mesh);
    int touched = 0;
    for (int i = 0; i < 60; ++i) {
      // The sphere has radius 1 before scaling and starts reach 1.6 along each axis, so capsules
      // can begin inside, near or outside it.
      const Vector3 a = pose.position + RandomPoint(random, 1.6f);
      const Vector3 b = a + RandomPoint(random, 0.8f);
      const float radius = random.Range(0.05f, 0.6f);
      std::vector<SurfaceContact> contacts;
      collider->CapsuleContacts(a, b, radius, contacts);
      const std::map<int, float> expected = BruteForce(*mesh, o->GetTransform(), a, b, radius);
      ASSERT_EQ(contacts.size(), expected.size()) << "capsule " << i;
      for (const SurfaceContact& c : contacts) {
        // This must stop the test on an unknown index, since the at() below throws for a missing
        // key.
        ASSERT_EQ(expected.count(c.triangleIndex), 1u) << "capsule " << i;
        EXPECT_NEAR(c.distance, expected.at(c.triangleIndex), 1e-5f);
        // The distance runs from the capsule's inner segment to the surface and does not subtract
        // the radius.
        EXPECT_NEAR((c.point - c.queryPoint).Magnitude(), c.distance, 1e-5f);
        EXPECT_EQ(c.collider, collider);
      }
      touched += contacts.empty() ? 0 : 1;
    }
    EXPECT_GT(touched, 10);  // the capsules were placed so that many touch
    Destroy(o);
    StepFrame();
  }
}

TEST_F(CapsuleContactsTest, BoxColliderMatchesTheSameBoxAsAMesh) {
  SceneObject* o = CreateObject("Box");
  o->GetTransform().SetPosition({1, 0.5f, -2});
  o->GetTransform().SetRotation(Quaternion::Euler({10, 35, 0}));
  o->GetTransform().SetLocalScale({1.5f, 0.7f, 2.0f});
  auto* box = o->AddComponent<BoxCollider>();
  box->SetCenter({0.1f, 0.2f, -0.3f});
  box->SetSize({1.0f, 2.0f, 0.5f});
  const auto mesh = MeshBuilder::Box({1.0f, 2.0f, 0.5f});
  // As a child of the box's object, the twin inherits its position, rotation and scale. Its local
  // position repeats the collider's centre, so both shapes fill the same space.
  SceneObject* twin = CreateObject("Twin", &o->GetTransform());
  twin->GetTransform().SetLocalPosition({0.1f, 0.2f, -0.3f});
  twin->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
  const MeshCollider* meshCollider = twin->GetComponent<MeshCollider>();
  Random random(9);
  for (int i = 0; i < 100; ++i) {
    const Vector3 a = Vector3{1, 0.5f, -2} + RandomPoint(random, 2.5f);
    const Vector3 b = a + RandomPoint(random, 1.0f);
    std::vector<SurfaceContact> fromBox, fromMesh;
    box->CapsuleContacts(a, b, 0.4f, fromBox);
    meshCollider->CapsuleContacts(a, b, 0.4f, fromMesh);
    // Both colliders are asked directly, so neither sees the other's contacts. Only whether they
    // touch and the nearest distance are compared, not the lists.
    ASSERT_EQ(fromBox.empty(), fromMesh.empty()) << "capsule " << i;
    if (fromBox.empty()) continue;
    const auto nearest = [](const std::vector<SurfaceContact>& v) {
      float d = std::numeric_limits<float>::infinity();
      for (const SurfaceContact& c : v) d = std::min(d, c.distance);
      return d;
    };
    EXPECT_NEAR(nearest(fromBox), nearest(fromMesh), 1e-5f) << "capsule " << i;
    // A box has no mesh triangles to refer to, so its contacts carry -1.
    for (const SurfaceContact& c : fromBox) EXPECT_EQ(c.triangleIndex, -1);
  }
}

TEST_F(CapsuleContactsTest, NormalsAreTheFrontTheRaysHitAlsoWhenMirrored) {
  auto mesh = std::make_shared<Mesh>("tri");
  mesh->SetVertices({{0, 0, 0}, {0, 2, 0}, {2, 0, 0}});  // front faces -Z
  mesh->SetTriangles({0, 1, 2});
  for (const float mirror : {1.0f, -1.0f}) {
    SceneObject* o = CreateObject("Tri");
    o->GetTransform().SetLocalScale({1, 1, mirror});
    o->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
    // Scaling Z by -1 leaves this triangle in place, as its corners have z = 0, but turns its
    // front round. Unmirrored, the front faces -Z and the ray starts at z = -3; mirrored, it
    // starts at z = 3.
    const float side = -mirror;  // where the front now is, along Z
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.5f, 0.5f, 3.0f * side}, {0, 0, -side}, hit));
    // Equal ends make the capsule a sphere. It stays at z = 0.2, behind the unmirrored triangle
    // and in front of the mirrored one, yet the normal must match the ray's both times.
    const std::vector<SurfaceContact> contacts = Physics::CapsuleContacts({0.5f, 0.5f, 0.2f}, {0.5f, 0.5f, 0.2f}, 0.3f);
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_NEAR(Vector3::Dot(contacts[0].normal, hit.normal), 1.0f, 1e-5f) << "mirror " << mirror;
    EXPECT_NEAR(contacts[0].distance, 0.2f, 1e-5f);  // behind or in front, a face is a face
    // Scene queries look at all colliders, and both triangles would lie in the same place, so the
    // old one has to go before the next is counted.
    Destroy(o);
    StepFrame();
  }
}

TEST_F(CapsuleContactsTest, PlanesBoundedAndUnbounded) {
  SceneObject* o = CreateObject("Floor");
  o->GetTransform().SetPosition({0, -1, 0});
  auto* plane = o->AddComponent<PlaneCollider>();
  plane->SetSize({0, 0});  // unbounded
  // The floor is at y = -1 and the capsule's lower end at y = 0, giving a distance of 1, within
  // the radius of 1.5. Being 1000 units out shows that the size of zero sets no edge.
  auto contacts = Physics::CapsuleContacts({1000, 0, -500}, {1000, 3, -500}, 1.5f);
  ASSERT_FALSE(contacts.empty());
  for (const SurfaceContact& c : contacts) {
    EXPECT_NEAR(c.distance, 1.0f, 1e-4f);
    EXPECT_NEAR(c.normal.y, 1.0f, 1e-6f);
  }
  // The centre is 2 above the floor, beyond the radius of 1.5.
  EXPECT_FALSE(Physics::CheckSphere({0, 1, 0}, 1.5f));
  plane->SetSize({2, 2});
  // Past the edge at x = 1: the edge is nearest (each of the two triangles has its own nearest
  // point; the one with the edge is nearer).
  contacts = Physics::CapsuleContacts({1.3f, -1, 0}, {1.3f, -1, 0}, 0.5f);
  ASSERT_FALSE(contacts.empty());
  const auto nearest = std::min_element(contacts.begin(), contacts.end(),
                                        [](const SurfaceContact& l, const SurfaceContact& r) { return l.distance < r.distance; });
  EXPECT_NEAR(nearest->distance, 0.3f, 1e-5f);
  EXPECT_NEAR(nearest->point.x, 1.0f, 1e-5f);
  // The edge is at x = 1, so the centre is 0.6 away and a radius of 0.5 falls short.
  EXPECT_FALSE(Physics::CheckSphere({1.6f, -1, 0}, 0.5f));
}

TEST_F(CapsuleContactsTest, LayersDisabledAndDestroyedCollidersAreLeftOut) {
  SceneObject* a = CreateObject("A");
  auto* boxA = a->AddComponent<BoxCollider>();
  SceneObject* b = CreateObject("B");
  b->GetTransform().SetPosition({3, 0, 0});
  b->SetLayer(8);
  b->AddComponent<BoxCollider>();
  // With unit boxes at x = 0 and x = 3, the facing sides are at 0.5 and 2.5, each 1.0 from here.
  // The radius of 1.1 reaches those but not the neighbouring faces, whose nearest edge is sqrt(1 +
  // 0.25), about 1.118, away. A larger radius would change the counts.
  const Vector3 between{1.5f, 0, 0};
  EXPECT_EQ(Physics::CapsuleContacts(between, between, 1.1f).size(), 4u);  // a face of each, two triangles a face
  const auto onlyB = Physics::CapsuleContacts(between, between, 1.1f, LayerMask::FromLayer(8));
  ASSERT_FALSE(onlyB.empty());
  for (const SurfaceContact& c : onlyB) EXPECT_EQ(c.collider->GetSceneObject(), b);
  b->SetActive(false);
  EXPECT_EQ(Physics::CapsuleContacts(between, between, 1.1f).size(), 2u);
  // B is already inactive, so removing A's collider leaves nothing to hit. The query comes before
  // the next frame is stepped, so a destroyed collider must drop out at once.
  Destroy(boxA);
  EXPECT_FALSE(Physics::CheckSphere(between, 1.1f));
  // Bad input finds nothing rather than everything.
  StepFrame();
  // B is brought back so that there is something to find. The final check, with valid input,
  // proves that the two refusals before it were not due to an empty scene.
  b->SetActive(true);
  EXPECT_FALSE(Physics::CheckSphere({NAN, 0, 0}, 1.0f));
  EXPECT_FALSE(Physics::CheckSphere(between, -1.0f));
  EXPECT_TRUE(Physics::CheckSphere(between, 1.1f));
}

TEST_F(CapsuleContactsTest, ContactsFollowAColliderThatMoves) {
  SceneObject* o = CreateObject("Box");
  o->AddComponent<BoxCollider>();
  EXPECT_TRUE(Physics::CheckSphere({0, 0, 0.8f}, 0.4f));
  o->GetTransform().SetPosition({0, 0, -1});
  EXPECT_FALSE(Physics::CheckSphere({0, 0, 0.8f}, 0.4f));
  EXPECT_TRUE(Physics::CheckSphere({0, 0, -0.2f}, 0.4f));
}

}  // namespace
}  // namespace jw
