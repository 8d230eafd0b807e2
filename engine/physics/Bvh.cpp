#include "engine/physics/Bvh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jw {

namespace {

constexpr int kBins = 16;
constexpr uint32_t kMaxLeaf = 4;
constexpr int kMaxDepth = 60;  // traversal stack is 64 deep
constexpr float kTraversalCost = 1.0f;
constexpr float kTriangleCost = 1.0f;

struct BuildTri {
  Bounds bounds;
  Vector3 centroid;
};

}  // namespace

// Builds nodes depth first: a node's left child follows it, its right child comes after the
// whole left subtree.
struct BvhBuilder {
  std::vector<Bvh::Node>& nodes;
  std::vector<BuildTri>& prims;
  std::vector<uint32_t>& order;
  int maxDepthSeen = 0;

  static void SetBounds(Bvh::Node& n, const Bounds& b) {
    n.minX = b.min.x;
    n.minY = b.min.y;
    n.minZ = b.min.z;
    n.maxX = b.max.x;
    n.maxY = b.max.y;
    n.maxZ = b.max.z;
  }

  void MakeLeaf(uint32_t nodeIndex, uint32_t first, uint32_t count) {
    nodes[nodeIndex].leftOrFirst = first;
    nodes[nodeIndex].count = count;
  }

  void Subdivide(uint32_t nodeIndex, uint32_t first, uint32_t count, int depth) {
    maxDepthSeen = std::max(maxDepthSeen, depth);
    Bounds box, centroids;
    for (uint32_t i = first; i < first + count; ++i) {
      box.Encapsulate(prims[order[i]].bounds);
      centroids.Encapsulate(prims[order[i]].centroid);
    }
    SetBounds(nodes[nodeIndex], box);
    if (count <= 2 || depth >= kMaxDepth) {
      MakeLeaf(nodeIndex, first, count);
      return;
    }

    // Binned SAH over all three axes.
    float bestCost = std::numeric_limits<float>::max();
    int bestAxis = -1;
    int bestSplit = 0;
    const Vector3 extent = centroids.max - centroids.min;
    for (int axis = 0; axis < 3; ++axis) {
      if (extent[axis] <= 0.0f) continue;
      struct Bin {
        Bounds bounds;
        uint32_t count = 0;
      } bins[kBins];
      const float scale = kBins / extent[axis];
      for (uint32_t i = first; i < first + count; ++i) {
        const BuildTri& p = prims[order[i]];
        int b = static_cast<int>((p.centroid[axis] - centroids.min[axis]) * scale);
        b = std::clamp(b, 0, kBins - 1);
        bins[b].bounds.Encapsulate(p.bounds);
        ++bins[b].count;
      }
      float leftArea[kBins - 1], rightArea[kBins - 1];
      uint32_t leftCount[kBins - 1], rightCount[kBins - 1];
      Bounds lb, rb;
      uint32_t lc = 0, rc = 0;
      for (int i = 0; i < kBins - 1; ++i) {
        lb.Encapsulate(bins[i].bounds);
        lc += bins[i].count;
        leftArea[i] = lb.HalfArea();
        leftCount[i] = lc;
        rb.Encapsulate(bins[kBins - 1 - i].bounds);
        rc += bins[kBins - 1 - i].count;
        rightArea[kBins - 2 - i] = rb.HalfArea();
        rightCount[kBins - 2 - i] = rc;
      }
      for (int i = 0; i < kBins - 1; ++i) {
        if (leftCount[i] == 0 || rightCount[i] == 0) continue;
        const float cost = leftArea[i] * static_cast<float>(leftCount[i]) + rightArea[i] * static_cast<float>(rightCount[i]);
        if (cost < bestCost) {
          bestCost = cost;
          bestAxis = axis;
          bestSplit = i;
        }
      }
    }

    const float area = box.HalfArea();
    const float leafCost = kTriangleCost * static_cast<float>(count);
    const float splitCost = bestAxis >= 0 && area > 0.0f ? kTraversalCost + kTriangleCost * bestCost / area
                                                         : std::numeric_limits<float>::max();
    if (count <= kMaxLeaf && leafCost <= splitCost) {
      MakeLeaf(nodeIndex, first, count);
      return;
    }

    uint32_t mid;
    if (bestAxis >= 0) {
      const float scale = kBins / extent[bestAxis];
      const float minC = centroids.min[bestAxis];
      auto* split = std::partition(order.data() + first, order.data() + first + count, [&](uint32_t idx) {
        int b = static_cast<int>((prims[idx].centroid[bestAxis] - minC) * scale);
        b = std::clamp(b, 0, kBins - 1);
        return b <= bestSplit;
      });
      mid = static_cast<uint32_t>(split - order.data());
    } else {
      // All centroids coincide: halve the range so the tree still terminates.
      mid = first + count / 2;
    }
    if (mid == first || mid == first + count) mid = first + count / 2;

    const uint32_t left = static_cast<uint32_t>(nodes.size());
    nodes.push_back({});
    nodes[nodeIndex].count = 0;
    Subdivide(left, first, mid - first, depth + 1);
    const uint32_t right = static_cast<uint32_t>(nodes.size());
    nodes.push_back({});
    nodes[nodeIndex].leftOrFirst = right;
    Subdivide(right, mid, first + count - mid, depth + 1);
  }
};

