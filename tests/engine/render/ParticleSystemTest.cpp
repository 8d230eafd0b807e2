#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/EffectGeometry.h"
#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

class ParticleSystemTest : public test::EngineFixture {
 protected:
  ParticleSystem* Make(bool playOnAwake) {
    SceneObject* obj = CreateObject("splash");
    // The object stays inactive while the component is set up, so that waking it later sees the
    // chosen playOnAwake.
    obj->SetActive(false);
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->Main().playOnAwake = playOnAwake;
    ps->Main().startLifetime = 0.5f;
    ps->Emission().rateOverTime = 20.0f;
    obj->SetActive(true);
    return ps;
  }
};

TEST_F(ParticleSystemTest, PlaysOnAwakeWhenAsked) {
  EXPECT_TRUE(Make(true)->IsPlaying());
  EXPECT_FALSE(Make(false)->IsPlaying());
}

TEST_F(ParticleSystemTest, EmitsAtTheRateWhilePlaying) {
  ParticleSystem* ps = Make(false);
  ps->Simulate(0.25f);
  EXPECT_EQ(ps->ParticleCount(), 0);
  ps->Play();
  ps->Simulate(0.25f);
  // 20 per second for 0.25 s makes 5.
  EXPECT_EQ(ps->ParticleCount(), 5);
  EXPECT_TRUE(ps->IsEmitting());
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndLiveParticlesFinish) {
  ParticleSystem* ps = Make(false);
  ps->Play();
  ps->Simulate(0.25f);
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsAlive());
  ps->Simulate(0.2f);
  EXPECT_EQ(ps->ParticleCount(), 5);  // no new ones, old ones still alive
  // Now 0.6 s have passed since the stop, longer than the 0.5 s lifetime, so even the youngest
  // particle is gone.
  ps->Simulate(0.4f);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, StopWithClearRemovesParticlesAndPlayAgainRestarts) {
  ParticleSystem* ps = Make(false);
  ps->Play();
  ps->Simulate(0.1f);
  ps->Stop(true);
  EXPECT_EQ(ps->ParticleCount(), 0);
  ps->Play();
  ps->Play();  // playing already: goes on
  EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, ParticlesLeaveAlongTheObjectsForwardWithinTheCone) {
  ParticleSystem* ps = Make(false);
  ps->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // forward is +X
  ps->Shape().angle = 10.0f;
  ps->Emit(50);
  for (const auto& p : ps->Particles()) {
    // The cosine of 10 degrees is about 0.985, so a particle inside the cone keeps over 0.98 of
    // its speed along +X.
    EXPECT_GT(p.velocity.x / ps->Main().startSpeed, 0.98f);
  }
}

TEST_F(ParticleSystemTest, UpdateUsesTheFrameDelta) {
  ParticleSystem* ps = Make(false);
  ps->Play();
  StepFrames(6, 0.05);  // 0.3 s at 20 per second
  // The expected 6 may be off by one, as the sum of the frame steps need not reach the last
  // emission exactly. None has died yet, since 0.3 s is below the lifetime.
  EXPECT_NEAR(ps->ParticleCount(), 6, 1);
}

TEST_F(ParticleSystemTest, EmitAtPlacesParticlesAsGivenUpToTheLimitAndTheyExpire) {
  ParticleSystem* ps = Make(false);
  ps->Main().maxParticles = 3;
  ParticleSystem::Particle p;
  p.position = {1.0f, 2.0f, 3.0f};
  p.velocity = {0.0f, 0.0f, 2.0f};
  p.lifetime = 0.3f;
  p.age = 5.0f;  // reset: a new particle starts its life
  EXPECT_TRUE(ps->EmitAt(p));
  EXPECT_EQ(ps->Particles()[0].position, p.position);
  EXPECT_FLOAT_EQ(ps->Particles()[0].age, 0.0f);
  EXPECT_TRUE(ps->EmitAt(p));
  EXPECT_TRUE(ps->EmitAt(p));
  EXPECT_FALSE(ps->EmitAt(p));
  EXPECT_EQ(ps->ParticleCount(), 3);
  ps->Simulate(0.1f);  // not playing: the live ones still move and age
  EXPECT_NEAR(ps->Particles()[0].position.z, 3.2f, 1e-5f);
  ps->Simulate(0.25f);
  EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, DragSlowsParticlesDown) {
  ParticleSystem* ps = Make(false);
  ps->Main().drag = 2.0f;
  ParticleSystem::Particle p;
  p.velocity = {1.0f, 0.0f, 0.0f};
  p.lifetime = 10.0f;
  ps->EmitAt(p);
  ps->Simulate(0.1f);
  EXPECT_NEAR(ps->Particles()[0].velocity.x, 0.8f, 1e-5f);
}

