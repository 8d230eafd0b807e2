/*
 * Checks when a particle system plays, how many particles it emits and when they die. Most tests
 * drive it by hand with Simulate, so the counts follow directly from the rate of 20 per second and
 * the lifetime of 0.5 s set in Make; the last one runs real frames instead.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace jw