void Bvh::Build(std::span<const Vector3> vertices, std::span<const uint32_t> indices) {
  nodes.clear();
  tris.clear();
  depth = 0;
  std::vector<BuildTri> prims;
  std::vector<Tri> source;
  const size_t triCount = indices.size() / 3;
  prims.reserve(triCount);
  source.reserve(triCount);
  for (size_t t = 0; t < triCount; ++t) {
    const uint32_t a = indices[t * 3], b = indices[t * 3 + 1], c = indices[t * 3 + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    const Vector3 va = vertices[a], vb = vertices[b], vc = vertices[c];
    BuildTri p;
    p.bounds.Encapsulate(va);
    p.bounds.Encapsulate(vb);
    p.bounds.Encapsulate(vc);
    p.centroid = (va + vb + vc) * (1.0f / 3.0f);
    prims.push_back(p);
    source.push_back({va, vb - va, vc - va, static_cast<int32_t>(t)});
  }
  if (prims.empty()) return;

  std::vector<uint32_t> order(prims.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  nodes.reserve(prims.size() * 2);
  nodes.push_back({});
  BvhBuilder builder{nodes, prims, order};
  builder.Subdivide(0, 0, static_cast<uint32_t>(prims.size()), 0);
  depth = builder.maxDepthSeen + 1;
  nodes.shrink_to_fit();

  tris.resize(order.size());
  for (size_t i = 0; i < order.size(); ++i) tris[i] = source[order[i]];
}

Bounds Bvh::RootBounds() const {
  if (nodes.empty()) return {};
  const Node& n = nodes[0];
  return {{n.minX, n.minY, n.minZ}, {n.maxX, n.maxY, n.maxZ}};
}

namespace {

struct RayData {
  float ox, oy, oz;
  float ix, iy, iz;  // 1 / direction
};

// Entry distance into the node's box, or +inf when the ray misses it within [0, tMax].
// A zero direction component gives an infinite inverse; for an origin exactly on that slab's
// plane the product is NaN; such a slab is skipped (the ray runs inside it for all t), which
// keeps axis-aligned rays on shared node planes from slipping between boxes.
inline float IntersectBox(const RayData& r, float minX, float minY, float minZ, float maxX, float maxY, float maxZ, float tMax) {
  float tmin = -std::numeric_limits<float>::infinity();
  float tmax = tMax;
  const auto slab = [&](float lo, float hi, float o, float inv) {
    const float t1 = (lo - o) * inv, t2 = (hi - o) * inv;
    if (t1 != t1 || t2 != t2) return;
    const float near = t1 < t2 ? t1 : t2;
    const float far = t1 < t2 ? t2 : t1;
    if (near > tmin) tmin = near;
    if (far < tmax) tmax = far;
  };
  slab(minX, maxX, r.ox, r.ix);
  slab(minY, maxY, r.oy, r.iy);
  slab(minZ, maxZ, r.oz, r.iz);
  if (tmin <= tmax && tmax >= 0.0f) return tmin;
  return std::numeric_limits<float>::infinity();
}

// Moller-Trumbore. det > 0 means the ray meets the triangle's front.
template <Bvh::Culling Cull>
inline bool IntersectTri(Vector3 o, Vector3 d, const Vector3& v0, const Vector3& e1, const Vector3& e2, float& t, float& u, float& v) {
  const Vector3 p = Vector3::Cross(d, e2);
  const float det = Vector3::Dot(e1, p);
  if constexpr (Cull == Bvh::Culling::BackFaces) {
    if (!(det > 0.0f)) return false;
  } else if constexpr (Cull == Bvh::Culling::FrontFaces) {
    if (!(det < 0.0f)) return false;
  } else {
    if (det == 0.0f || det != det) return false;
  }
  const float inv = 1.0f / det;
  const Vector3 s = o - v0;
  u = Vector3::Dot(s, p) * inv;
  if (u < 0.0f || u > 1.0f) return false;
  const Vector3 q = Vector3::Cross(s, e1);
  v = Vector3::Dot(d, q) * inv;
  if (v < 0.0f || u + v > 1.0f) return false;
  t = Vector3::Dot(e2, q) * inv;
  return true;
}

template <Bvh::Culling Cull>
bool Traverse(const std::vector<Bvh::Node>& nodes, const std::vector<Bvh::Tri>& tris, Vector3 o, Vector3 d, float maxT, Bvh::Hit& hit) {
  const RayData r{o.x, o.y, o.z, 1.0f / d.x, 1.0f / d.y, 1.0f / d.z};
  float best = maxT;
  int bestTri = -1;
  float bestU = 0.0f, bestV = 0.0f;
  uint32_t stack[64];
  int sp = 0;
  const Bvh::Node* node = &nodes[0];
  if (IntersectBox(r, node->minX, node->minY, node->minZ, node->maxX, node->maxY, node->maxZ, best) ==
      std::numeric_limits<float>::infinity()) {
    return false;
  }
  uint32_t index = 0;
  for (;;) {
    node = &nodes[index];
    if (node->count > 0) {
      for (uint32_t i = node->leftOrFirst; i < node->leftOrFirst + node->count; ++i) {
        const Bvh::Tri& tri = tris[i];
        float t, u, v;
        if (IntersectTri<Cull>(o, d, tri.v0, tri.e1, tri.e2, t, u, v) && t >= 0.0f && t <= best) {
          // Equal distances keep the first triangle in index order, whatever the tree.
          if (t < best || bestTri < 0 || tri.index < tris[static_cast<size_t>(bestTri)].index) {
            best = t;
            bestTri = static_cast<int>(i);
            bestU = u;
            bestV = v;
          }
        }
      }
      if (sp == 0) break;
      index = stack[--sp];
      continue;
    }
    const uint32_t a = index + 1;
    const uint32_t b = node->leftOrFirst;
    const Bvh::Node& na = nodes[a];
    const Bvh::Node& nb = nodes[b];
    float da = IntersectBox(r, na.minX, na.minY, na.minZ, na.maxX, na.maxY, na.maxZ, best);
    float db = IntersectBox(r, nb.minX, nb.minY, nb.minZ, nb.maxX, nb.maxY, nb.maxZ, best);
    uint32_t first = a, second = b;
    if (db < da) {
      std::swap(da, db);
      std::swap(first, second);
    }
    if (da == std::numeric_limits<float>::infinity()) {
      if (sp == 0) break;
      index = stack[--sp];
      continue;
    }
    index = first;
    if (db != std::numeric_limits<float>::infinity() && sp < 64) stack[sp++] = second;
  }
  if (bestTri < 0) return false;
  hit.t = best;
  hit.triangleIndex = tris[static_cast<size_t>(bestTri)].index;
  hit.u = bestU;
  hit.v = bestV;
  return true;
}

}  // namespace

bool Bvh::Raycast(Vector3 origin, Vector3 direction, float maxT, Hit& hit, Culling culling) const {
  if (nodes.empty() || !(maxT >= 0.0f)) return false;
  switch (culling) {
    case Culling::BackFaces: return Traverse<Culling::BackFaces>(nodes, tris, origin, direction, maxT, hit);
    case Culling::FrontFaces: return Traverse<Culling::FrontFaces>(nodes, tris, origin, direction, maxT, hit);
    case Culling::None: break;
  }
  return Traverse<Culling::None>(nodes, tris, origin, direction, maxT, hit);
}

bool Bvh::RaycastBruteForce(Vector3 origin, Vector3 direction, float maxT, Hit& hit, Culling culling) const {
  if (!(maxT >= 0.0f)) return false;
  float best = maxT;
  int bestIndex = -1;
  float bu = 0.0f, bv = 0.0f;
  for (const Tri& tri : tris) {
    float t, u, v;
    bool ok = false;
    switch (culling) {
      case Culling::BackFaces: ok = IntersectTri<Culling::BackFaces>(origin, direction, tri.v0, tri.e1, tri.e2, t, u, v); break;
      case Culling::FrontFaces: ok = IntersectTri<Culling::FrontFaces>(origin, direction, tri.v0, tri.e1, tri.e2, t, u, v); break;
      case Culling::None: ok = IntersectTri<Culling::None>(origin, direction, tri.v0, tri.e1, tri.e2, t, u, v); break;
    }
    if (ok && t >= 0.0f && t <= best && (t < best || bestIndex < 0 || tri.index < bestIndex)) {
      best = t;
      bestIndex = tri.index;
      bu = u;
      bv = v;
    }
  }
  if (bestIndex < 0) return false;
  hit = {best, bestIndex, bu, bv};
  return true;
}

}  // namespace jw
