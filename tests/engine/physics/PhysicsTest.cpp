/*
 * Runs rays through a live engine scene and checks which collider answers and what the hit
 * carries. Early tests use small shapes whose distances, normals and texture coordinates can be
 * worked out by hand. Later ones compare the world's collider tree with a plain loop over the
 * colliders, after moves, layer changes and switching off. The order within a test matters: a ray
 * is usually cast before a change, so that a tree built for the old state exists and a stale
 * answer would show.
 */
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "engine/math/Random.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/render/MeshBuilder.h"
#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

// One triangle facing -Z: A(0,0,0) B(0,2,0) C(2,0,0) with hand-picked UVs.
std::shared_ptr<Mesh> TriangleMesh() {
  // The corners are wound so that (B - A) x (C - A) = (0, 0, -4), which makes -Z the front. In the
  // UVs, u changes only towards C and v only towards B, so swapped weights would show up in the
  // result.
  auto m = std::make_shared<Mesh>("tri");
  m->SetVertices({{0, 0, 0}, {0, 2, 0}, {2, 0, 0}});
  m->SetUv({{0.1f, 0.2f}, {0.1f, 0.8f}, {0.7f, 0.2f}});
  m->SetTriangles({0, 1, 2});
  return m;
}

// Builds scenes for the tests below out of objects with one collider each. The helpers return
// plain pointers for the tests to adjust; a test does not delete them.
class PhysicsTest : public test::EngineFixture {
 protected:
  // The mesh pointer is shared, so a test can keep its own copy to edit the mesh later or give it
  // to a second collider.
  MeshCollider* AddMesh(const char* name, std::shared_ptr<Mesh> mesh) {
    auto* c = CreateObject(name)->AddComponent<MeshCollider>();
    c->SetSharedMesh(std::move(mesh));
    return c;
  }
  // With the default size the faces lie 0.5 from the position: a box at z = 3 is met at 2.5 by a
  // ray from the origin along +Z.
  BoxCollider* AddBox(const char* name, Vector3 position, Vector3 size = {1, 1, 1}) {
    SceneObject* o = CreateObject(name);
    o->GetTransform().SetPosition(position);
    auto* b = o->AddComponent<BoxCollider>();
    b->SetSize(size);
    return b;
  }
};

TEST_F(PhysicsTest, MeshHitCarriesTheBarycentricTextureCoordinate) {
  MeshCollider* c = AddMesh("tri", TriangleMesh());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.5f, 0.5f, -5.0f}, {0, 0, 1}, 100.0f, Physics::DefaultRaycastLayers, hit));
  // P = A + 0.25 (B - A) + 0.25 (C - A): weights 0.5, 0.25, 0.25.
  EXPECT_EQ(hit.collider, c);
  EXPECT_EQ(hit.triangleIndex, 0);
  EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);
  EXPECT_NEAR(hit.point.x, 0.5f, 1e-5f);
  EXPECT_NEAR(hit.barycentricCoordinate.x, 0.5f, 1e-5f);
  EXPECT_NEAR(hit.barycentricCoordinate.y, 0.25f, 1e-5f);
  EXPECT_NEAR(hit.barycentricCoordinate.z, 0.25f, 1e-5f);
  // The sums are 0.05 + 0.025 + 0.175 = 0.25 and 0.1 + 0.2 + 0.05 = 0.35; the scaled mesh test
  // expects the same pair.
  EXPECT_NEAR(hit.textureCoord.x, 0.5f * 0.1f + 0.25f * 0.1f + 0.25f * 0.7f, 1e-5f);
  EXPECT_NEAR(hit.textureCoord.y, 0.5f * 0.2f + 0.25f * 0.8f + 0.25f * 0.2f, 1e-5f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
  EXPECT_EQ(hit.GetTransform(), &c->GetTransform());
}

