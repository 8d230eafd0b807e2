// Ray casts against a mesh of about 100,000 triangles and against the shipped car, each row
// measured as a ratio to an anchor in the same run:
//   BM_RayVsEmbree        our Bvh::Raycast against Embree's rtcIntersect1 on the same mesh and rays
//                         (from a shell towards the mesh; ...Inside and ...Outside: incoherent
//                         rays from points inside and outside it)
//   BM_BuildVsEmbree      Bvh::Build against Embree's scene commit on the same triangles
//   BM_CarRayVsEmbree     the game's Physics::Raycast over the car's colliders against Embree on
//                         every part merged into one world-space mesh, same rays
//   BM_MergedCar...       our Bvh on those merged triangles against Embree (a player's rays and
//                         incoherent ones from in and around the car)
// Each iteration times one batch of ours and one of the anchor, back to back; the counters
// `ours`, `anchor` (per ray or per build) and `ratio` are medians over the iterations.
// Embree is an optional dependency of this program only (libembree-dev); without it the
// anchors are skipped and only our own figures are reported.
// Budgets: every BVH ray set within 1.2 x Embree, build within 1.5 x, the game's ray on the car
// within 2 x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#if JETWASH_HAVE_EMBREE
#include <embree3/rtcore.h>
#endif

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Bvh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Mesh.h"
#include "game/model/levels/ContentDatabase.h"
#include "game/model/levels/ObjectRecipeBuilder.h"

using namespace jetwash;

namespace {

using jw::Vector3;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Per-iteration figures of a pair, reported as medians.
struct PairTimes {
  std::vector<double> ours, anchor;
  void Report(benchmark::State& state, double scale) const {
    const double o = Median(ours) * scale;
    state.counters["ours"] = o;
    if (!anchor.empty()) {
      const double a = Median(anchor) * scale;
      state.counters["anchor"] = a;
      state.counters["ratio"] = a > 0.0 ? o / a : 0.0;
    }
  }
};

// A lumpy sphere (radius about 1): 2 * 224 * 224 = 100,352 triangles.
std::shared_ptr<jw::Mesh> LumpySphere() {
  constexpr int kRings = 224, kSegments = 224;
  std::vector<Vector3> v;
  std::vector<uint32_t> idx;
  for (int r = 0; r <= kRings; ++r) {
    const float theta = jw::Mathf::PI * static_cast<float>(r) / kRings;
    for (int s = 0; s <= kSegments; ++s) {
      const float phi = 2.0f * jw::Mathf::PI * static_cast<float>(s) / kSegments;
      const float bump = 1.0f + 0.05f * std::sin(7.0f * theta) * std::cos(5.0f * phi);
      v.push_back(Vector3{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)} * bump);
    }
  }
  for (int r = 0; r < kRings; ++r) {
    for (int s = 0; s < kSegments; ++s) {
      const uint32_t a = static_cast<uint32_t>(r * (kSegments + 1) + s), b = a + 1, c = a + kSegments + 1, d = c + 1;
      idx.insert(idx.end(), {a, c, b, b, c, d});
    }
  }
  // Fronts outward (Cross(b - a, c - a) away from the centre), as authored meshes are.
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    const Vector3 f = Vector3::Cross(v[idx[t + 1]] - v[idx[t]], v[idx[t + 2]] - v[idx[t]]);
    if (Vector3::Dot(f, v[idx[t]] + v[idx[t + 1]] + v[idx[t + 2]]) < 0.0f) std::swap(idx[t + 1], idx[t + 2]);
  }
  auto mesh = std::make_shared<jw::Mesh>("lumpy");
  mesh->SetVertices(std::move(v));
  mesh->SetTriangles(std::move(idx));
  return mesh;
}

struct RaySet {
  std::vector<Vector3> origins, directions;
};

// From a shell of radius 3 towards points within radius 1.2: most hit, some miss.
RaySet Rays(size_t count) {
  jw::Random rng(99);
  RaySet set;
  for (size_t i = 0; i < count; ++i) {
    const auto onSphere = [&](float radius) {
      Vector3 p;
      do p = {rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f)};
      while (p.SqrMagnitude() > 1.0f || p.SqrMagnitude() < 1e-4f);
      return p.Normalized() * radius;
    };
    const Vector3 o = onSphere(3.0f);
    const Vector3 target = onSphere(1.0f) * rng.Range(0.0f, 1.2f);
    set.origins.push_back(o);
    set.directions.push_back((target - o).Normalized());
  }
  return set;
}

