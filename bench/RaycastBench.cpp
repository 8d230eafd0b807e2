// Ray casts against a mesh of about 100,000 triangles: our BVH against testing every
// triangle, the BVH build, and a full Physics::Raycast through a transformed MeshCollider.
// Budget: under 2 us per ray on one core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <utility>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Bvh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"

namespace {

using jw::Vector3;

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

void BM_BvhRaycast(benchmark::State& state) {
  const jw::Bvh& bvh = SharedBvh();
  const RaySet rays = Rays(4096);
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    jw::Bvh::Hit hit;
    hits += bvh.Raycast(rays.origins[i], rays.directions[i], 100.0f, hit) ? 1 : 0;
    benchmark::DoNotOptimize(hit);
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["triangles"] = bvh.TriangleCount();
  state.counters["hitShare"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BvhRaycast);

void BM_BvhRaycastFrontFacesOnly(benchmark::State& state) {
  const jw::Bvh& bvh = SharedBvh();
  const RaySet rays = Rays(4096);
  size_t i = 0;
  for (auto _ : state) {
    jw::Bvh::Hit hit;
    benchmark::DoNotOptimize(bvh.Raycast(rays.origins[i], rays.directions[i], 100.0f, hit, jw::Bvh::Culling::BackFaces));
    i = (i + 1) & 4095;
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

void BM_BvhBuild(benchmark::State& state) {
  const auto& mesh = SharedMesh();
  for (auto _ : state) {
    jw::Bvh bvh;
    bvh.Build(mesh->Vertices(), mesh->Triangles());
    benchmark::DoNotOptimize(bvh.NodeCount());
  }
  state.counters["triangles"] = mesh->TriangleCount();
}
BENCHMARK(BM_BvhBuild)->Unit(benchmark::kMillisecond);

// The game's path: layer mask, world-to-local transform, BVH, normal and uv.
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
  const RaySet rays = Rays(4096);
  const Vector3 offset{1.0f, 2.0f, 3.0f};
  size_t i = 0;
  for (auto _ : state) {
    jw::RaycastHit hit;
    benchmark::DoNotOptimize(jw::Physics::Raycast(rays.origins[i] + offset, rays.directions[i], 100.0f,
                                                  jw::Physics::DefaultRaycastLayers, hit));
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsRaycastMeshCollider);

}  // namespace