TEST_F(PhysicsTest, CornersAndEdgesGiveTheCornerUvs) {
  AddMesh("tri", TriangleMesh());
  struct Case {
    Vector3 origin;
    Vector2 uv;
  };
  // The corner rays are set in by a thousandth or two to land inside the triangle, which the
  // tolerance of 2e-3 covers. The last ray lies exactly on the edge and must still count as a hit.
  const Case cases[] = {
      {{0.001f, 0.001f, -1}, {0.1f, 0.2f}},
      {{0.001f, 1.998f, -1}, {0.1f, 0.8f}},
      {{1.998f, 0.001f, -1}, {0.7f, 0.2f}},
      {{1.0f, 1.0f, -1}, {0.4f, 0.5f}},  // middle of edge B-C
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.origin, {0, 0, 1}, hit)) << c.origin.x << "," << c.origin.y;
    EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 2e-3f);
    EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 2e-3f);
  }
}

TEST_F(PhysicsTest, TransformedAndScaledMeshKeepsWorldDistancesAndUvs) {
  MeshCollider* c = AddMesh("tri", TriangleMesh());
  Transform& t = c->GetTransform();
  t.SetPosition({10.0f, 1.0f, 0.0f});
  t.SetEulerAngles({0.0f, 90.0f, 0.0f});
  t.SetLocalScale({2.0f, 3.0f, 1.0f});
  // The same local point as above (weights 0.5, 0.25, 0.25) in world space.
  const Vector3 target = t.TransformPoint({0.5f, 0.5f, 0.0f});
  // The expected normal comes from the transformed corners, in the mesh's own winding, so it does
  // not depend on the normal the collider computes.
  const Vector3 worldNormal =
      Vector3::Cross(t.TransformPoint({0, 2, 0}) - t.TransformPoint({0, 0, 0}), t.TransformPoint({2, 0, 0}) - t.TransformPoint({0, 0, 0})).Normalized();
  const Vector3 origin = target + worldNormal * 4.0f;  // in front of the face
  RaycastHit hit;
  // The direction passed is 4 long, and the distance must still come back in world units.
  ASSERT_TRUE(Physics::Raycast(origin, target - origin, hit));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
  EXPECT_NEAR((hit.point - target).Magnitude(), 0.0f, 1e-4f);
  EXPECT_NEAR(hit.textureCoord.x, 0.25f, 1e-4f);
  EXPECT_NEAR(hit.textureCoord.y, 0.35f, 1e-4f);
  EXPECT_NEAR(Vector3::Dot(hit.normal, worldNormal), 1.0f, 1e-4f);
  // Moving the object moves the collider with it.
  t.SetPosition({10.0f, 21.0f, 0.0f});  // slid within its own plane
  // The triangle is 2 x 3 = 6 high in the world, so sliding it up by 20 takes it clear of the old
  // ray.
  EXPECT_FALSE(Physics::Raycast(origin, target - origin, hit));
}

TEST_F(PhysicsTest, NonUniformScaleKeepsTheNormalPerpendicularToTheSurface) {
  SceneObject* o = CreateObject("slab");
  auto* c = o->AddComponent<MeshCollider>();
  c->SetSharedMesh(MeshBuilder::Box({1, 1, 1}));
  // The stretch is along local X and the turn is about Z. A normal that was scaled like a position
  // would lean away from the surface here, which an unrotated or evenly scaled box could not show.
  o->GetTransform().SetEulerAngles({0, 0, 45});
  o->GetTransform().SetLocalScale({4, 1, 1});
  o->GetTransform().SetPosition({0, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.3f, 10.0f, 0.0f}, {0, -1, 0}, hit));
  // The top face's world edges both lie in the surface: the normal is perpendicular to them.
  const Vector3 e1 = o->GetTransform().TransformDirection(Vector3::Scale({1, 0, 0}, {4, 1, 1}));
  // Scaling the X axis changes its length and not its direction, so e1 runs along the slab's long
  // edge.
  EXPECT_NEAR(Vector3::Dot(hit.normal, e1.Normalized()), 0.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.Magnitude(), 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, NearestHitWinsAmongOverlappingColliders) {
  // The far box is added first, so taking the first collider that answers would give the wrong
  // one.
  AddBox("far", {0, 0, 5});
  AddBox("near", {0, 0, 3});
  auto plane = std::make_shared<Mesh>("wall");
  plane->SetVertices({{-5, -5, 4}, {-5, 5, 4}, {5, -5, 4}, {5, 5, 4}});
  // Both triangles are wound to face -Z, towards the ray; from behind, a one-sided mesh would not
  // be hit.
  plane->SetTriangles({0, 1, 2, 2, 1, 3});
  AddMesh("wall", plane);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->GetSceneObject()->Name(), "near");
  EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
  // A box has no triangles or UVs, so its hit reports -1 and a zero coordinate.
  EXPECT_EQ(hit.triangleIndex, -1);
  EXPECT_EQ(hit.textureCoord, (Vector2{0, 0}));
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-6f);

  const auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
  // One hit for each collider, sorted by distance: the near box at 2.5, the wall at 4 and the far
  // box's face at 4.5.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_NEAR(all[0].distance, 2.5f, 1e-5f);
  EXPECT_NEAR(all[1].distance, 4.0f, 1e-5f);
  EXPECT_NEAR(all[2].distance, 4.5f, 1e-5f);
}

