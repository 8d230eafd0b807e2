/*
 * Finds the nearest triangle hit by a ray, testing four triangles at a time. Build boxes the
 * triangles, has wide::Build group them into leaves and copies each leaf's corners into one
 * packet, so leaf and packet numbers agree. Raycast checks the ray, picks the Trace variant for
 * the culling mode and walks the tree; IntersectPacket tests a packet and Nearest keeps the best
 * hit, which shortens the rest of the search. RaycastBruteForce applies the same test to every
 * packet without the tree. Packets hold copies, so changed vertices need a new Build.
 */
#include "engine/physics/Bvh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jw {

namespace {

using simd::Float4;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The ray in the frame of the watertight test: kz is the axis the direction leans on most,
// kx and ky the other two (swapped for a negative kz so the winding keeps its sign), and the
// shear takes the direction onto +kz.
struct TriRay {
  int k[3];  // kx, ky, kz
  float o[3];  // origin by kx, ky, kz
  float sx, sy, sz;
  Float4 ok[3], sx4, sy4, sz4;

  TriRay(Vector3 origin, Vector3 d) {
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    // The largest component becomes the divisor, so it is nonzero for a ray that passed ValidRay,
    // and sx and sy stay within -1..1.
    int kz = ax > ay ? (ax > az ? 0 : 2) : (ay > az ? 1 : 2);
    int kx = (kz + 1) % 3, ky = (kx + 1) % 3;
    // For direction (0, -1, 0) kz is 1, and kx, ky change from 2, 0 to 0, 2.
    if (d[kz] < 0.0f) std::swap(kx, ky);
    k[0] = kx;
    k[1] = ky;
    k[2] = kz;
    sx = d[kx] / d[kz];
    sy = d[ky] / d[kz];
    sz = 1.0f / d[kz];
    for (int i = 0; i < 3; ++i) {
      o[i] = origin[k[i]];
      ok[i] = Float4::Splat(o[i]);
    }
    sx4 = Float4::Splat(sx);
    sy4 = Float4::Splat(sy);
    sz4 = Float4::Splat(sz);
  }
};

// Lanes of a packet the ray hits within [0, maxT], with their distances and the edge values.
struct PacketHits {
  // Filled only when mask is nonzero; a lane's values count only if its bit is set.
  alignas(16) float t[4];
  alignas(16) float u[4];  // the 2-D edge values: weights times det
  alignas(16) float v[4];
  alignas(16) float w[4];
  alignas(16) float det[4];
  int mask = 0;
};

// An edge value of exactly zero may be a rounding of a tiny value of either sign; redone in
// double (products of floats are exact there) it gets its true sign, so neighbours agree.
inline float EdgeDouble(float ax, float ay, float bx, float by) {
  return static_cast<float>(static_cast<double>(ax) * static_cast<double>(by) - static_cast<double>(ay) * static_cast<double>(bx));
}

// The culling mode is a template argument, so the sign test is chosen at compile time and not for
// each packet.
template <Bvh::Culling Cull>
inline void IntersectPacket(const Bvh::Packet& p, const TriRay& r, float maxT, PacketHits& out) {
  const int kx = r.k[0], ky = r.k[1], kz = r.k[2];
  // Corners are taken relative to the ray origin and then sheared so that the ray runs along the z
  // axis. What remains is a 2-D question: does the origin lie inside the projected triangle?
  const Float4 az = Float4::Load(p.v[0][kz]) - r.ok[2];
  const Float4 bz = Float4::Load(p.v[1][kz]) - r.ok[2];
  const Float4 cz = Float4::Load(p.v[2][kz]) - r.ok[2];
  const Float4 ax = (Float4::Load(p.v[0][kx]) - r.ok[0]) - r.sx4 * az;
  const Float4 ay = (Float4::Load(p.v[0][ky]) - r.ok[1]) - r.sy4 * az;
  const Float4 bx = (Float4::Load(p.v[1][kx]) - r.ok[0]) - r.sx4 * bz;
  const Float4 by = (Float4::Load(p.v[1][ky]) - r.ok[1]) - r.sy4 * bz;
  const Float4 cx = (Float4::Load(p.v[2][kx]) - r.ok[0]) - r.sx4 * cz;
  const Float4 cy = (Float4::Load(p.v[2][ky]) - r.ok[1]) - r.sy4 * cz;
  // Each value is a signed area belonging to the opposite corner: u weighs corner 0, v corner 1
  // and w corner 2. Equal signs mean the ray passes inside.
  Float4 u = cx * by - cy * bx;
  Float4 v = ax * cy - ay * cx;
  Float4 w = bx * ay - by * ax;
  const Float4 zero = Float4::Splat(0.0f);
  const int exact = ((u == zero) | (v == zero) | (w == zero)).Bits();
  // Only lanes with an exact zero are recomputed. The operand order must match the three formulas
  // above, or the signs would flip.
  if (exact != 0) {
    alignas(16) float lax[4], lay[4], lbx[4], lby[4], lcx[4], lcy[4], lu[4], lv[4], lw[4];
    ax.Store(lax), ay.Store(lay), bx.Store(lbx), by.Store(lby), cx.Store(lcx), cy.Store(lcy);
    u.Store(lu), v.Store(lv), w.Store(lw);
    for (int i = 0; i < 4; ++i) {
      if (!(exact & (1 << i))) continue;
      lu[i] = EdgeDouble(lcx[i], lcy[i], lbx[i], lby[i]);
      lv[i] = EdgeDouble(lax[i], lay[i], lcx[i], lcy[i]);
      lw[i] = EdgeDouble(lbx[i], lby[i], lax[i], lay[i]);
    }
    u = Float4::Load(lu);
    v = Float4::Load(lv);
    w = Float4::Load(lw);
  }
  simd::Mask4 inside;
  // Zero counts as inside, so a ray through a shared edge is not lost between two triangles;
  // Nearest settles the double hit.
  const simd::Mask4 positive = (u >= zero) & (v >= zero) & (w >= zero);
  const simd::Mask4 negative = (zero >= u) & (zero >= v) & (zero >= w);
  if constexpr (Cull == Bvh::Culling::BackFaces) {
    inside = positive;  // det > 0: the ray meets the front
  } else if constexpr (Cull == Bvh::Culling::FrontFaces) {
    inside = negative;
  } else {
    inside = positive | negative;
  }
  if (inside.Bits() == 0) {
    out.mask = 0;
    return;
  }
  const Float4 det = (u + v) + w;
  // Depth is the corner depths weighted by the edge values, still multiplied by det. Dividing by
  // det cancels its sign, so t comes out right for both facings.
  const Float4 tNum = ((u * (r.sz4 * az)) + (v * (r.sz4 * bz))) + (w * (r.sz4 * cz));
  const Float4 t = tNum / det;
  // t of a zero det is NaN or infinite and fails here.
  out.mask = (inside & (det != zero) & (t >= zero) & (t <= Float4::Splat(maxT))).Bits();
  if (out.mask == 0) return;
  t.Store(out.t);
  u.Store(out.u);
  v.Store(out.v);
  w.Store(out.w);
  det.Store(out.det);
}

// Keeps the nearest hit; of equal distances the lower source index.
struct Nearest {
  // Starts as the maximum distance and shrinks with each closer hit.
  float t;
  int32_t index = -1;
  float u = 0.0f, v = 0.0f;

