// Particle effect state plus a small CPU simulation the drawing backend reads (billboards of
// Particles()). Play starts emitting; Stop stops emitting and lets live particles finish
// (Stop(true) also clears them). Update advances the simulation with the frame's delta.
// Emission comes out of a cone along the object's forward, in world space, or is placed one by
// one with EmitAt. Storage for maxParticles is taken on the first emission and kept, so a
// long-running effect allocates nothing per frame. Render() says how the backend draws each
// particle (facing the camera, stretched along its velocity or lying flat across its normal;
// soft dot, ring or streak; blended over or added). Enabled systems on active objects are
// listed in the RenderWorld service.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"

namespace jw {

class ParticleSystem : public Component {
 public:
  struct MainSettings {
    float duration = 5.0f;        // seconds of one emission cycle
    bool loop = true;             // start the cycle again when it ends
    float startLifetime = 1.0f;   // seconds
    float startSpeed = 5.0f;      // units per second
    float startSize = 0.1f;       // world units
    Color startColor = Color::White();
    float gravityModifier = 0.0f; // multiple of 9.81 downwards
    float drag = 0.0f;            // fraction of the speed lost per second (air resistance)
    int maxParticles = 1000;
    bool playOnAwake = true;
  };
  struct EmissionSettings {
    bool enabled = true;
    float rateOverTime = 10.0f;   // particles per second
    int burstCount = 0;           // emitted at once when a cycle starts
  };
  struct ShapeSettings {
    float angle = 25.0f;          // cone half-angle, degrees
    float radius = 0.0f;          // emission disc radius at the apex
  };
  enum class Alignment { Camera, Velocity, Normal };
  enum class SpriteShape { SoftDot, Ring, Streak };
  struct RenderSettings {
    Alignment alignment = Alignment::Camera;
    SpriteShape shape = SpriteShape::SoftDot;
    float additive = 0.0f;    // 0 blends over what is behind, 1 adds its light
    float endSize = 1.0f;     // size at the end of life, as a multiple of the start size
    float stretch = 0.0f;     // Velocity alignment: extra length per unit of speed (seconds)
    float fadeIn = 0.0f;      // fraction of the lifetime spent fading in
  };
  struct Particle {
    Vector3 position{};
    Vector3 velocity{};
    Vector3 normal{0.0f, 0.0f, -1.0f};  // Normal alignment: the sprite lies across it
    Color color = Color::White();
    float size = 0.1f;
    float age = 0.0f;
    float lifetime = 1.0f;
  };

  MainSettings& Main() { return main; }
  const MainSettings& Main() const { return main; }
  EmissionSettings& Emission() { return emission; }
  const EmissionSettings& Emission() const { return emission; }
  ShapeSettings& Shape() { return shape; }
  const ShapeSettings& Shape() const { return shape; }
  RenderSettings& Render() { return render; }
  const RenderSettings& Render() const { return render; }

  void Play();
  void Stop(bool clearParticles = false);
  void Pause() { paused = true; }
  void Clear() { particles.clear(); }
  // Playing: started and not stopped (also while paused, as other engines report it).
  bool IsPlaying() const { return playing; }
  bool IsEmitting() const { return playing && !paused && emission.enabled; }
  bool IsPaused() const { return paused; }
  // Playing or with live particles.
  bool IsAlive() const { return playing || !particles.empty(); }

  // Emits `count` particles now, whether playing or not.
  void Emit(int count);
  // Adds one particle as given (age reset); false when the system is full.
  bool EmitAt(const Particle& particle);
  // Advances by `dt` seconds (Update calls it with the frame's delta).
  void Simulate(float dt);

  int ParticleCount() const { return static_cast<int>(particles.size()); }
  std::span<const Particle> Particles() const { return particles; }
  void SetSeed(uint64_t seed) { random.Seed(seed); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  MainSettings main;
  EmissionSettings emission;
  ShapeSettings shape;
  RenderSettings render;
  void Reserve();
  std::vector<Particle> particles;
  Random random{7};
  bool playing = false;
  bool paused = false;
  float cycleTime = 0.0f;
  float emitDebt = 0.0f;
};

}  // namespace jw