const std::shared_ptr<jw::Mesh>& SharedMesh() {
  static const auto mesh = LumpySphere();
  return mesh;
}

const jw::Bvh& SharedBvh() {
  static const jw::Bvh bvh = [] {
    jw::Bvh b;
    b.Build(SharedMesh()->Vertices(), SharedMesh()->Triangles());
    return b;
  }();
  return bvh;
}

#if JETWASH_HAVE_EMBREE
// One device for the program, single threaded like our builder.
RTCDevice Device() {
  static RTCDevice device = rtcNewDevice("threads=1");
  return device;
}

// robust: Embree's watertight mode, the guarantee our triangle and box tests give.
RTCScene EmbreeScene(const std::vector<Vector3>& vertices, const std::vector<uint32_t>& indices, bool robust = false) {
  RTCScene scene = rtcNewScene(Device());
  if (robust) rtcSetSceneFlags(scene, RTC_SCENE_FLAG_ROBUST);
  RTCGeometry geom = rtcNewGeometry(Device(), RTC_GEOMETRY_TYPE_TRIANGLE);
  auto* vb = static_cast<float*>(
      rtcSetNewGeometryBuffer(geom, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), vertices.size()));
  for (size_t i = 0; i < vertices.size(); ++i) {
    vb[i * 3] = vertices[i].x;
    vb[i * 3 + 1] = vertices[i].y;
    vb[i * 3 + 2] = vertices[i].z;
  }
  auto* ib = static_cast<unsigned*>(
      rtcSetNewGeometryBuffer(geom, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), indices.size() / 3));
  std::copy(indices.begin(), indices.end(), ib);
  rtcCommitGeometry(geom);
  rtcAttachGeometry(scene, geom);
  rtcReleaseGeometry(geom);
  rtcCommitScene(scene);
  return scene;
}

bool EmbreeRay(RTCScene scene, Vector3 o, Vector3 d, float maxT, float& t) {
  RTCIntersectContext context;
  rtcInitIntersectContext(&context);
  RTCRayHit rh;
  rh.ray.org_x = o.x;
  rh.ray.org_y = o.y;
  rh.ray.org_z = o.z;
  rh.ray.dir_x = d.x;
  rh.ray.dir_y = d.y;
  rh.ray.dir_z = d.z;
  rh.ray.tnear = 0.0f;
  rh.ray.tfar = maxT;
  rh.ray.mask = ~0u;
  rh.ray.time = 0.0f;
  rh.ray.flags = 0;
  rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
  rh.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
  rtcIntersect1(scene, &context, &rh);
  t = rh.ray.tfar;
  return rh.hit.geomID != RTC_INVALID_GEOMETRY_ID;
}
#endif

constexpr size_t kRays = 4096;

// Our BVH and Embree (its fast and its watertight mode) on the same triangles and rays, one
// batch of each back to back per iteration.
void RaysVsEmbree(benchmark::State& state, const std::vector<Vector3>& vertices, const std::vector<uint32_t>& indices,
                  const jw::Bvh& bvh, const RaySet& rays, float maxT) {
  const size_t count = rays.origins.size();
#if JETWASH_HAVE_EMBREE
  RTCScene scene = EmbreeScene(vertices, indices);
  RTCScene robust = EmbreeScene(vertices, indices, true);
  std::vector<double> robustTimes;
#else
  (void)vertices;
  (void)indices;
#endif
  PairTimes times;
  size_t hits = 0;
  [[maybe_unused]] size_t anchorHits = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    for (size_t i = 0; i < count; ++i) {
      jw::Bvh::Hit hit;
      hits += bvh.Raycast(rays.origins[i], rays.directions[i], maxT, hit) ? 1 : 0;
      benchmark::DoNotOptimize(hit);
    }
    const auto b = Clock::now();
    times.ours.push_back(Seconds(a, b));
#if JETWASH_HAVE_EMBREE
    for (size_t i = 0; i < count; ++i) {
      float t;
      anchorHits += EmbreeRay(scene, rays.origins[i], rays.directions[i], maxT, t) ? 1 : 0;
      benchmark::DoNotOptimize(t);
    }
    const auto c = Clock::now();
    times.anchor.push_back(Seconds(b, c));
    for (size_t i = 0; i < count; ++i) {
      float t;
      benchmark::DoNotOptimize(EmbreeRay(robust, rays.origins[i], rays.directions[i], maxT, t));
      benchmark::DoNotOptimize(t);
    }
    robustTimes.push_back(Seconds(c, Clock::now()));
#endif
  }
  const double perRay = 1e6 / static_cast<double>(count);
