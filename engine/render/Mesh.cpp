/*
 * Keeps a mesh's arrays and tells their readers when they change. Each geometry change ends in
 * Changed(), which raises the mesh's own version and a counter shared by all meshes. The setters
 * take arrays as given, so lengths may disagree between calls; Validate checks them together once
 * all are set.
 */
#include "engine/render/Mesh.h"

#include <atomic>

namespace jw {

namespace {
// Meshes may be built on loading threads.
std::atomic<uint64_t> meshChanges{0};
}  // namespace

// Relaxed order is enough for a tally, but seeing a new count does not by itself make another
// thread's vertex data visible.
uint64_t Mesh::ChangeCount() { return meshChanges.load(std::memory_order_relaxed); }

void Mesh::Changed() {
  ++version;
  meshChanges.fetch_add(1, std::memory_order_relaxed);
}

void Mesh::SetVertices(std::vector<Vector3> v) {
  vertices = std::move(v);
  // This also calls Changed(), so one SetVertices raises the version once.
  RecalculateBounds();
}

void Mesh::SetNormals(std::vector<Vector3> n) {
  normals = std::move(n);
  Changed();
}

void Mesh::SetUv(std::vector<Vector2> t) {
  uv = std::move(t);
  Changed();
}

void Mesh::SetTriangles(std::vector<uint32_t> indices) {
  triangles = std::move(indices);
  Changed();
}

void Mesh::SetSubMeshes(std::vector<SubMesh> ranges) {
  subMeshes = std::move(ranges);
  Changed();
}

SubMesh Mesh::GetSubMesh(int index) const {
  if (subMeshes.empty()) return {0, static_cast<uint32_t>(triangles.size())};
  // Out-of-range slots go to the nearest range: with two sub-meshes, -1 gives the first and 5 the
  // second.
  if (index < 0) index = 0;
  if (index >= static_cast<int>(subMeshes.size())) index = static_cast<int>(subMeshes.size()) - 1;
  return subMeshes[static_cast<size_t>(index)];
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(vertices.size());
  // Drops an incomplete last triangle: 8 indices give 6.
  const size_t count = triangles.size() / 3 * 3;
  for (size_t i = 0; i < count; i += 3) {
    const uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // Unnormalised cross product: larger triangles weigh more.
    const Vector3 f = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    n[a] += f;
    n[b] += f;
    n[c] += f;
  }
  for (Vector3& v : n) v = v.Normalized();
  normals = std::move(n);
  Changed();
}

void Mesh::RecalculateBounds() {
  // Without vertices this stays a default Bounds, as after Clear.
  Bounds b;
  for (const Vector3& v : vertices) b.Encapsulate(v);
  bounds = b;
  Changed();
}

void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  uv.clear();
  triangles.clear();
  subMeshes.clear();
  bounds = Bounds{};
  Changed();
}

std::string Mesh::Validate() const {
  if (!normals.empty() && normals.size() != vertices.size()) return "normals: count differs from vertices";
  if (!uv.empty() && uv.size() != vertices.size()) return "uv: count differs from vertices";
  if (triangles.size() % 3 != 0) return "triangles: count is not a multiple of three";
  for (const uint32_t i : triangles) {
    if (i >= vertices.size()) return "triangles: index " + std::to_string(i) + " out of range";
  }
  for (const SubMesh& s : subMeshes) {
    // Widened before adding, so with a 64-bit size_t a huge start can't wrap round and pass.
    if (static_cast<size_t>(s.indexStart) + s.indexCount > triangles.size()) return "subMeshes: range past the indices";
  }
  return {};
}

}  // namespace jw
