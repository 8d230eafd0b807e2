/*
 * Turns the visible ribbons and particles into one list of world-space triangles on the CPU,
 * uploads it and draws it with a single call. Each vertex carries its kind and blend style, so one
 * program and one blend state serve light that adds and mist that covers. Init must succeed before
 * the first Draw, because it makes the program, vertex array and buffer that Draw uses. Both need
 * the GL context current, and so does the destructor.
 */
#include "engine/gl/StreamPass.h"

#include <chrono>
#include <cstddef>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/StreamRibbon.h"

namespace jw {
namespace {

// Positions arrive in world space, so there is no model matrix and different effects can share a
// draw. aShade is interpolated like the rest, so the three corners of a triangle must carry the
// same kind; the fragment shader compares it with halfway values such as 1.5 to absorb rounding.
const char* const kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShade;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec4 vShade;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShade = aShade;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// vShade: x kind (0 core, 1 mist, 2 soft dot, 3 ring, 4 streak), y additive, z detail, w fade.
const char* const kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShade;
uniform float uTime;
out vec4 fragColor;
float Hash(vec2 p) {
  p = fract(p * vec2(127.1, 311.7));
  p += dot(p, p + 19.19);
  return fract(p.x * p.y);
}
float Noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  float a = Hash(i);
  float b = Hash(i + vec2(1.0, 0.0));
  float c = Hash(i + vec2(0.0, 1.0));
  float d = Hash(i + vec2(1.0, 1.0));
  return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}
void main() {
  float kind = vShade.x;
  float fade = vShade.w;
  float a = 0.0;
  float additive = vShade.y;
  vec3 rgb = vColor.rgb;
  if (kind < 1.5) {
    float across = abs(vUv.x * 2.0 - 1.0);
    bool core = kind < 0.5;
    float speed = core ? 11.0 : 2.5;
    float along = vUv.y * vShade.z - uTime * speed;
    float n1 = Noise(vec2(vUv.x * (core ? 3.0 : 2.0), along));
    float n2 = Noise(vec2(vUv.x * 7.0 + 5.0, along * 2.3 + 3.7));
    float detail = n1 * 0.65 + n2 * 0.35;
    if (core) {
      // A bright thread in the middle that adds light; round it a tinted body that covers, its
      // rim fraying into streaks further from the start.
      float thread = 1.0 - smoothstep(0.0, 0.3 + 0.25 * fade, across);
      float streak = smoothstep(0.35, 0.8, detail);
      float body = 1.0 - smoothstep(0.45 + 0.3 * (1.0 - fade), 1.0, across);
      body *= mix(1.0, smoothstep(0.2, 0.7, detail + (1.0 - across) * 0.4), 0.3 + 0.6 * fade);
      a = max(thread * (0.7 + 0.3 * streak), body * (0.3 + 0.5 * streak));
      rgb = mix(rgb * 0.8, vec3(1.0), clamp(thread * 0.8 + streak * 0.35, 0.0, 1.0));
      additive *= thread;
    } else {
      float body = (1.0 - across * across) * (1.0 - across);
      a = body * (0.45 + 0.55 * detail) * smoothstep(0.0, 0.12, fade);
    }
  } else {
    vec2 p = vUv * 2.0 - 1.0;
    float r = length(p);
    if (kind < 2.5) {
      // No visible rim: a haze of many of them must not read as bubbles.
      float q = max(0.0, 1.0 - r * r);
      a = q * q * q;
    } else if (kind < 3.5) {
      // Foam: a splat of fine bubbles that opens from the middle into a ring as it ages.
      float inner = fade * 0.7;
      float splat = smoothstep(inner - 0.15, inner + 0.15, r) * smoothstep(1.0, 0.7, r);
      vec2 q = p * 5.0 + vShade.z * 97.0;
      float bubbles = Noise(q) * 0.6 + Noise(q * 2.7 + 11.0) * 0.4;
      a = splat * smoothstep(0.25, 0.6, bubbles);
    } else {
      float across = abs(p.x);
      a = (1.0 - across * across) * smoothstep(1.0, 0.35, abs(p.y)) * mix(0.6, 1.0, vUv.y);
    }
    a *= 1.0 - fade;
  }
  a = clamp(a * vColor.a, 0.0, 1.0);
  if (a <= 0.002) discard;
  // Premultiplied: `additive` keeps the light and drops the cover.
  fragColor = vec4(rgb * a, a * (1.0 - additive));
}
)";

}  // namespace