#if JETWASH_HAVE_EMBREE
  rtcReleaseScene(scene);
  rtcReleaseScene(robust);
  const double robustUs = Median(robustTimes) * perRay;
  state.counters["anchorRobust"] = robustUs;
  state.counters["ratioRobust"] = robustUs > 0.0 ? Median(times.ours) * perRay / robustUs : 0.0;
  if (hits != anchorHits) state.counters["hitDifference"] = static_cast<double>(hits) - static_cast<double>(anchorHits);
#endif
  times.Report(state, perRay);  // microseconds per ray
  state.counters["triangles"] = bvh.TriangleCount();
  state.counters["hitShare"] = static_cast<double>(hits) / static_cast<double>(state.iterations() * count);
}

// Uniform directions from origins at `minRadius` to `maxRadius` from the centre: rays that go
// every way at once, as reach and visibility casts do (inside: every ray hits from behind or
// in front; outside: most miss).
RaySet Incoherent(size_t count, Vector3 centre, float minRadius, float maxRadius, Vector3 stretch, uint32_t seed) {
  jw::Random rng(seed);
  RaySet set;
  const auto unit = [&] {
    Vector3 p;
    do p = {rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f)};
    while (p.SqrMagnitude() > 1.0f || p.SqrMagnitude() < 1e-4f);
    return p.Normalized();
  };
  for (size_t i = 0; i < count; ++i) {
    const Vector3 u = unit() * rng.Range(minRadius, maxRadius);
    set.origins.push_back(centre + Vector3{u.x * stretch.x, u.y * stretch.y, u.z * stretch.z});
    set.directions.push_back(unit());
  }
  return set;
}

void BM_RayVsEmbree(benchmark::State& state) {
  RaysVsEmbree(state, SharedMesh()->Vertices(), SharedMesh()->Triangles(), SharedBvh(), Rays(kRays), 100.0f);
}
BENCHMARK(BM_RayVsEmbree)->Unit(benchmark::kMillisecond);

void BM_RayVsEmbreeInside(benchmark::State& state) {
  RaysVsEmbree(state, SharedMesh()->Vertices(), SharedMesh()->Triangles(), SharedBvh(),
               Incoherent(kRays, {}, 0.0f, 0.9f, {1.0f, 1.0f, 1.0f}, 5), 100.0f);
}
BENCHMARK(BM_RayVsEmbreeInside)->Unit(benchmark::kMillisecond);

void BM_RayVsEmbreeOutside(benchmark::State& state) {
  RaysVsEmbree(state, SharedMesh()->Vertices(), SharedMesh()->Triangles(), SharedBvh(),
               Incoherent(kRays, {}, 1.2f, 3.0f, {1.0f, 1.0f, 1.0f}, 6), 100.0f);
}
BENCHMARK(BM_RayVsEmbreeOutside)->Unit(benchmark::kMillisecond);

void BM_BuildVsEmbree(benchmark::State& state) {
  const auto& mesh = *SharedMesh();
  PairTimes times;
  for (auto _ : state) {
    const auto a = Clock::now();
    {
      jw::Bvh bvh;
      bvh.Build(mesh.Vertices(), mesh.Triangles());
      benchmark::DoNotOptimize(bvh.NodeCount());
    }
    const auto b = Clock::now();
    times.ours.push_back(Seconds(a, b));
#if JETWASH_HAVE_EMBREE
    // The vertex and index copies are part of what Embree needs before a build, as ours.
    RTCScene scene = EmbreeScene(mesh.Vertices(), mesh.Triangles());
    rtcReleaseScene(scene);
    times.anchor.push_back(Seconds(b, Clock::now()));
#endif
  }
  times.Report(state, 1e3);  // milliseconds per build
  state.counters["triangles"] = mesh.TriangleCount();
}
BENCHMARK(BM_BuildVsEmbree)->Unit(benchmark::kMillisecond)->Iterations(15);

