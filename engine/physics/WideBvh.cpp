/*
 * Builds a tree of eight-child nodes over a set of boxes: Build packs the usable boxes into refs
 * that carry their ids, Builder recursively splits ranges of that array in place, and the ids are
 * read back in the final order. A split uses a binned surface-area cost near the root, and a
 * median cut deeper down or when no bin boundary is chosen. Ranges index the one shared ref array,
 * so a split may reorder refs only within its own range, and leaves point into the finished order.
 */
#include "engine/physics/WideBvh.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace jw::wide {

namespace {

using simd::Float4;

constexpr int kBins = 16;
// Below this many node levels splits follow the heuristic; deeper ones halve at the median,
// so no input can grow the tree past the traversal stack.
constexpr int kHeuristicDepth = 16;

// The primitive id rides in the fourth lanes, 23 bits in lo and the rest in hi, each under the
// exponent of 1.0 so the box arithmetic on those lanes never meets a denormal or a NaN.
struct alignas(32) Ref {
  float lo[4];
  float hi[4];
};

// Bits of 1.0f; with any 23 mantissa bits set under it the float stays finite and within [1, 2).
constexpr uint32_t kOne = 0x3f800000u;

// Id 0x800001 is stored as 1 in lo (the low 23 bits) and 1 in hi (the upper 9); RefId joins them
// again as 1 | 1 << 23.
void SetRefId(Ref& r, uint32_t id) {
  const uint32_t low = kOne | (id & 0x7fffffu), high = kOne | (id >> 23);
  std::memcpy(&r.lo[3], &low, sizeof low);
  std::memcpy(&r.hi[3], &high, sizeof high);
}

uint32_t RefId(const Ref& r) {
  uint32_t low, high;
  std::memcpy(&low, &r.lo[3], sizeof low);
  std::memcpy(&high, &r.hi[3], sizeof high);
  return (low & 0x7fffffu) | ((high & 0x1ffu) << 23);
}

// Starts inverted, from +inf to -inf, so the first Grow sets it to that box and merging an empty
// bin changes nothing. The fourth lanes gather id bits and carry no meaning.
struct Box4 {
  Float4 lo = Float4::Splat(std::numeric_limits<float>::infinity());
  Float4 hi = Float4::Splat(-std::numeric_limits<float>::infinity());
  void Grow(Float4 l, Float4 h) {
    lo = simd::Min(l, lo);
    hi = simd::Max(h, hi);
  }
  void Grow(const Box4& b) { Grow(b.lo, b.hi); }
  float HalfArea() const {
    alignas(16) float l[4], h[4];
    lo.Store(l);
    hi.Store(h);
    const float x = h[0] - l[0], y = h[1] - l[1], z = h[2] - l[2];
    // An empty box has negative extents and counts as 0; infinite areas times a count of 0 would
    // give NaN costs.
    if (!(x >= 0.0f && y >= 0.0f && z >= 0.0f)) return 0.0f;
    return x * y + y * z + z * x;
  }
};

struct Range {
  uint32_t first = 0, count = 0;
  Box4 box;       // of the primitives
  Box4 centres;   // of their box centres (times two)
};

struct Builder {
  std::vector<Ref>& refs;
  Tree& tree;
  uint32_t maxLeaf;

  static Float4 Centre(const Ref& r) { return Float4::Load(r.lo) + Float4::Load(r.hi); }

  static void Measure(const Ref* refs, uint32_t first, uint32_t count, Range& out) {
    out.first = first;
    out.count = count;
    out.box = {};
    out.centres = {};
    for (uint32_t i = first; i < first + count; ++i) {
      const Float4 l = Float4::Load(refs[i].lo), h = Float4::Load(refs[i].hi);
      out.box.Grow(l, h);
      const Float4 c = l + h;
      out.centres.Grow(c, c);
    }
  }