TEST_F(PhysicsTest, EqualDistancesKeepTheColliderEnabledFirst) {
  // Two boxes in the same place give equal distances, so the order of enabling has to decide.
  BoxCollider* first = AddBox("first", {0, 0, 3});
  AddBox("second", {0, 0, 3});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, first);
}

TEST_F(PhysicsTest, LayerMasksChooseWhatIsHit) {
  // Three boxes stand in line on layers 2, 4 and 0, so each mask that leaves out the nearer ones
  // uncovers the next. The wall keeps the layer a new object starts with.
  BoxCollider* ignored = AddBox("ignored", {0, 0, 2});
  ignored->GetSceneObject()->SetLayer(Layers::IgnoreRaycast);
  BoxCollider* water = AddBox("water", {0, 0, 4});
  water->GetSceneObject()->SetLayer(4);
  BoxCollider* wall = AddBox("wall", {0, 0, 6});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));  // default mask skips layer 2
  EXPECT_EQ(hit.collider, water);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, Physics::Infinity, Physics::AllLayers, hit));
  EXPECT_EQ(hit.collider, ignored);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, Physics::Infinity, LayerMask::FromLayer(0), hit));
  EXPECT_EQ(hit.collider, wall);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, Physics::Infinity, 0, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, Physics::Infinity, LayerMask::GetMask({"UI"}), hit));
}

TEST_F(PhysicsTest, MissesLeaveTheHitUntouched) {
  AddBox("box", {0, 0, 5});
  RaycastHit hit;
  // A distance no real hit can have, so a write by any of the failing rays is noticed at the end.
  hit.distance = -7.0f;
  // Comparisons with NaN are false, so a guard such as "distance < 0" alone would let it through.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    Vector3 origin, direction;
    float maxDistance;
  };
  // The box's front face is at 4.5, so 4.49 falls just short; the final ray uses exactly 4.5.
  const Case cases[] = {
      {"pointing away", {0, 0, 0}, {0, 0, -1}, Physics::Infinity},
      {"too short", {0, 0, 0}, {0, 0, 1}, 4.49f},
      {"beside it", {2, 0, 0}, {0, 0, 1}, Physics::Infinity},
      {"zero direction", {0, 0, 0}, {0, 0, 0}, Physics::Infinity},
      {"negative distance", {0, 0, 0}, {0, 0, 1}, -1.0f},
      {"NaN distance", {0, 0, 0}, {0, 0, 1}, nan},
      {"NaN direction", {0, 0, 0}, {nan, 0, 1}, Physics::Infinity},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Physics::Raycast(c.origin, c.direction, c.maxDistance, Physics::DefaultRaycastLayers, hit)) << c.what;
  }
  EXPECT_EQ(hit.distance, -7.0f);
  // Exactly at the maximum still counts; the direction need not be unit length.
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 9}, 4.5f, Physics::DefaultRaycastLayers, hit));
}

TEST_F(PhysicsTest, InactiveObjectsAndDisabledCollidersAreNotHit) {
  BoxCollider* box = AddBox("box", {0, 0, 5});
  RaycastHit hit;
  box->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  box->SetEnabled(true);
  SceneObject* parent = CreateObject("parent");
  box->GetTransform().SetParent(&parent->GetTransform());
  // The box itself stays enabled; it is out of play through its parent alone.
  parent->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  parent->SetActive(true);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  Destroy(parent);
  // The destroyed objects are gone once a frame has been stepped, and the box goes with its
  // parent, which leaves the world's list empty.
  StepFrame();
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_TRUE(engine.Service<PhysicsWorld>().Colliders().empty());
}

