/*
 * Packs a mesh's separate arrays into one interleaved vertex buffer plus an index buffer and
 * stores the GL names under the mesh's address. Get drives the work: it discards an entry whose
 * mesh has died, validates and fills on a first request or a changed version, and otherwise
 * returns what is stored. A dead mesh's buffers stay allocated until Collect, Clear or a Get at
 * the same address frees them.
 */
#include "engine/gl/GlMeshCache.h"

#include <vector>

namespace jw {

GlMeshCache::~GlMeshCache() { Clear(); }

void GlMeshCache::Free(GlMesh& m) {
  if (m.vao != 0) glDeleteVertexArrays(1, &m.vao);
  if (m.vbo != 0) glDeleteBuffers(1, &m.vbo);
  if (m.ibo != 0) glDeleteBuffers(1, &m.ibo);
  // Zeroed names make a second Free harmless and tell Fill to generate new ones.
  m = {};
}

void GlMeshCache::Clear() {
  for (auto& [key, e] : entries) Free(e.gl);
  entries.clear();
}

void GlMeshCache::Collect() {
  for (auto it = entries.begin(); it != entries.end();) {
    if (it->second.source.expired()) {
      Free(it->second.gl);
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

void GlMeshCache::Fill(GlMesh& m, const Mesh& mesh) {
  const auto& v = mesh.Vertices();
  const auto& n = mesh.Normals();
  const auto& t = mesh.Uv();
  std::vector<float> data;
  data.reserve(v.size() * 8);
  for (size_t i = 0; i < v.size(); ++i) {
    // Short normal or uv arrays are padded, so each vertex still gets its eight floats.
    const Vector3 normal = i < n.size() ? n[i] : Vector3{0.0f, 1.0f, 0.0f};
    const Vector2 uv = i < t.size() ? t[i] : Vector2{0.0f, 0.0f};
    data.insert(data.end(), {v[i].x, v[i].y, v[i].z, normal.x, normal.y, normal.z, uv.x, uv.y});
  }
  // A refill keeps the names and replaces only the buffer contents.
  if (m.vao == 0) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
  }
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  // The VAO records the index buffer binding, so this must happen while the VAO is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Triangles().size() * sizeof(uint32_t)),
               mesh.Triangles().data(), GL_STATIC_DRAW);
  // 32 bytes per vertex: position at byte 0, normal at 12, uv at 24.
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(kUv);
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glBindVertexArray(0);
  m.indexCount = static_cast<GLsizei>(mesh.Triangles().size());
}

const GlMesh* GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh || mesh->Triangles().empty() || mesh->Vertices().empty()) return nullptr;
  auto it = entries.find(mesh.get());
  if (it != entries.end() && it->second.source.expired()) {
    // Same address, new mesh: the old one died.
    Free(it->second.gl);
    entries.erase(it);
    it = entries.end();
  }
  if (it == entries.end()) {
    if (!mesh->Validate().empty()) return nullptr;
    Entry e;
    e.source = mesh;
    e.version = mesh->Version();
    Fill(e.gl, *mesh);
    it = entries.emplace(mesh.get(), e).first;
  } else if (it->second.version != mesh->Version()) {
    // The stored version stays old on failure, so the next Get validates again.
    if (!mesh->Validate().empty()) return nullptr;
    it->second.version = mesh->Version();
    Fill(it->second.gl, *mesh);
  }
  // The pointer survives rehashing but not the erasure of its entry.
  return &it->second.gl;
}

}  // namespace jw
