// The CPU side of the water's look per frame: the three stream ribbons turned to the eye and
// every particle system full (the rig's limits), built into the effects pass's vertex batch, as
// the renderer does once per camera. The GPU side is in FrameBench's spraying frame times.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/EffectGeometry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/StreamRibbon.h"

namespace {

void BM_WaterEffectGeometry(benchmark::State& state) {
  jw::Engine engine;
  jw::SceneObject* root = jw::CreateObject("Effects");
  std::vector<jw::StreamRibbon*> ribbons;
  for (int segments : {12, 8, 8}) {
    auto* r = root->AddComponent<jw::StreamRibbon>();
    r->start = {0.2f, 1.2f, 0.5f};
    r->end = {0.0f, 1.0f, 3.0f};
    r->segments = segments;
    ribbons.push_back(r);
  }
  ribbons[1]->spreadAxis = {1.0f, 0.0f, 0.0f};
  std::vector<jw::ParticleSystem*> systems;
  jw::Random random{3};
  for (int count : {200, 16, 32, 24}) {
    auto* ps = jw::CreateObject("Particles", &root->GetTransform())->AddComponent<jw::ParticleSystem>();
    ps->Main().maxParticles = count;
    ps->Render().alignment = count == 16 ? jw::ParticleSystem::Alignment::Normal : jw::ParticleSystem::Alignment::Velocity;
    for (int i = 0; i < count; ++i) {
      jw::ParticleSystem::Particle p;
      p.position = {random.Range(-0.2f, 0.2f), random.Range(0.8f, 1.2f), 3.0f};
      p.velocity = {random.Range(-1.0f, 1.0f), random.Range(0.0f, 2.0f), -1.0f};
      p.size = 0.02f;
      ps->EmitAt(p);
    }
    systems.push_back(ps);
  }
  std::vector<jw::EffectVertex> batch;
  const jw::Vector3 eye{0.0f, 1.4f, 0.0f};
  for (auto _ : state) {
    batch.clear();
    for (const jw::StreamRibbon* r : ribbons) r->AppendRibbon(eye, batch);
    for (const jw::ParticleSystem* ps : systems) AppendParticleQuads(*ps, eye, jw::Vector3::Right(), jw::Vector3::Up(), batch);
    benchmark::DoNotOptimize(batch.data());
  }
  state.counters["vertices"] = static_cast<double>(batch.size());
}
BENCHMARK(BM_WaterEffectGeometry)->Unit(benchmark::kMicrosecond);

}  // namespace