TEST_F(PhysicsTest, MeshFacesAreHitFromTheFrontUnlessTwoSided) {
  MeshCollider* c = AddMesh("tri", TriangleMesh());
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0.5f, 0.5f, 5.0f}, {0, 0, -1}, hit));
  c->SetTwoSided(true);
  // A two-sided mesh also answers from behind: the normal is turned towards the ray, while the
  // texture coordinate stays that of the surface point.
  ASSERT_TRUE(Physics::Raycast({0.5f, 0.5f, 5.0f}, {0, 0, -1}, hit));
  EXPECT_NEAR(hit.normal.z, 1.0f, 1e-6f);  // facing the ray
  EXPECT_NEAR(hit.textureCoord.x, 0.25f, 1e-5f);
}

TEST_F(PhysicsTest, MirroredMeshIsStillHitOnItsOutside) {
  MeshCollider* c = AddMesh("box", MeshBuilder::Box({1, 1, 1}));
  // A negative scale reverses the winding of every triangle as seen in the world. Without allowing
  // for that, the ray would pass the outer face and meet the inner side of the far one.
  c->GetTransform().SetLocalScale({-1.0f, 1.0f, 1.0f});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3, 0.1f, 0.1f}, {-1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
  EXPECT_NEAR(hit.normal.x, 1.0f, 1e-5f);
  EXPECT_FALSE(Physics::Raycast({0, 0.1f, 0.1f}, {-1, 0, 0}, hit));  // from inside: back faces
}

TEST_F(PhysicsTest, RayFromInsideABoxPassesToTheNextCollider) {
  AddBox("around", {0, 0, 0}, {4, 4, 4});
  BoxCollider* next = AddBox("next", {0, 0, 10});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  // The ray starts within the first box and leaves through its wall, which does not count as a
  // hit.
  EXPECT_EQ(hit.collider, next);
}

TEST_F(PhysicsTest, BoxHitOnEveryFaceHasThatFacesNormal) {
  AddBox("box", {0, 0, 0}, {2, 2, 2});
  const Vector3 dirs[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3 d : dirs) {
    RaycastHit hit;
    // Each ray starts 5 out from the centre and meets a face 1 out, hence 4, and the normal must
    // point back along it.
    ASSERT_TRUE(Physics::Raycast(d * -5.0f, d, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(hit.normal, -d), 1.0f, 1e-6f);
  }
}

TEST_F(PhysicsTest, PlaneIsHitFromBothSidesWithinItsSize) {
  SceneObject* floor = CreateObject("floor");
  auto* plane = floor->AddComponent<PlaneCollider>();
  // The size is the full width, so the plane reaches 2 from its centre: 0.5 is on it and 2.5 is
  // beyond.
  plane->SetSize({4, 4});
  floor->GetTransform().SetPosition({0, 1, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.5f, 3, 0.5f}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.distance, 2.0f, 1e-5f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-6f);
  ASSERT_TRUE(Physics::Raycast({0.5f, -3, 0.5f}, {0, 1, 0}, hit));
  EXPECT_NEAR(hit.normal.y, -1.0f, 1e-6f);
  EXPECT_FALSE(Physics::Raycast({2.5f, 3, 0}, {0, -1, 0}, hit));
  plane->SetSize({0, 0});  // unbounded
  EXPECT_TRUE(Physics::Raycast({250, 3, -90}, {0, -1, 0}, hit));
  EXPECT_FALSE(Physics::Raycast({0, 3, 0}, {1, 0, 0}, hit));  // parallel
}

TEST_F(PhysicsTest, ChangingTheMeshRebuildsItsTree) {
  auto mesh = TriangleMesh();
  AddMesh("tri", mesh);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.5f, 0.5f, -5}, {0, 0, 1}, hit));
  // Only the mesh is edited and the collider is not told. The next ray must see the new z of 2, at
  // a distance of 2 + 5 = 7.
  mesh->SetVertices({{0, 0, 2}, {0, 2, 2}, {2, 0, 2}});
  ASSERT_TRUE(Physics::Raycast({0.5f, 0.5f, -5}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 7.0f, 1e-5f);
}

