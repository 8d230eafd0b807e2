// The vertex the backend draws streams and particles with, in one batch and one program:
// world position, a texture coordinate (across 0..1, along), a straight-alpha colour, and what
// the shader needs to shade it (kind, how much it adds rather than blends, its detail and how
// far along its life or length it is). Built on the CPU every frame (StreamRibbon and
// AppendParticleQuads), so the shapes are testable without a GPU.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace jw {

struct EffectVertex {
  enum Kind : int { StreamCore = 0, StreamMist = 1, SoftDot = 2, Ring = 3, Streak = 4 };
  Vector3 position{};
  float u = 0.0f;
  float v = 0.0f;
  Color color = Color::White();
  float kind = 0.0f;
  float additive = 0.0f;
  float detail = 0.0f;
  float fade = 0.0f;  // 0..1: along a stream, or through a particle's life
};

class ParticleSystem;

// The quads (two triangles each) of every live particle of `system` as seen from `eye` with
// the camera's right and up, aligned and sized as its RenderSettings say.
void AppendParticleQuads(const ParticleSystem& system, Vector3 eye, Vector3 cameraRight, Vector3 cameraUp,
                         std::vector<EffectVertex>& out);

}  // namespace jw
