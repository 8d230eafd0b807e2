// GPU copies of the engine's meshes (one VAO with interleaved position, normal and uv, plus
// an index buffer), rebuilt when Mesh::Version() changes and freed when the mesh is gone.
// Main thread, with the GL context current.
#pragma once

#include "engine/gl/GlApi.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace jw {

struct GlMesh {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  GLsizei indexCount = 0;
};

class GlMeshCache {
 public:
  GlMeshCache() = default;
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  // Null for an empty or invalid mesh.
  const GlMesh* Get(const std::shared_ptr<Mesh>& mesh);
  void Collect();
  void Clear();

  // Vertex attribute slots shared by every mesh program.
  static constexpr GLuint kPosition = 0;
  static constexpr GLuint kNormal = 1;
  static constexpr GLuint kUv = 2;

 private:
  struct Entry {
    GlMesh gl;
    std::weak_ptr<Mesh> source;
    uint64_t version = 0;
  };
  static void Free(GlMesh& m);
  static void Fill(GlMesh& m, const Mesh& mesh);

  std::unordered_map<const Mesh*, Entry> entries;
};

}  // namespace jw