TEST_F(PhysicsTest, CollidersOfOneMeshShareATree) {
  auto mesh = MeshBuilder::Box({1, 1, 1});
  MeshCollider* a = AddMesh("a", mesh);
  MeshCollider* b = AddMesh("b", mesh);
  // The same pointer means one tree serves both colliders, whatever their transforms.
  EXPECT_EQ(a->GetBvh(), b->GetBvh());
  EXPECT_EQ(engine.Service<PhysicsWorld>().CachedBvhCount(), 1u);
}

TEST_F(PhysicsTest, WorldBoundsFollowTheTransform) {
  BoxCollider* box = AddBox("box", {5, 0, 0}, {2, 2, 2});
  box->GetTransform().SetLocalScale({3, 1, 1});
  const Bounds b = box->WorldBounds();
  // Half the size times the scale is 1 x 3 = 3, so the box spans 5 - 3 to 5 + 3.
  EXPECT_NEAR(b.min.x, 2.0f, 1e-5f);
  EXPECT_NEAR(b.max.x, 8.0f, 1e-5f);
}

// The answer of asking every collider in turn, as the world did before it had a tree: the nearest
// hit, of equal distances the collider enabled first.
bool EveryCollider(PhysicsWorld& world, Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& out) {
  const Ray ray(origin, direction);
  bool found = false;
  for (const Collider* c : world.Colliders()) {
    if (c->IsDestroyRequested() || !LayerMask(layerMask).Contains(c->GetSceneObject()->Layer())) continue;
    RaycastHit hit;
    // The strict comparison keeps the earlier collider in the list on equal distances. The output
    // is written on a hit and otherwise left alone.
    if (c->Raycast(ray, maxDistance, hit) && (!found || hit.distance < out.distance)) {
      out = hit;
      found = true;
    }
  }
  return found;
}

// A jumble of boxes, planes and meshes, rotated, scaled (also mirrored) and on several layers.
void AddJumble(Random& rng, int count) {
  const std::shared_ptr<Mesh> meshes[] = {MeshBuilder::RoundedBox({1.2f, 0.6f, 2.0f}, 0.15f, 3), MeshBuilder::Cylinder(0.4f, 1.0f, 12),
                                          TriangleMesh()};
  for (int i = 0; i < count; ++i) {
    SceneObject* o = CreateObject("thing");
    Transform& t = o->GetTransform();
    // Values inside braces are evaluated from left to right, so a given seed gives the same scene
    // on each run.
    t.SetPosition({rng.Range(-6.0f, 6.0f), rng.Range(-6.0f, 6.0f), rng.Range(-6.0f, 6.0f)});
    t.SetEulerAngles({rng.Range(0.0f, 360.0f), rng.Range(0.0f, 360.0f), rng.Range(0.0f, 360.0f)});
    t.SetLocalScale({rng.Range(0.5f, 2.0f) * (i % 7 == 0 ? -1.0f : 1.0f), rng.Range(0.5f, 2.0f), rng.Range(0.5f, 2.0f)});
    // Every fifth thing goes on layer 2, which the default mask skips; the rest are spread over
    // layers 0 to 2.
    o->SetLayer(i % 5 == 0 ? 2 : i % 3);
    // Of 80 things, 20 become boxes, 20 planes and 40 meshes.
    switch (i % 4) {
      case 0: o->AddComponent<BoxCollider>()->SetSize({rng.Range(0.2f, 2.0f), rng.Range(0.2f, 2.0f), rng.Range(0.2f, 2.0f)}); break;
      case 1: o->AddComponent<PlaneCollider>()->SetSize({rng.Range(0.5f, 3.0f), rng.Range(0.5f, 3.0f)}); break;
      default: {
        auto* m = o->AddComponent<MeshCollider>();
        m->SetSharedMesh(meshes[static_cast<size_t>(i) % 3]);
        m->SetTwoSided(i % 3 == 0);
      }
    }
  }
}

