// The effects pass of the 3D view: every stream ribbon and particle system of the RenderWorld,
// turned into one batch of EffectVertex triangles on the CPU and drawn with one program after
// the translucent meshes (depth tested, not written). Premultiplied blending lets each vertex
// choose between blending over the scene and adding light (its `additive`), so streams and
// particles share a single draw call. The shading is procedural: moving value noise along a
// stream, soft dots, rings and streaks for particles; no textures.
#pragma once

#include "engine/gl/GlApi.h"

#include <string>
#include <vector>

#include "engine/gl/GlProgram.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/EffectGeometry.h"

namespace jw {

class Camera;

class StreamPass {
 public:
  StreamPass() = default;
  ~StreamPass();
  StreamPass(const StreamPass&) = delete;
  StreamPass& operator=(const StreamPass&) = delete;

  bool Init(std::string& error);
  // Draws with blending on and depth writes off; leaves the scene's usual blend function set.
  // Returns the particles drawn.
  int Draw(const Camera& camera, const Matrix4x4& viewProj, float time);
  int DrawCalls() const { return drawCalls; }
  // The last Draw's CPU work before its GL calls (building the batch).
  double PrepareSeconds() const { return prepareSeconds; }

  static const char* VertexSource();
  static const char* FragmentSource();

 private:
  GlProgram program;
  GLuint vao = 0, vbo = 0;
  GLsizeiptr vboBytes = 0;
  std::vector<EffectVertex> vertices;
  int drawCalls = 0;
  double prepareSeconds = 0.0;
};

}  // namespace jw
