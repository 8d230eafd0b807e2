// Bounding-volume hierarchy over a triangle soup, for nearest-hit ray queries. Built with a
// binned surface-area heuristic (16 bins per axis, leaves of at most 4 triangles); nodes are
// 32 bytes and stored depth first, the left child right after its parent. Triangles are kept
// in leaf order as a corner plus two edges, with their original index.
// Immutable after Build; safe to query from several threads.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace jw {

class Bvh {
 public:
  struct Hit {
    float t = 0.0f;
    int triangleIndex = -1;  // index in the source triangle list
    float u = 0.0f;          // barycentric weight of corner 1
    float v = 0.0f;          // barycentric weight of corner 2 (corner 0 has 1 - u - v)
  };
  // BackFaces skips triangles whose front (Cross(b - a, c - a)) faces away from the ray;
  // FrontFaces the opposite (for mirrored transforms).
  enum class Culling { None, BackFaces, FrontFaces };

  Bvh() = default;
  // `indices` holds three vertex indices per triangle; out-of-range triangles are dropped.
  void Build(std::span<const Vector3> vertices, std::span<const uint32_t> indices);

  // Nearest hit with t in [0, maxT] along origin + t * direction (direction need not be unit).
  bool Raycast(Vector3 origin, Vector3 direction, float maxT, Hit& hit, Culling culling = Culling::None) const;

  // Reference answer for tests and the benchmark: every triangle tested.
  bool RaycastBruteForce(Vector3 origin, Vector3 direction, float maxT, Hit& hit, Culling culling = Culling::None) const;

  bool Empty() const { return tris.empty(); }
  int TriangleCount() const { return static_cast<int>(tris.size()); }
  int NodeCount() const { return static_cast<int>(nodes.size()); }
  int Depth() const { return depth; }
  Bounds RootBounds() const;

  // Memory layout, public for the traversal code only.
  struct Node {
    float minX, minY, minZ;
    uint32_t leftOrFirst;  // inner node: right child index; leaf: first triangle
    float maxX, maxY, maxZ;
    uint32_t count;        // 0 for an inner node
  };
  struct Tri {
    Vector3 v0, e1, e2;
    int32_t index;
  };

 private:
  std::vector<Node> nodes;
  std::vector<Tri> tris;
  int depth = 0;

  friend struct BvhBuilder;
};

}  // namespace jw
