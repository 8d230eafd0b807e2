// Bounding-volume hierarchy over a triangle soup, for nearest-hit ray queries: a 4-wide tree
// (WideBvh) whose leaves are packets of up to four triangles tested together. The triangle test
// is watertight (Woop, Benthin and Wald 2013): a ray through a vertex or an edge shared by
// triangles of a closed mesh meets at least one of them, and a hit's distance is a blend of its
// corners' distances, so even a sliver triangle never reports a hit away from itself.
// Immutable after Build; safe to query from several threads.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/physics/WideBvh.h"

namespace jw {

class Bvh {
 public:
  struct Hit {
    float t = 0.0f;
    int triangleIndex = -1;  // index in the source triangle list
    float u = 0.0f;          // barycentric weight of corner 1
    float v = 0.0f;          // barycentric weight of corner 2 (corner 0 has 1 - u - v)
    Vector3 normal{};        // Cross(b - a, c - a) of the hit triangle, not normalised
  };
  // BackFaces skips triangles whose front (Cross(b - a, c - a)) faces away from the ray;
  // FrontFaces the opposite (for mirrored transforms).
  enum class Culling { None, BackFaces, FrontFaces };

  Bvh() = default;
  // `indices` holds three vertex indices per triangle; out-of-range triangles are dropped.
  void Build(std::span<const Vector3> vertices, std::span<const uint32_t> indices);

  // Nearest hit with t in [0, maxT] along origin + t * direction (direction need not be unit).
  // Of equal distances the triangle first in the source list wins, whatever the tree.
  // A zero or non-finite direction or origin hits nothing.
  bool Raycast(Vector3 origin, Vector3 direction, float maxT, Hit& hit, Culling culling = Culling::None) const;

  // Reference answer for tests and the benchmark: every triangle tested.
  bool RaycastBruteForce(Vector3 origin, Vector3 direction, float maxT, Hit& hit, Culling culling = Culling::None) const;

  // Every triangle whose box meets `box`: visit(sourceIndex, a, b, c), in no particular order.
  template <class Visit>
  void ForEachTriangleNear(const Bounds& box, Visit&& visit) const {
    wide::Overlap(tree, box, [&](uint32_t leaf) {
      const Packet& p = packets[leaf];
      for (int lane = 0; lane < 4; ++lane) {
        if (p.index[lane] < 0) continue;
        const Vector3 a{p.v[0][0][lane], p.v[0][1][lane], p.v[0][2][lane]};
        const Vector3 b{p.v[1][0][lane], p.v[1][1][lane], p.v[1][2][lane]};
        const Vector3 c{p.v[2][0][lane], p.v[2][1][lane], p.v[2][2][lane]};
        const Vector3 lo = Vector3::Min(Vector3::Min(a, b), c), hi = Vector3::Max(Vector3::Max(a, b), c);
        if (lo.x > box.max.x || lo.y > box.max.y || lo.z > box.max.z || hi.x < box.min.x || hi.y < box.min.y ||
            hi.z < box.min.z) {
          continue;
        }
        visit(static_cast<int>(p.index[lane]), a, b, c);
      }
    });
  }

  bool Empty() const { return triangleCount == 0; }
  int TriangleCount() const { return triangleCount; }
  int NodeCount() const { return static_cast<int>(tree.nodes.size()); }
  int Depth() const { return tree.depth; }
  Bounds RootBounds() const { return tree.bounds; }

  // Four triangles, coordinates by corner, axis and lane; unused lanes are NaN with index -1.
  struct alignas(16) Packet {
    float v[3][3][4];
    int32_t index[4];
  };

 private:
  wide::Tree tree;               // leaf i is packets[i]
  std::vector<Packet, LargePageAllocator<Packet>> packets;
  int triangleCount = 0;
};

}  // namespace jw