// The shipped car as a level builds it: one MeshCollider per part, in its recipe pose.
struct CarScene {
  std::unique_ptr<jw::Engine> engine;
  std::vector<Vector3> mergedVertices;
  std::vector<uint32_t> mergedIndices;
  jw::Bounds bounds;
  int colliders = 0;
};

std::unique_ptr<CarScene> MakeCar() {
  static const std::shared_ptr<ContentDatabase> content = [] {
    auto c = std::make_shared<ContentDatabase>();
    const auto folder = ContentDatabase::FindContentFolder();
    if (!folder || !c->Load(*folder)) c.reset();
    return c;
  }();
  if (!content) return nullptr;
  const auto recipe = content->FindRecipe("car_hatchback");
  if (!recipe) return nullptr;
  auto car = std::make_unique<CarScene>();
  car->engine = std::make_unique<jw::Engine>();
  jw::SceneObject* root = ObjectRecipeBuilder::Build(*recipe, nullptr, true);
  root->GetTransform().SetPosition({2.0f, 0.0f, -1.0f});
  root->GetTransform().SetEulerAngles({0.0f, 25.0f, 0.0f});
  for (jw::Collider* c : car->engine->Service<jw::PhysicsWorld>().Colliders()) {
    const auto* mc = dynamic_cast<const jw::MeshCollider*>(c);
    if (mc == nullptr || !mc->SharedMesh()) continue;
    mc->GetBvh();
    ++car->colliders;
    const jw::Matrix4x4& m = mc->GetTransform().LocalToWorldMatrix();
    const uint32_t base = static_cast<uint32_t>(car->mergedVertices.size());
    for (const Vector3& v : mc->SharedMesh()->Vertices()) {
      car->mergedVertices.push_back(m.MultiplyPoint3x4(v));
      car->bounds.Encapsulate(car->mergedVertices.back());
    }
    for (uint32_t i : mc->SharedMesh()->Triangles()) car->mergedIndices.push_back(base + i);
  }
  return car;
}

// A player's sprays: eyes on a ring around the car, at crouching to standing height, aimed at
// points inside its box (most hit a part, some pass through a gap).
RaySet CarRays(const jw::Bounds& bounds, size_t count) {
  jw::Random rng(7);
  RaySet set;
  const Vector3 c = bounds.Center(), size = bounds.Size();
  const float ring = 0.5f * std::max(size.x, size.z) + 1.5f;
  for (size_t i = 0; i < count; ++i) {
    const float a = rng.Range(0.0f, 2.0f * jw::Mathf::PI);
    const Vector3 eye{c.x + ring * std::cos(a), rng.Range(0.8f, 1.7f), c.z + ring * std::sin(a)};
    const Vector3 target{c.x + rng.Range(-0.5f, 0.5f) * size.x, bounds.min.y + rng.Range(0.0f, 1.0f) * size.y,
                         c.z + rng.Range(-0.5f, 0.5f) * size.z};
    set.origins.push_back(eye);
    set.directions.push_back((target - eye).Normalized());
  }
  return set;
}

void BM_CarRayVsEmbree(benchmark::State& state) {
  const auto car = MakeCar();
  if (!car) {
    state.SkipWithError("no content (set JETWASH_SOURCE_DIR)");
    return;
  }
  const RaySet rays = CarRays(car->bounds, kRays);
#if JETWASH_HAVE_EMBREE
  RTCScene scene = EmbreeScene(car->mergedVertices, car->mergedIndices);
#endif
  PairTimes times;
  size_t hits = 0, anchorHits = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    for (size_t i = 0; i < kRays; ++i) {
      jw::RaycastHit hit;
      hits += jw::Physics::Raycast(rays.origins[i], rays.directions[i], 50.0f, jw::Physics::DefaultRaycastLayers, hit) ? 1 : 0;
      benchmark::DoNotOptimize(hit);
    }
    const auto b = Clock::now();
    times.ours.push_back(Seconds(a, b));
#if JETWASH_HAVE_EMBREE
    for (size_t i = 0; i < kRays; ++i) {
      float t;
      anchorHits += EmbreeRay(scene, rays.origins[i], rays.directions[i], 50.0f, t) ? 1 : 0;
      benchmark::DoNotOptimize(t);
    }
    times.anchor.push_back(Seconds(b, Clock::now()));
#endif
  }