  void Take(const Bvh::Packet& p, const PacketHits& h) {
    for (int i = 0; i < 4; ++i) {
      if (!(h.mask & (1 << i))) continue;
      // The index < 0 case accepts a first hit lying exactly at the maximum distance. The index
      // comparison makes the result independent of the order in which packets are visited.
      if (h.t[i] < t || (h.t[i] == t && (index < 0 || p.index[i] < index))) {
        t = h.t[i];
        index = p.index[i];
        // The stored pair holds the weights of the second and third corners; the first corner's
        // weight is 1 - u - v.
        u = h.v[i] / h.det[i];
        v = h.w[i] / h.det[i];
      }
    }
  }
};

bool ValidRay(Vector3 o, Vector3 d, float maxT) {
  // Written as a negation so that NaN is rejected along with negative values; an infinite maxT
  // passes.
  if (!(maxT >= 0.0f)) return false;
  for (int a = 0; a < 3; ++a) {
    if (!std::isfinite(o[a]) || !std::isfinite(d[a])) return false;
  }
  return d.x != 0.0f || d.y != 0.0f || d.z != 0.0f;
}

template <Bvh::Culling Cull>
bool Trace(const wide::Tree& tree, std::span<const Bvh::Packet> packets, Vector3 o, Vector3 d, float maxT, Bvh::Hit& hit) {
  const wide::RayBoxes boxRay(o, d);
  const TriRay triRay(o, d);
  Nearest nearest{maxT};
  float best = maxT;
  wide::Traverse(tree, boxRay, best, [&](uint32_t leaf, float& limit) {
    PacketHits h;
    IntersectPacket<Cull>(packets[leaf], triRay, limit, h);
    if (h.mask == 0) return;
    nearest.Take(packets[leaf], h);
    // Narrows the range for later leaves. IntersectPacket accepts t equal to the limit, so a tie
    // with a lower index can still win.
    limit = nearest.t;
  }, packets.data(), sizeof(Bvh::Packet));
  // On a miss, hit is left untouched.
  if (nearest.index < 0) return false;
  hit = {nearest.t, nearest.index, nearest.u, nearest.v};
  return true;
}

template <Bvh::Culling Cull>
bool TraceAll(std::span<const Bvh::Packet> packets, Vector3 o, Vector3 d, float maxT, Bvh::Hit& hit) {
  const TriRay triRay(o, d);
  Nearest nearest{maxT};
  for (const Bvh::Packet& p : packets) {
    PacketHits h;
    // Passes the full maxT each time and leaves the choice to Nearest, so no result depends on
    // narrowing the range.
    IntersectPacket<Cull>(p, triRay, maxT, h);
    if (h.mask != 0) nearest.Take(p, h);
  }
  if (nearest.index < 0) return false;
  hit = {nearest.t, nearest.index, nearest.u, nearest.v};
  return true;
}

}  // namespace