  // Splits r in two (both non-empty). Returns false when it cannot.
  bool Split(const Range& r, int depth, Range& left, Range& right) {
    alignas(16) float cl[4], ch[4];
    r.centres.lo.Store(cl);
    r.centres.hi.Store(ch);
    float extent[3], scale[3];
    int widest = 0;
    for (int a = 0; a < 3; ++a) {
      extent[a] = ch[a] - cl[a];
      // With 16 bins the largest centre scales to about 15.998 and truncates to bin 15. A flat
      // axis gets scale 0, which avoids dividing by zero and puts its centres in bin 0.
      scale[a] = extent[a] > 0.0f ? static_cast<float>(kBins) * 0.9999f / extent[a] : 0.0f;
      if (extent[a] > extent[widest]) widest = a;
    }
    const Float4 base = r.centres.lo;
    const Float4 scale4 = Float4::Load(std::array<float, 4>{scale[0], scale[1], scale[2], 0.0f}.data());
    const Float4 zero = Float4::Splat(0.0f), top = Float4::Splat(static_cast<float>(kBins - 1));
    // Bin of a primitive on each axis (NaN centres land in bin 0).
    const auto binsOf = [&](const Ref& p, int32_t* out) {
      const Float4 c = Float4::Load(p.lo) + Float4::Load(p.hi);
      simd::Truncate(simd::Min(simd::Max((c - base) * scale4, zero), top), out);
    };

    int bestAxis = -1, bestBin = 0;
    if (depth < kHeuristicDepth && extent[widest] > 0.0f) {
      // Two sets of bins, for neighbouring primitives, so updates of one bin do not queue.
      Box4 bins[2][3][kBins];
      uint32_t counts[2][3][kBins] = {};
      alignas(16) int32_t b[4];
      const uint32_t end = r.first + r.count;
      for (uint32_t i = r.first; i < end; ++i) {
        const int set = i & 1;
        const Ref& p = refs[i];
        const Float4 l = Float4::Load(p.lo), h = Float4::Load(p.hi);
        binsOf(p, b);
        for (int a = 0; a < 3; ++a) {
          bins[set][a][b[a]].Grow(l, h);
          ++counts[set][a][b[a]];
        }
      }
      for (int a = 0; a < 3; ++a) {
        for (int k = 0; k < kBins; ++k) {
          bins[0][a][k].Grow(bins[1][a][k]);
          counts[0][a][k] += counts[1][a][k];
        }
      }
      float bestCost = std::numeric_limits<float>::infinity();
      for (int a = 0; a < 3; ++a) {
        if (!(extent[a] > 0.0f)) continue;
        // rightCost[k] is the cost of bins k to 15 together, summed from the right so the left
        // sweep below can price a boundary without rescanning the bins.
        float rightCost[kBins];
        Box4 acc;
        uint32_t n = 0;
        for (int k = kBins - 1; k > 0; --k) {
          acc.Grow(bins[0][a][k]);
          n += counts[0][a][k];
          rightCost[k] = acc.HalfArea() * static_cast<float>(n);
        }
        acc = {};
        n = 0;
        for (int k = 0; k < kBins - 1; ++k) {
          acc.Grow(bins[0][a][k]);
          n += counts[0][a][k];
          if (n == 0 || n == r.count) continue;
          // Cutting after bin k: 3 primitives with half area 2 on the left and 1 with half area 5
          // on the right cost 6 + 5 = 11.
          const float cost = acc.HalfArea() * static_cast<float>(n) + rightCost[k + 1];
          // An infinite or NaN cost never passes, so boxes too large to price fall through to the
          // median.
          if (cost < bestCost) {
            bestCost = cost;
            bestAxis = a;
            bestBin = k;
          }
        }
      }
    }
    const auto binOf = [&](const Ref& p, int a) {
      alignas(16) int32_t b[4];
      binsOf(p, b);
      return b[a];
    };

    uint32_t mid = r.first;
    if (bestAxis >= 0) {
      // Partition and measure both sides in the same pass.
      uint32_t i = r.first, j = r.first + r.count;
      left = {};
      right = {};
      // Refs before i belong left and those from j on belong right. After a swap i stays put,
      // because the ref just brought in from the back has not been tested yet.
      while (i < j) {
        if (binOf(refs[i], bestAxis) <= bestBin) {
          const Float4 l = Float4::Load(refs[i].lo), h = Float4::Load(refs[i].hi);
          left.box.Grow(l, h);
          left.centres.Grow(l + h, l + h);
          ++i;
        } else {
          --j;
          std::swap(refs[i], refs[j]);
          const Float4 l = Float4::Load(refs[j].lo), h = Float4::Load(refs[j].hi);
          right.box.Grow(l, h);
          right.centres.Grow(l + h, l + h);
        }
      }
      mid = i;
      left.first = r.first;
      left.count = mid - r.first;
      right.first = mid;
      right.count = r.first + r.count - mid;
      if (left.count > 0 && right.count > 0) return true;
    }
    // From two primitives up the cut is by count, so even identical centres divide: 5 become 2 and
    // 3.
    if (r.count < 2) return false;
    // Median on the widest axis of the centres.
    mid = r.first + r.count / 2;
    std::nth_element(refs.begin() + r.first, refs.begin() + mid, refs.begin() + r.first + r.count,
                     [widest](const Ref& a, const Ref& b) { return a.lo[widest] + a.hi[widest] < b.lo[widest] + b.hi[widest]; });
    Measure(refs.data(), r.first, mid - r.first, left);
    Measure(refs.data(), mid, r.first + r.count - mid, right);
    return true;
  }