#if JETWASH_HAVE_EMBREE
  rtcReleaseScene(scene);
  state.counters["anchorHitShare"] = static_cast<double>(anchorHits) / static_cast<double>(state.iterations() * kRays);
#endif
  times.Report(state, 1e6 / kRays);
  state.counters["colliders"] = car->colliders;
  state.counters["triangles"] = static_cast<double>(car->mergedIndices.size() / 3);
  state.counters["hitShare"] = static_cast<double>(hits) / static_cast<double>(state.iterations() * kRays);
}
BENCHMARK(BM_CarRayVsEmbree)->Unit(benchmark::kMillisecond);

// The car's parts merged into one world-space mesh, in one BVH of ours and one of Embree's.
void MergedCarRays(benchmark::State& state, bool incoherent) {
  const auto car = MakeCar();
  if (!car) {
    state.SkipWithError("no content (set JETWASH_SOURCE_DIR)");
    return;
  }
  jw::Bvh bvh;
  bvh.Build(car->mergedVertices, car->mergedIndices);
  const Vector3 half = car->bounds.Size() * 0.5f;
  const RaySet rays = incoherent ? Incoherent(kRays, car->bounds.Center(), 0.0f, 1.6f, half, 8) : CarRays(car->bounds, kRays);
  RaysVsEmbree(state, car->mergedVertices, car->mergedIndices, bvh, rays, 50.0f);
}
void BM_MergedCarRayVsEmbree(benchmark::State& state) { MergedCarRays(state, false); }
BENCHMARK(BM_MergedCarRayVsEmbree)->Unit(benchmark::kMillisecond);
void BM_MergedCarIncoherentRayVsEmbree(benchmark::State& state) { MergedCarRays(state, true); }
BENCHMARK(BM_MergedCarIncoherentRayVsEmbree)->Unit(benchmark::kMillisecond);

void BM_BvhRaycastFrontFacesOnly(benchmark::State& state) {
  const jw::Bvh& bvh = SharedBvh();
  const RaySet rays = Rays(kRays);
  size_t i = 0;
  for (auto _ : state) {
    jw::Bvh::Hit hit;
    benchmark::DoNotOptimize(bvh.Raycast(rays.origins[i], rays.directions[i], 100.0f, hit, jw::Bvh::Culling::BackFaces));
    i = (i + 1) & (kRays - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BvhRaycastFrontFacesOnly);

void BM_BruteForceRaycast(benchmark::State& state) {
  const jw::Bvh& bvh = SharedBvh();
  const RaySet rays = Rays(256);
  size_t i = 0;
  for (auto _ : state) {
    jw::Bvh::Hit hit;
    benchmark::DoNotOptimize(bvh.RaycastBruteForce(rays.origins[i], rays.directions[i], 100.0f, hit));
    i = (i + 1) & 255;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BruteForceRaycast)->Unit(benchmark::kMicrosecond);

// The game's path on one big collider: layer mask, world-to-local transform, BVH, normal and uv.
void BM_PhysicsRaycastMeshCollider(benchmark::State& state) {
  jw::Engine engine;
  jw::SceneObject* obj = jw::CreateObject("lumpy");
  obj->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
  obj->GetTransform().SetEulerAngles({10.0f, 30.0f, 0.0f});
  obj->GetTransform().SetLocalScale({1.5f, 1.0f, 1.0f});
  auto* collider = obj->AddComponent<jw::MeshCollider>();
  collider->SetSharedMesh(SharedMesh());
  collider->SetTwoSided(true);
  collider->GetBvh();
  const RaySet rays = Rays(kRays);
  const Vector3 offset{1.0f, 2.0f, 3.0f};
  size_t i = 0;
  for (auto _ : state) {
    jw::RaycastHit hit;
    benchmark::DoNotOptimize(jw::Physics::Raycast(rays.origins[i] + offset, rays.directions[i], 100.0f,
                                                  jw::Physics::DefaultRaycastLayers, hit));
    i = (i + 1) & (kRays - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsRaycastMeshCollider);

}  // namespace