const char* StreamPass::VertexSource() { return kVertex; }
const char* StreamPass::FragmentSource() { return kFragment; }

// A name is still 0 if Init was not run or stopped early, hence the checks.
StreamPass::~StreamPass() {
  if (vao != 0) glDeleteVertexArrays(1, &vao);
  if (vbo != 0) glDeleteBuffers(1, &vbo);
}

bool StreamPass::Init(std::string& error) {
  // Built first, so that a failed build returns before any GL object is made.
  if (!program.Build("stream", kVertex, kFragment, error)) return false;
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  // Must be bound before the pointer calls below: each of them records the buffer bound at that
  // moment in the vertex array.
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  constexpr GLsizei kStride = sizeof(EffectVertex);
  // Position 3, uv 2, colour 4 and shade 4 floats: 13, or 52 bytes. Adding a field or padding to
  // EffectVertex stops the build here until the layout below is updated to match.
  static_assert(sizeof(EffectVertex) == 13 * sizeof(float));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(offsetof(EffectVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(offsetof(EffectVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(offsetof(EffectVertex, color)));
  glEnableVertexAttribArray(3);
  // Reads four floats starting at kind, so the three fields after it must stay next to it and in
  // the order the shader expects in vShade.
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(offsetof(EffectVertex, kind)));
  glBindVertexArray(0);
  return true;
}

// Returns the number of particles in the systems this camera sees, and leaves the draw call count
// and the preparation time in members. Vertices are drawn in the order they are appended, ribbons
// before particles, with no sorting here.
int StreamPass::Draw(const Camera& camera, const Matrix4x4& viewProj, float time) {
  const auto start = std::chrono::steady_clock::now();
  drawCalls = 0;
  // Keeps the vector's capacity, so a steady scene stops allocating after the first frames.
  vertices.clear();
  const RenderWorld& world = Engine::Get().Service<RenderWorld>();
  const Vector3 eye = camera.GetTransform().Position();
  const Vector3 right = camera.GetTransform().Right();
  const Vector3 up = camera.GetTransform().Up();
  const auto seen = [&](const Component& c) {
    // Bit n of the mask stands for layer n: an object on layer 3 needs bit 8, so a mask of 9 shows
    // layers 0 and 3.
    return c.IsActiveAndEnabled() && (camera.CullingMask() & (1 << c.GetSceneObject()->Layer())) != 0;
  };
  for (const StreamRibbon* r : world.StreamRibbons()) {
    if (seen(*r)) r->AppendRibbon(eye, vertices);
  }
  int particles = 0;
  for (const ParticleSystem* ps : world.ParticleSystems()) {
    if (!seen(*ps)) continue;
    AppendParticleQuads(*ps, eye, right, up, vertices);
    particles += ps->ParticleCount();
  }
  // Taken before the first GL call, so it covers only the collecting of vertices.
  prepareSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (vertices.empty()) return particles;
  program.Use();
  glUniformMatrix4fv(program.Uniform("uViewProj"), 1, GL_FALSE, viewProj.Data());
  glUniform1f(program.Uniform("uTime"), time);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(EffectVertex));
  // The buffer only grows; each frame overwrites the front of it.
  if (bytes > vboBytes) {
    // Twice the need, so that slow growth does not reallocate every frame: 1000 vertices take
    // 52,000 bytes and reserve 104,000, enough for 2000. The buffer keeps its name, so the vertex
    // array stays valid.
    vboBytes = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, vboBytes, nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
  // The shader's colour is already multiplied by alpha, so the source factor is one. A fully
  // additive pixel writes alpha 0, which leaves the background whole and adds light to it.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  // Back to straight alpha, so that later draws whose shaders do not premultiply blend correctly.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  ++drawCalls;
  return particles;
}

}  // namespace jw