void Bvh::Build(std::span<const Vector3> vertices, std::span<const uint32_t> indices) {
  packets.clear();
  triangleCount = 0;
  // Leftover indices that do not fill a triangle are ignored: 7 indices make 2 triangles.
  const size_t count = indices.size() / 3;
  std::vector<Bounds> boxes(count);
  for (size_t t = 0; t < count; ++t) {
    const uint32_t a = indices[t * 3], b = indices[t * 3 + 1], c = indices[t * 3 + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;  // stays empty: dropped
    const Vector3 va = vertices[a], vb = vertices[b], vc = vertices[c];
    boxes[t] = {Vector3::Min(Vector3::Min(va, vb), vc), Vector3::Max(Vector3::Max(va, vb), vc)};
  }
  wide::Build(boxes, 4, tree);
  // Counts the triangles kept in the tree, which can be fewer than the input holds.
  triangleCount = static_cast<int>(tree.order.size());
  packets.resize(tree.leaves.size());
  for (size_t l = 0; l < tree.leaves.size(); ++l) {
    Packet& p = packets[l];
    const wide::Leaf leaf = tree.leaves[l];
    for (uint32_t lane = 0; lane < 4; ++lane) {
      if (lane >= leaf.count) {
        // NaN corners make the edge values NaN, which fail the sign tests, so unused lanes need no
        // check of their own during a query.
        for (auto& corner : p.v)
          for (auto& axis : corner) axis[lane] = kNaN;
        p.index[lane] = -1;
        continue;
      }
      // order maps a leaf's slots back to source triangles. Storing that number in the lane lets a
      // hit name the triangle in the caller's index list, even when others were dropped.
      const uint32_t t = tree.order[leaf.first + lane];
      for (int corner = 0; corner < 3; ++corner) {
        const Vector3 v = vertices[indices[t * 3 + corner]];
        p.v[corner][0][lane] = v.x;
        p.v[corner][1][lane] = v.y;
        p.v[corner][2][lane] = v.z;
      }
      p.index[lane] = static_cast<int32_t>(t);
    }
  }
  // The packets carry all a query needs.
  tree.leaves = {};
  // Releasing order is possible because triangleCount and the lane indices were already taken from
  // it.
  tree.order = {};
}

bool Bvh::Raycast(Vector3 origin, Vector3 direction, float maxT, Hit& hit, Culling culling) const {
  // No packets means there is nothing to hit, as before the first Build or after one that kept no
  // triangle.
  if (packets.empty() || !ValidRay(origin, direction, maxT)) return false;
  switch (culling) {
    case Culling::BackFaces: return Trace<Culling::BackFaces>(tree, packets, origin, direction, maxT, hit);
    case Culling::FrontFaces: return Trace<Culling::FrontFaces>(tree, packets, origin, direction, maxT, hit);
    case Culling::None: break;
  }
  return Trace<Culling::None>(tree, packets, origin, direction, maxT, hit);
}

// Takes time proportional to the packet count, but shares the ray check, triangle test and tie
// rule with Raycast, which makes its answers comparable with the tree's.
bool Bvh::RaycastBruteForce(Vector3 origin, Vector3 direction, float maxT, Hit& hit, Culling culling) const {
  if (packets.empty() || !ValidRay(origin, direction, maxT)) return false;
  switch (culling) {
    case Culling::BackFaces: return TraceAll<Culling::BackFaces>(packets, origin, direction, maxT, hit);
    case Culling::FrontFaces: return TraceAll<Culling::FrontFaces>(packets, origin, direction, maxT, hit);
    case Culling::None: break;
  }
  return TraceAll<Culling::None>(packets, origin, direction, maxT, hit);
}

}  // namespace jw
