// The wide tree shared by the triangle BVH and the physics world's tree over colliders:
// nodes of eight child boxes, tested four at a time, built with a binned surface-area heuristic over
// any set of boxes, and a nearest-first traversal whose box test never loses a box a ray
// touches (rounding is covered, axis-parallel rays on a box face count as inside).
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/LargePageAllocator.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Float4.h"

namespace jw::wide {

inline constexpr int kWidth = 8;

// 256 bytes, four cache lines fetched side by side: a random ray waits on memory, and eight
// children a node halve the levels it waits through compared with two. Bounds are stored per
// axis as [min, max] rows, so a ray picks its near and far rows once by its direction's signs.
struct alignas(64) Node {
  static constexpr uint32_t kLeaf = 0x80000000u;
  static constexpr uint32_t kEmpty = 0xffffffffu;
  float bounds[3][2][kWidth];  // [axis][0 = min, 1 = max][child]
  uint32_t child[kWidth];      // inner: node index; leaf: kLeaf | leaf index; kEmpty: unused lane
  uint32_t pad[kWidth];
};
static_assert(sizeof(Node) == 256);

// One leaf: a range of the reordered primitives.
struct Leaf {
  uint32_t first = 0;
  uint32_t count = 0;
};

struct Tree {
  std::vector<Node, LargePageAllocator<Node>> nodes;  // nodes[0] is the root (when there are primitives)
  std::vector<Leaf> leaves;
  std::vector<uint32_t> order;  // primitive ids in leaf order
  int depth = 0;              // levels of nodes
  Bounds bounds;
};

// Builds over the given primitive boxes (ids are their positions in the span). Leaves hold at
// most maxLeafSize primitives (1..4). Empty or NaN boxes are left out.
void Build(std::span<const Bounds> boxes, uint32_t maxLeafSize, Tree& out);

// A ray prepared for box tests.
struct RayBoxes {
  simd::Float4 org[3], inv[3];
  int nearRow[3];  // per axis: 0 when the direction is positive (min is the near plane), else 1