void ExpectSameAsEveryCollider(PhysicsWorld& world, Random& rng, int rays) {
  int hits = 0;
  // The mask changes with a period of three and the distance limit with one of four, so twelve
  // rays cover each pairing.
  const int masks[] = {Physics::DefaultRaycastLayers, Physics::AllLayers, LayerMask::FromLayer(1)};
  for (int i = 0; i < rays; ++i) {
    const Vector3 o{rng.Range(-10.0f, 10.0f), rng.Range(-10.0f, 10.0f), rng.Range(-10.0f, 10.0f)};
    // Targets are drawn from a smaller cube than the origins, which sends the rays through the
    // crowded middle.
    const Vector3 target{rng.Range(-5.0f, 5.0f), rng.Range(-5.0f, 5.0f), rng.Range(-5.0f, 5.0f)};
    const float maxDistance = i % 4 == 0 ? rng.Range(1.0f, 10.0f) : Physics::Infinity;
    const int mask = masks[i % 3];
    RaycastHit a, b;
    const bool ha = Physics::Raycast(o, target - o, maxDistance, mask, a);
    const bool hb = EveryCollider(world, o, target - o, maxDistance, mask, b);
    ASSERT_EQ(ha, hb) << "ray " << i;
    const auto all = Physics::RaycastAll(o, target - o, maxDistance, mask);
    ASSERT_EQ(all.empty(), !ha) << "ray " << i;
    if (!ha) continue;
    ++hits;
    // The comparisons are exact, without tolerance: the tree may narrow down which colliders are
    // asked but must not alter the answer they give.
    EXPECT_EQ(a.collider, b.collider) << "ray " << i;
    EXPECT_EQ(a.distance, b.distance) << "ray " << i;
    EXPECT_EQ(a.triangleIndex, b.triangleIndex) << "ray " << i;
    EXPECT_EQ(a.point, b.point) << "ray " << i;
    EXPECT_EQ(a.normal, b.normal) << "ray " << i;
    EXPECT_EQ(a.textureCoord, b.textureCoord) << "ray " << i;
    EXPECT_EQ(all.front().collider, a.collider) << "ray " << i;
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; }));
  }
  // Guards against a run in which nearly all rays miss and both sides agree on nothing.
  EXPECT_GT(hits, rays / 5);
}

TEST_F(PhysicsTest, TheTreeOverCollidersAgreesWithAskingEveryCollider) {
  // The one generator runs on through all three rounds, so each round casts different rays.
  Random rng(17);
  AddJumble(rng, 80);
  PhysicsWorld& world = engine.Service<PhysicsWorld>();
  ExpectSameAsEveryCollider(world, rng, 1500);
  // Move, reshape and relayer some of them between rays, then switch some off: the tree follows.
  int i = 0;
  for (Collider* c : std::vector<Collider*>(world.Colliders())) {
    // Changes the third, sixth, ninth collider and so on; of these, every second one also moves to
    // layer 1.
    if (++i % 3 != 0) continue;
    c->GetTransform().Translate({rng.Range(-2.0f, 2.0f), 0.0f, rng.Range(-2.0f, 2.0f)}, Space::World);
    if (auto* box = dynamic_cast<BoxCollider*>(c)) box->SetCenter({0.0f, 1.0f, 0.0f});
    if (i % 2 == 0) c->GetSceneObject()->SetLayer(1);
  }
  ExpectSameAsEveryCollider(world, rng, 1500);
  i = 0;
  // A disabled collider leaves the world's list, so the loop runs over a copy.
  for (Collider* c : std::vector<Collider*>(world.Colliders())) {
    if (++i % 4 == 0) c->SetEnabled(false);
  }
  ExpectSameAsEveryCollider(world, rng, 500);
}

