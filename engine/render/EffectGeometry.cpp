/*
 * Turns live particles into triangles appended to the caller's vector, leaving what it already
 * holds in place. Each particle's age becomes a life fraction that drives its size and fade-in;
 * the alignment then picks two half-axes, and the corners are the position plus or minus both.
 * Nothing is kept between calls.
 */
#include "engine/render/EffectGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ParticleSystem.h"

namespace jw {
namespace {

float KindOf(ParticleSystem::SpriteShape shape) {
  switch (shape) {
    case ParticleSystem::SpriteShape::Ring:
      return EffectVertex::Ring;
    case ParticleSystem::SpriteShape::Streak:
      return EffectVertex::Streak;
    case ParticleSystem::SpriteShape::SoftDot:
      break;
  }
  return EffectVertex::SoftDot;
}

// Two unit axes square to `n` (and to each other).
void Basis(Vector3 n, Vector3& a, Vector3& b) {
  // A near-zero normal can't be normalized, so a fixed direction stands in.
  n = n.SqrMagnitude() > 1e-10f ? n.Normalized() : Vector3::Back();
  // Up is nearly parallel to a steep normal and their cross product would shrink towards zero, so
  // Right takes over from |y| = 0.9.
  a = Vector3::Cross(n, std::fabs(n.y) < 0.9f ? Vector3::Up() : Vector3::Right()).Normalized();
  b = Vector3::Cross(a, n);
}

}  // namespace

void AppendParticleQuads(const ParticleSystem& system, Vector3 eye, Vector3 cameraRight, Vector3 cameraUp,
                         std::vector<EffectVertex>& out) {
  const ParticleSystem::RenderSettings& look = system.Render();
  const float kind = KindOf(look.shape);
  for (const ParticleSystem::Particle& p : system.Particles()) {
    // A lifetime of zero counts as fully aged, which avoids the division.
    const float life = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    const float fadeIn = look.fadeIn > 0.0f ? std::min(1.0f, life / look.fadeIn) : 1.0f;
    // Size runs linearly to size * endSize: size 2, endSize 0.5 at life 0.5 gives half = 0.75.
    const float half = 0.5f * p.size * (1.0f + (look.endSize - 1.0f) * life);
    Vector3 across = cameraRight * half;
    Vector3 along = cameraUp * half;
    switch (look.alignment) {
      case ParticleSystem::Alignment::Camera:
        break;
      case ParticleSystem::Alignment::Velocity: {
        const float speed = p.velocity.Magnitude();
        // Below this speed there is no usable direction, so the camera axes set above stay.
        if (speed > 1e-5f) {
          const Vector3 dir = p.velocity / speed;
          Vector3 side = Vector3::Cross(dir, eye - p.position);
          // Flying straight towards or away from the eye leaves no sideways direction.
          if (side.SqrMagnitude() < 1e-10f) side = cameraRight;
          across = side.Normalized() * half;
          // Total length is size + speed * stretch.
          along = dir * (half + 0.5f * speed * look.stretch);
        }
        break;
      }
      case ParticleSystem::Alignment::Normal: {
        Vector3 a, b;
        Basis(p.normal, a, b);
        across = a * half;
        along = b * half;
        break;
      }
    }
    Color c = p.color;
    c.a *= fadeIn;
    const auto vertex = [&](Vector3 pos, float u, float v) {
      EffectVertex e;
      e.position = pos;
      e.u = u;
      e.v = v;
      e.color = c;
      e.kind = kind;
      e.additive = look.additive;
      e.detail = p.size;
      e.fade = life;
      return e;
    };
    const EffectVertex q[4] = {vertex(p.position - across - along, 0, 0), vertex(p.position - across + along, 0, 1),
                               vertex(p.position + across + along, 1, 1), vertex(p.position + across - along, 1, 0)};
    // Corners 0 and 2 are repeated because the list is unindexed.
    for (int k : {0, 1, 2, 0, 2, 3}) out.push_back(q[k]);
  }
}

}  // namespace jw