  RayBoxes(Vector3 o, Vector3 d) {
    for (int a = 0; a < 3; ++a) {
      org[a] = simd::Float4::Splat(o[a]);
      inv[a] = simd::Float4::Splat(1.0f / d[a]);  // +-inf for a zero component
      nearRow[a] = std::signbit(d[a]) ? 1 : 0;
    }
  }
};

// A slab distance is off by at most three roundings (difference, reciprocal, product);
// widening each box's interval by that keeps every box the ray really touches.
inline constexpr float kGamma3 = 3.0f * std::numeric_limits<float>::epsilon() * 0.5f / (1.0f - 3.0f * std::numeric_limits<float>::epsilon() * 0.5f);
inline constexpr float kFarScale = 1.0f + 2.0f * kGamma3;
inline constexpr float kNearScale = 1.0f - 2.0f * kGamma3;

// Entry distances of children [lane0, lane0 + 4); bit i set where the ray meets child
// lane0 + i within [0, maxT]. An origin on a slab's plane with a zero direction component gives
// NaN there; Max and Min then keep the other value, so that slab does not cut the ray.
inline int IntersectChildren(const Node& n, int lane0, const RayBoxes& r, simd::Float4 maxT, float* tNear) {
  using simd::Float4;
  Float4 tn = Float4::Splat(0.0f);
  Float4 tf = Float4::Splat(std::numeric_limits<float>::infinity());
  for (int a = 0; a < 3; ++a) {
    const Float4 nearT = (Float4::Load(n.bounds[a][r.nearRow[a]] + lane0) - r.org[a]) * r.inv[a];
    const Float4 farT = (Float4::Load(n.bounds[a][1 - r.nearRow[a]] + lane0) - r.org[a]) * r.inv[a];
    tn = simd::Max(nearT, tn);
    tf = simd::Min(farT, tf);
  }
  tn = tn * Float4::Splat(kNearScale);
  tf = simd::Min(tf * Float4::Splat(kFarScale), maxT);
  tn.Store(tNear);
  return (tn <= tf).Bits();
}

// Nearest-first walk. onLeaf(leafIndex, best) tests a leaf and may lower `best` (the
// distance limit, inclusive: leaves whose box starts exactly at `best` are still visited, so
// equal hits can be ordered by the caller). Leaf data at leafData + index * leafSize (when
// given) is fetched ahead, as are the nodes: the walk waits on memory more than on arithmetic.
template <class OnLeaf>
void Traverse(const Tree& tree, const RayBoxes& ray, float& best, OnLeaf&& onLeaf, const void* leafData = nullptr,
              size_t leafSize = 0) {
  const auto* leafBytes = static_cast<const char*>(leafData);
  if (tree.nodes.empty()) return;
  struct Entry {
    uint32_t ref;
    float tNear;
  };
  // Each level pushes at most seven siblings; the builder keeps the depth under 50.
  Entry stack[7 * 50 + 1];
  int sp = 0;
  alignas(16) float dist[kWidth];
  Entry e{0, 0.0f};
  for (;;) {
    if (e.ref & Node::kLeaf) {
      onLeaf(e.ref & ~Node::kLeaf, best);
    } else {
      const Node& node = tree.nodes[e.ref];
      const simd::Float4 limit = simd::Float4::Splat(best);
      const int mask = IntersectChildren(node, 0, ray, limit, dist) | (IntersectChildren(node, 4, ray, limit, dist + 4) << 4);
      if (mask != 0) {
        // Hit children farthest first: all but the nearest go on the stack, the nearest is next.
        Entry hits[kWidth];
        int count = 0;
        for (unsigned bits = static_cast<unsigned>(mask); bits != 0; bits &= bits - 1) {
          const int i = std::countr_zero(bits);
          const Entry h{node.child[i], dist[i]};
          int j = count++;
          while (j > 0 && hits[j - 1].tNear < h.tNear) {
            hits[j] = hits[j - 1];
            --j;
          }
          hits[j] = h;
        }
        for (int i = 0; i < count; ++i) {
          const uint32_t ref = hits[i].ref;
          if (!(ref & Node::kLeaf)) {
            const char* p = reinterpret_cast<const char*>(&tree.nodes[ref]);
            for (int line = 0; line < 4; ++line) simd::Prefetch(p + 64 * line);
          } else if (leafBytes != nullptr) {
            const char* p = leafBytes + static_cast<size_t>(ref & ~Node::kLeaf) * leafSize;
            for (size_t off = 0; off < leafSize; off += 64) simd::Prefetch(p + off);
            simd::Prefetch(p + leafSize - 1);  // the line a packet not aligned to 64 ends in
          }
          if (i + 1 < count) stack[sp++] = hits[i];
        }
        e = hits[count - 1];
        continue;
      }
    }
    do {
      if (sp == 0) return;
      e = stack[--sp];
    } while (e.tNear > best);
  }
}

// Every leaf whose box meets `box` (touching counts), in no particular order.
template <class OnLeaf>
void Overlap(const Tree& tree, const Bounds& box, OnLeaf&& onLeaf) {
  if (tree.nodes.empty() || box.IsEmpty()) return;
  uint32_t stack[7 * 50 + 1];
  int sp = 0;
  stack[sp++] = 0;
  while (sp > 0) {
    const Node& node = tree.nodes[stack[--sp]];
    for (int i = 0; i < kWidth; ++i) {
      const uint32_t ref = node.child[i];
      if (ref == Node::kEmpty) continue;
      bool meets = true;
      for (int a = 0; a < 3 && meets; ++a) meets = node.bounds[a][0][i] <= box.max[a] && node.bounds[a][1][i] >= box.min[a];
      if (!meets) continue;
      if (ref & Node::kLeaf) {
        onLeaf(ref & ~Node::kLeaf);
      } else {
        stack[sp++] = ref;
      }
    }
  }
}

}  // namespace jw::wide