  // Splits range into up to eight children, writes their boxes and references into the node, then
  // recurses into the inner ones. The node at nodeIndex must already exist.
  void BuildNode(uint32_t nodeIndex, const Range& range, int depth) {
    tree.depth = std::max(tree.depth, depth + 1);
    Range kids[kWidth];
    int n = 1;
    kids[0] = range;
    // Open the largest splittable child until the node is full.
    while (n < kWidth) {
      int pick = -1;
      float pickArea = -1.0f;
      for (int i = 0; i < n; ++i) {
        if (kids[i].count <= maxLeaf) continue;
        // Past the heuristic's depth the largest count, so every level divides the rest.
        const float area = depth < kHeuristicDepth ? kids[i].box.HalfArea() : static_cast<float>(kids[i].count);
        if (area > pickArea) {
          pickArea = area;
          pick = i;
        }
      }
      if (pick < 0) break;
      Range a, b;
      if (!Split(kids[pick], depth, a, b)) break;
      kids[pick] = a;
      kids[n++] = b;
    }
    uint32_t childRef[kWidth];
    for (int i = 0; i < n; ++i) {
      if (kids[i].count <= maxLeaf) {
        childRef[i] = Node::kLeaf | static_cast<uint32_t>(tree.leaves.size());
        tree.leaves.push_back({kids[i].first, kids[i].count});
      } else {
        childRef[i] = static_cast<uint32_t>(tree.nodes.size());
        tree.nodes.emplace_back();
      }
    }
    // Taken only now, since the emplace_back calls above may move the array. The recursion below
    // may move it again, so the node is filled in first.
    Node& node = tree.nodes[nodeIndex];
    for (int i = 0; i < kWidth; ++i) {
      alignas(16) float l[4], h[4];
      if (i < n) {
        kids[i].box.lo.Store(l);
        kids[i].box.hi.Store(h);
        node.child[i] = childRef[i];
      } else {
        // An inverted box makes the entry distance +inf and the exit -inf, so the box test misses
        // the unused lane.
        std::fill(l, l + 4, std::numeric_limits<float>::infinity());
        std::fill(h, h + 4, -std::numeric_limits<float>::infinity());
        node.child[i] = Node::kEmpty;
      }
      for (int a = 0; a < 3; ++a) {
        node.bounds[a][0][i] = l[a];
        node.bounds[a][1][i] = h[a];
      }
    }
    for (int i = 0; i < n; ++i) {
      if (!(childRef[i] & Node::kLeaf)) BuildNode(childRef[i], kids[i], depth + 1);
    }
  }
};

}  // namespace

void Build(std::span<const Bounds> boxes, uint32_t maxLeafSize, Tree& out) {
  out.nodes.clear();
  out.leaves.clear();
  out.order.clear();
  out.depth = 0;
  out.bounds = {};
  maxLeafSize = std::clamp(maxLeafSize, 1u, 4u);
  std::vector<Ref> refs;
  refs.reserve(boxes.size());
  for (size_t i = 0; i < boxes.size(); ++i) {
    const Bounds& b = boxes[i];
    if (!(b.min.x <= b.max.x && b.min.y <= b.max.y && b.min.z <= b.max.z)) continue;  // empty or NaN
    Ref r;
    r.lo[0] = b.min.x;
    r.lo[1] = b.min.y;
    r.lo[2] = b.min.z;
    r.hi[0] = b.max.x;
    r.hi[1] = b.max.y;
    r.hi[2] = b.max.z;
    // The id is the position in the span, so dropped boxes leave gaps: with box 1 of 3 dropped,
    // order ends up holding only 0 and 2.
    SetRefId(r, static_cast<uint32_t>(i));
    refs.push_back(r);
  }
  // Leaves the tree without nodes, which Traverse takes as nothing to visit.
  if (refs.empty()) return;
  Range root;
  Builder::Measure(refs.data(), 0, static_cast<uint32_t>(refs.size()), root);
  out.nodes.reserve(refs.size() / (2 * maxLeafSize) + 1);
  out.leaves.reserve(refs.size() / 2 + 1);
  out.nodes.emplace_back();
  Builder builder{refs, out, maxLeafSize};
  builder.BuildNode(0, root, 0);
  out.nodes.shrink_to_fit();
  out.order.resize(refs.size());
  // Splitting has moved the refs, so position i now holds the id that a leaf covering i refers to.
  for (size_t i = 0; i < refs.size(); ++i) out.order[i] = RefId(refs[i]);
  alignas(16) float l[4], h[4];
  root.box.lo.Store(l);
  root.box.hi.Store(h);
  out.bounds = {{l[0], l[1], l[2]}, {h[0], h[1], h[2]}};
}

}  // namespace jw::wide
