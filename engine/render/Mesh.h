// Triangle mesh as plain CPU data: positions, normals, the first texture-coordinate set,
// triangle indices (three per triangle) and bounds. Shared by renderers and mesh colliders
// through std::shared_ptr<Mesh>; Version() rises on every change so the GPU copy and the
// collision tree know when to rebuild.
//
// Winding: a triangle's front is the side its normal Cross(b - a, c - a) points to, which is
// clockwise when seen from the front in our left-handed world (+X right, +Y up, +Z forward).
// Sub-meshes are index ranges drawn with the renderer's material of the same slot; a mesh
// without sub-meshes is one range over all indices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace jw {

struct SubMesh {
  uint32_t indexStart = 0;
  uint32_t indexCount = 0;
};

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string meshName) : name(std::move(meshName)) {}

  const std::string& Name() const { return name; }
  void SetName(std::string n) { name = std::move(n); }

  const std::vector<Vector3>& Vertices() const { return vertices; }
  const std::vector<Vector3>& Normals() const { return normals; }
  const std::vector<Vector2>& Uv() const { return uv; }
  const std::vector<uint32_t>& Triangles() const { return triangles; }
  int VertexCount() const { return static_cast<int>(vertices.size()); }
  int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }

  // Setters replace the whole array; SetVertices also recomputes the bounds.
  void SetVertices(std::vector<Vector3> v);
  void SetNormals(std::vector<Vector3> n);
  void SetUv(std::vector<Vector2> t);
  void SetTriangles(std::vector<uint32_t> indices);
  // Smooth normals from the triangles (area weighted).
  void RecalculateNormals();
  void RecalculateBounds();
  void Clear();

  const std::vector<SubMesh>& SubMeshes() const { return subMeshes; }
  void SetSubMeshes(std::vector<SubMesh> ranges);
  int SubMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
  SubMesh GetSubMesh(int index) const;

  const Bounds& GetBounds() const { return bounds; }
  uint64_t Version() const { return version; }
  // Changes of any mesh so far (the physics broad phase refreshes its boxes when this moves).
  static uint64_t ChangeCount();

  // Empty when the arrays agree (normals and uv empty or one per vertex, indices in range and
  // a multiple of three); otherwise says what is wrong.
  std::string Validate() const;

 private:
  void Changed();

  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<uint32_t> triangles;
  std::vector<SubMesh> subMeshes;
  Bounds bounds;
  uint64_t version = 1;
};

}  // namespace jw
