/*
 * Emits, moves and expires the particles the drawing backend reads. Play opens a cycle, with a
 * burst if one is set; Update passes the frame's delta to Simulate, which ages and moves what is
 * alive, drops what has expired and then emits at the steady rate. New particles are added after
 * that pass, so they first move on the next step. Emit and EmitAt both stop at maxParticles, and
 * being listed in RenderWorld follows the enable and disable hooks.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderWorld.h"

namespace jw {

void ParticleSystem::Awake() {
  if (main.playOnAwake) Play();
}

void ParticleSystem::OnEnable() { Engine::Get().Service<RenderWorld>().Add(this); }
void ParticleSystem::OnDisable() { Engine::Get().Service<RenderWorld>().Remove(this); }

void ParticleSystem::Play() {
  // Play after Pause falls through and only clears the pause: the cycle time and emission debt go
  // on, with no second burst.
  if (playing && !paused) return;  // already playing particles go on
  if (!playing) {
    cycleTime = 0.0f;
    emitDebt = 0.0f;
    if (emission.enabled && emission.burstCount > 0) Emit(emission.burstCount);
  }
  playing = true;
  paused = false;
}

void ParticleSystem::Stop(bool clearParticles) {
  playing = false;
  paused = false;
  if (clearParticles) particles.clear();
}

void ParticleSystem::Reserve() {
  const size_t wanted = static_cast<size_t>(std::max(0, main.maxParticles));
  // Capacity only grows, so lowering maxParticles frees nothing.
  if (particles.capacity() < wanted) particles.reserve(wanted);
}

bool ParticleSystem::EmitAt(const Particle& particle) {
  if (static_cast<int>(particles.size()) >= main.maxParticles) return false;
  Reserve();
  Particle p = particle;
  p.age = 0.0f;
  p.lifetime = std::max(0.001f, p.lifetime);
  particles.push_back(p);
  return true;
}

void ParticleSystem::Emit(int count) {
  if (count > 0) Reserve();
  const Transform& t = GetTransform();
  const Vector3 origin = t.Position();
  const Quaternion rot = t.Rotation();
  const float maxAngle = Mathf::Clamp(shape.angle, 0.0f, 90.0f) * Mathf::Deg2Rad;
  for (int i = 0; i < count; ++i) {
    if (static_cast<int>(particles.size()) >= main.maxParticles) return;
    // Uniform over the cone's cap: cos(theta) uniform in [cos(maxAngle), 1].
    const float cosTheta = 1.0f - random.Value() * (1.0f - std::cos(maxAngle));
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    // The offset below uses the same phi, so a particle starts on the side of the disc it flies
    // towards and paths spread outwards.
    const float phi = random.Value() * 2.0f * Mathf::PI;
    const Vector3 localDir{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    // The square root spreads starts evenly over the disc; a plain random radius would crowd the
    // centre.
    const float rr = shape.radius * std::sqrt(random.Value());
    const Vector3 localOffset{rr * std::cos(phi), rr * std::sin(phi), 0.0f};
    Particle p;
    p.position = origin + rot * localOffset;
    p.velocity = rot * localDir * main.startSpeed;
    p.color = main.startColor;
    p.size = main.startSize;
    p.lifetime = std::max(0.001f, main.startLifetime);
    particles.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f || paused) return;
  const Vector3 gravity{0.0f, -9.81f * main.gravityModifier, 0.0f};
  // Floored at zero so that strong drag or a long step halts a particle instead of reversing it:
  // drag 0.5 with dt 0.02 keeps 0.99.
  const float keep = main.drag > 0.0f ? std::max(0.0f, 1.0f - main.drag * dt) : 1.0f;
  for (Particle& p : particles) {
    p.age += dt;
    p.velocity = p.velocity * keep + gravity * dt;
    p.position += p.velocity * dt;
  }
  particles.erase(std::remove_if(particles.begin(), particles.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                  particles.end());
  if (!playing) return;
  cycleTime += dt;
  if (cycleTime >= main.duration) {
    if (main.loop) {
      // The overshoot carries over: 5.2 s into a 5 s cycle restarts at 0.2.
      cycleTime = std::fmod(cycleTime, std::max(0.001f, main.duration));
      if (emission.enabled && emission.burstCount > 0) Emit(emission.burstCount);
    } else {
      playing = false;
      return;
    }
  }
  if (emission.enabled && emission.rateOverTime > 0.0f) {
    // Fractions of a particle wait for later frames. At rate 10 and dt 0.016 each step adds 0.16,
    // so the seventh reaches 1.12, emits one and keeps 0.12.
    emitDebt += emission.rateOverTime * dt;
    const int n = static_cast<int>(emitDebt);
    emitDebt -= static_cast<float>(n);
    Emit(n);
  }
}

void ParticleSystem::Update() {
  Simulate(Time::DeltaTime());
  // Live particles keep this going after Stop, until the last one expires.
  if (IsAlive()) Engine::Get().MarkAnimating();
}

}  // namespace jw