// A long run of emitting and expiring keeps the storage taken at the first emission, and the
// quads' buffer stops growing once it has held the most particles at once.
TEST_F(ParticleSystemTest, ALongRunAllocatesNothingNewAfterTheFirstEmission) {
  ParticleSystem* ps = Make(false);
  ps->Main().maxParticles = 64;
  ParticleSystem::Particle p;
  p.lifetime = 0.2f;
  ps->EmitAt(p);
  const ParticleSystem::Particle* storage = ps->Particles().data();
  std::vector<EffectVertex> quads;
  AppendParticleQuads(*ps, {0, 0, -5}, Vector3::Right(), Vector3::Up(), quads);
  quads.reserve(64 * 6);
  const size_t quadCapacity = quads.capacity();
  for (int frame = 0; frame < 5000; ++frame) {
    for (int i = 0; i < 7; ++i) ps->EmitAt(p);
    ps->Simulate(1.0f / 60.0f);
    quads.clear();
    AppendParticleQuads(*ps, {0, 0, -5}, Vector3::Right(), Vector3::Up(), quads);
    ASSERT_LE(ps->ParticleCount(), 64);
  }
  EXPECT_EQ(ps->Particles().data(), storage);
  EXPECT_EQ(quads.capacity(), quadCapacity);
}

// The quad's corners, for a particle drawn alone.
struct Quad {
  Vector3 centre;
  Vector3 across;  // half of the u edge
  Vector3 along;   // half of the v edge
  float alpha;
};
Quad QuadOf(const ParticleSystem& ps, Vector3 eye = {0, 0, -5}) {
  std::vector<EffectVertex> v;
  AppendParticleQuads(ps, eye, Vector3::Right(), Vector3::Up(), v);
  EXPECT_EQ(v.size(), 6u);
  if (v.size() != 6u) return {};
  // Triangles 0-1-2, 0-2-3 of corners (u,v) = (0,0), (0,1), (1,1), (1,0).
  const Vector3 c00 = v[0].position, c01 = v[1].position, c11 = v[2].position;
  return {(c00 + c11) * 0.5f, (c11 - c01) * 0.5f, (c01 - c00) * 0.5f, v[0].color.a};
}

TEST_F(ParticleSystemTest, QuadsFaceTheCameraStretchAlongTheVelocityOrLieAcrossTheNormal) {
  ParticleSystem* ps = Make(false);
  ParticleSystem::Particle p;
  p.position = {0.0f, 1.0f, 0.0f};
  p.size = 0.2f;
  p.lifetime = 1.0f;
  ps->EmitAt(p);

  Quad q = QuadOf(*ps);
  EXPECT_NEAR((q.centre - p.position).Magnitude(), 0.0f, 1e-5f);
  EXPECT_NEAR((q.across - Vector3::Right() * 0.1f).Magnitude(), 0.0f, 1e-5f);
  EXPECT_NEAR((q.along - Vector3::Up() * 0.1f).Magnitude(), 0.0f, 1e-5f);

  // Stretched: the long side along the velocity, longer by half the speed times the stretch.
  ps->Clear();
  ps->Render().alignment = ParticleSystem::Alignment::Velocity;
  ps->Render().stretch = 0.1f;
  p.velocity = {0.0f, -2.0f, 0.0f};
  ps->EmitAt(p);
  q = QuadOf(*ps);
  EXPECT_NEAR(q.along.Normalized().y, -1.0f, 1e-5f);
  EXPECT_NEAR(q.along.Magnitude(), 0.1f + 0.5f * 2.0f * 0.1f, 1e-5f);
  EXPECT_NEAR(q.across.Magnitude(), 0.1f, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(q.across, Vector3::Up()), 0.0f, 1e-5f);

  // Flat on a surface: both edges square to the normal, whatever the eye.
  ps->Clear();
  ps->Render().alignment = ParticleSystem::Alignment::Normal;
  p.normal = Vector3{1.0f, 1.0f, 0.0f}.Normalized();
  ps->EmitAt(p);
  for (Vector3 eye : {Vector3{0, 0, -5}, Vector3{3, 4, 0}}) {
    q = QuadOf(*ps, eye);
    EXPECT_NEAR(Vector3::Dot(q.across, p.normal), 0.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(q.along, p.normal), 0.0f, 1e-5f);
    EXPECT_NEAR(q.across.Magnitude(), 0.1f, 1e-5f);
  }
}

TEST_F(ParticleSystemTest, QuadsGrowToTheirEndSizeAndFadeInOverTheirLife) {
  ParticleSystem* ps = Make(false);
  ps->Render().endSize = 3.0f;
  ps->Render().fadeIn = 0.5f;
  ParticleSystem::Particle p;
  p.size = 0.2f;
  p.lifetime = 1.0f;
  p.color.a = 0.8f;
  ps->EmitAt(p);
  ps->Simulate(0.25f);  // a quarter of its life: half faded in, 1.5 times its size
  const Quad q = QuadOf(*ps);
  EXPECT_NEAR(q.across.Magnitude(), 0.15f, 1e-5f);
  EXPECT_NEAR(q.alpha, 0.4f, 1e-5f);
}

}  // namespace
}  // namespace jw