TEST_F(PhysicsTest, TheTreeFollowsEveryKindOfChangeBeforeTheNextRay) {
  struct Case {
    const char* what;
    Vector3 start;  // the box's position; the ray runs along the z axis
    // Applies one change to the box or to its parent, so that each kind is tried by itself on a
    // fresh pair.
    std::function<void(SceneObject& holder, SceneObject& box)> change;
    bool hitAfter;
  };
  // The box is 1 wide, so 4 to the side is well clear of the ray. Moving the parent or the centre
  // by -4 brings it back to 0, and a width of 9 reaches from -0.5 to 8.5.
  const Vector3 onLine{0, 0, 5}, offLine{4, 0, 5};
  const Case cases[] = {
      {"moved onto the line", offLine, [](SceneObject&, SceneObject& b) { b.GetTransform().SetPosition({0, 0, 5}); }, true},
      {"its parent moved", offLine, [](SceneObject& h, SceneObject&) { h.GetTransform().SetPosition({-4, 0, 0}); }, true},
      {"recentred", offLine, [](SceneObject&, SceneObject& b) { b.GetComponent<BoxCollider>()->SetCenter({-4, 0, 0}); }, true},
      {"grown", offLine, [](SceneObject&, SceneObject& b) { b.GetComponent<BoxCollider>()->SetSize({9, 1, 1}); }, true},
      {"rotated", {2, 0, 5}, [](SceneObject&, SceneObject& b) {
         // The centre offset puts the box at 2 + 2 = 4; half a turn about the object swings it to
         // 2 - 2 = 0, onto the ray.
         b.GetComponent<BoxCollider>()->SetCenter({2, 0, 0});
         b.GetTransform().SetEulerAngles({0, 180, 0});
       }, true},
      {"moved away", onLine, [](SceneObject&, SceneObject& b) { b.GetTransform().SetPosition({4, 0, 5}); }, false},
      {"put on the ignored layer", onLine, [](SceneObject&, SceneObject& b) { b.SetLayer(2); }, false},
      {"switched off", onLine, [](SceneObject&, SceneObject& b) { b.SetActive(false); }, false},
      {"switched off and on", onLine, [](SceneObject&, SceneObject& b) {
         b.SetActive(false);
         RaycastHit h;
         // The ray in between makes the world answer while the box is off; without it, switching
         // off and on could cancel out unnoticed.
         EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, h));
         b.SetActive(true);
       }, true},
  };
  for (const Case& c : cases) {
    SceneObject* holder = CreateObject("holder");
    SceneObject* box = CreateObject("box", &holder->GetTransform());
    box->GetTransform().SetPosition(c.start);
    box->AddComponent<BoxCollider>();
    RaycastHit hit;
    // This ray comes before the change on purpose: it makes the world answer for the old state,
    // which must not survive the change.
    ASSERT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit), c.start == onLine) << c.what;
    c.change(*holder, *box);
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit), c.hitAfter) << c.what;
    Destroy(holder);
    // Clears the pair away, so the next case starts without a leftover box on the line.
    StepFrame();
  }
}

TEST_F(PhysicsTest, AMeshEditedInPlaceIsFoundWhereItWentTo) {
  auto mesh = TriangleMesh();
  AddMesh("tri", mesh);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.5f, 0.5f, -5}, {0, 0, 1}, hit));
  EXPECT_FALSE(Physics::Raycast({10.5f, 0.5f, -5}, {0, 0, 1}, hit));
  // The collider's transform stays as it was, so the change has to be picked up from the mesh, for
  // its outer bounds as well as its triangles.
  mesh->SetVertices({{10, 0, 0}, {10, 2, 0}, {12, 0, 0}});  // out of its old box
  EXPECT_FALSE(Physics::Raycast({0.5f, 0.5f, -5}, {0, 0, 1}, hit));
  ASSERT_TRUE(Physics::Raycast({10.5f, 0.5f, -5}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);
}

TEST_F(PhysicsTest, MovingOtherObjectsDoesNotRebuildTheTree) {
  AddBox("box", {0, 0, 5});
  // The player has no collider, so its moves cannot affect any ray.
  SceneObject* player = CreateObject("player");
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  const PhysicsWorld& world = engine.Service<PhysicsWorld>();
  // Read after the first ray, so the initial build is already counted.
  const uint64_t builds = world.BroadPhaseBuilds();
  for (int i = 0; i < 10; ++i) {
    player->GetTransform().SetPosition({static_cast<float>(i), 0, 0});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  }
  EXPECT_EQ(world.BroadPhaseBuilds(), builds);
  hit.collider->GetTransform().SetPosition({0, 0, 6});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 5.5f, 1e-5f);
  // Moving a collider costs exactly one more build, made by the time the next ray is answered.
  EXPECT_EQ(world.BroadPhaseBuilds(), builds + 1);
}

}  // namespace
}  // namespace jw
