/*
 * Paints dirt masks for an object's parts: red holds how dirty a pixel is, blue which kind of dirt
 * won there. DirtContext::Of first measures the whole object (floor, top, and a height grid seen
 * from above), and DirtPainter::Paint then takes that context with one part. Paint samples the
 * part's mesh into a Surface, a position, normal and border distance for each mask pixel, and each
 * layer turns that read-only Surface into an array of strengths. The strongest layer wins at each
 * pixel, and the result is spread slightly past the UV charts before it goes into the texture.
 * Patterns come from hashes of seeds and grid cells, so the same input gives the same mask.
 */
#include "game/model/levels/DirtRecipe.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>
#include <thread>

#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MaskGenerator.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/UvChartCoverage.h"
#include "game/model/levels/ObjectRecipe.h"

namespace jetwash {

using jw::Vector2;
using jw::Vector3;

namespace {

struct KindName {
  DirtKind kind;
  const char* name;
};
// Serves both lookups, name to kind and kind to name. A new kind also needs an entry in the text
// of DirtKindNames and a case in LayerValues, DirtLayer::Defaults and DirtLayer::Fields.
constexpr KindName kKinds[] = {
    {DirtKind::Grime, "grime"},   {DirtKind::Mud, "mud"},           {DirtKind::Moss, "moss"},
    {DirtKind::Lichen, "lichen"}, {DirtKind::Rust, "rust"},         {DirtKind::Droppings, "droppings"},
    {DirtKind::Graffiti, "graffiti"}, {DirtKind::Seams, "seams"},
};

// Integer hashing only (no library random numbers, no trigonometry): the same bytes everywhere.
uint32_t Mix(uint32_t h) {
  // Each step can be undone (a shift-xor or an odd multiplier), so different inputs give different
  // outputs. Zero stays zero, which is why Hash adds a constant to its innermost input.
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}
// The two indices go in at different depths, so cell (1, 2) and cell (2, 1) get unrelated numbers.
// Negative indices are fine: the cast to unsigned wraps in a defined way.
uint32_t Hash(int32_t a, int32_t b, uint32_t seed) {
  return Mix(seed * 0x9E3779B1u ^ Mix(static_cast<uint32_t>(a) * 0x85EBCA77u ^ Mix(static_cast<uint32_t>(b) * 0xC2B2AE3Du + 0x27D4EB2Fu)));
}
// 0 .. 1 from the hash's top 24 bits; `k` picks one of several numbers from one hash.
float Unit(uint32_t h, uint32_t k = 0) { return static_cast<float>(Mix(h + k * 0x632BE5ABu) >> 8) * (1.0f / 16777216.0f); }

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
float SmoothStep(float e0, float e1, float x) {
  // With no width between the edges this is a hard step, which also avoids dividing by zero.
  // Threshold relies on it when a layer's softness is 0.
  if (e1 <= e0) return x >= e0 ? 1.0f : 0.0f;
  const float t = Clamp01((x - e0) / (e1 - e0));
  // For example, a quarter of the way from e0 to e1, t = 0.25 gives 0.0625 * 2.5 = 0.156.
  return t * t * (3.0f - 2.0f * t);
}
// A smooth wave of period 1 between -1 and 1 (a stand-in for a sine that every machine agrees on).
float Wave(float x) {
  // Floor rather than truncation keeps the wave continuous below zero: x = -0.25 gives f = 0.75, t
  // = 0.5 and a result of 0. The low point, -1, lies at whole numbers and the high point, 1,
  // halfway between them.
  const float f = x - std::floor(x);
  const float t = f < 0.5f ? f * 2.0f : 2.0f - f * 2.0f;  // 0 .. 1 .. 0
  return SmoothStep(0.0f, 1.0f, t) * 2.0f - 1.0f;
}

// The surface under each mask pixel, in the object's own space.
struct Surface {
  int w = 0, h = 0;
  // This and the four arrays below have one entry per pixel, row by row, at x + y * w. Off the
  // charts, point and normal hold only fillers, so test On(i) before using them.
  std::vector<int32_t> map;     // triangle per pixel, -1 off the charts
  std::vector<Vector3> point;   // object space
  std::vector<Vector3> normal;  // object space, unit
  std::vector<float> edge;      // metres to the chart's border
  std::vector<int> border;      // the same in thirds of a pixel (0 off the charts)
  float metresPerPixel = 0.0f;
  // Borrowed, not owned: the context passed to Sample has to outlive the Surface.
  const DirtContext* context = nullptr;
  uint32_t partSeed = 0;

  size_t Count() const { return map.size(); }
  bool On(size_t i) const { return map[i] >= 0; }
  // Noise blobs across the mask for `perMetre` blobs a metre.
  float Blobs(float perMetre) const {
    // Metres along the mask's longer side times blobs a metre. At 0.01 m a pixel, a 256 pixel mask
    // spans 2.56 m, so 4 blobs a metre become 10.24 across it. The clamp keeps extreme scales or
    // sizes within a usable range.
    return std::clamp(perMetre * metresPerPixel * static_cast<float>(std::max(w, h)), 0.5f, 1024.0f);
  }
};

// Builds what the layer painters read: triangle map, positions, normals and distances to the chart
// borders. It dereferences the mesh and divides by the mask's size, so the caller must have
// checked both, as Paint does.
Surface Sample(const PartRecipe& part, const DirtContext& context) {
  Surface s;
  s.w = part.mask.width;
  s.h = part.mask.height;
  s.context = &context;
  s.partSeed = part.mask.seed;
  const jw::Mesh& mesh = *part.mesh;
  s.map = jw::UvChartCoverage::TriangleMap(mesh, s.w, s.h);
  const size_t n = s.map.size();
  s.point.assign(n, Vector3{});
  s.normal.assign(n, Vector3{0.0f, 1.0f, 0.0f});
  // The mesh in the object's space once; a pixel then only blends its triangle's corners.
  const jw::Quaternion rotation = jw::Quaternion::Euler(part.eulerAngles);
  const jw::Matrix4x4 m = jw::Matrix4x4::TRS(part.position, rotation, part.scale);
  // Normals are divided by the scale before they are rotated, which keeps them at right angles to
  // an unevenly scaled surface. With scale (2, 1, 1) a normal along (1, 1, 0) becomes (0.5, 1, 0),
  // leaning up as the stretched slope does.
  const Vector3 inverseScale{1.0f / part.scale.x, 1.0f / part.scale.y, 1.0f / part.scale.z};
  const auto& uv = mesh.Uv();
  const auto& idx = mesh.Triangles();
  std::vector<Vector3> verts(mesh.Vertices().size()), normals(mesh.Vertices().size());
  // Mesh normals are used only if there is one for each vertex. Otherwise each pixel takes the
  // flat normal of its triangle, from the cross product below.
  const bool haveNormals = mesh.Normals().size() == verts.size();
  for (size_t v = 0; v < verts.size(); ++v) {
    verts[v] = m.MultiplyPoint3x4(mesh.Vertices()[v]);
    if (!haveNormals) continue;
    const Vector3 nl = mesh.Normals()[v];
    normals[v] = rotation * Vector3{nl.x * inverseScale.x, nl.y * inverseScale.y, nl.z * inverseScale.z};
  }
  for (int y = 0; y < s.h; ++y) {
    for (int x = 0; x < s.w; ++x) {
      const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(s.w);
      const int32_t tri = s.map[i];
      if (tri < 0) continue;
      const uint32_t i0 = idx[static_cast<size_t>(tri) * 3], i1 = idx[static_cast<size_t>(tri) * 3 + 1],
                     i2 = idx[static_cast<size_t>(tri) * 3 + 2];
      // The pixel's centre in UV space, hence the half: column 0 of 256 samples u = 0.00195, not
      // 0.
      const Vector2 c{(static_cast<float>(x) + 0.5f) / static_cast<float>(s.w), (static_cast<float>(y) + 0.5f) / static_cast<float>(s.h)};
      float w0 = 1.0f, w1 = 0.0f, w2 = 0.0f;
      // Without usable weights the pixel falls back to the triangle's first corner, so it still
      // gets a point on the surface.
      if (!jw::UvChartCoverage::Barycentric(c, uv[i0], uv[i1], uv[i2], w0, w1, w2)) w0 = 1.0f, w1 = w2 = 0.0f;
      s.point[i] = verts[i0] * w0 + verts[i1] * w1 + verts[i2] * w2;
      const Vector3 no = haveNormals ? normals[i0] * w0 + normals[i1] * w1 + normals[i2] * w2
                                     : Vector3::Cross(verts[i1] - verts[i0], verts[i2] - verts[i0]);
      const float len = no.Magnitude();
      // A triangle without area, or corner normals that cancel out, gives length 0. Such a pixel
      // counts as facing up instead of being divided by zero.
      s.normal[i] = len > 0.0f ? no / len : Vector3{0.0f, 1.0f, 0.0f};
    }
  }
  // The cube root of the scales' product is their geometric mean, one factor standing for all
  // three axes: scale (2, 1, 4) has the product 8 and so the factor 2. Under uneven scale,
  // distances in metres across the mask are therefore averages.
  s.metresPerPixel = jw::MeshBuilder::UvSquareWorldSize(mesh) *
                     std::cbrt(std::fabs(part.scale.x * part.scale.y * part.scale.z)) /
                     static_cast<float>(std::max(s.w, s.h));
  // Distance to the chart's border (a chamfer transform: 3 across, 4 diagonally).
  constexpr int kFar = std::numeric_limits<int>::max() / 4;
  std::vector<int> d(n);
  // Pixels off the charts are the sources at distance 0, the rest start far away. A quarter of the
  // integer range is large enough for that and still leaves room to add 3 or 4 without overflow.
  for (size_t i = 0; i < n; ++i) d[i] = s.map[i] >= 0 ? kFar : 0;
  const auto at = [&](int x, int y) -> int& { return d[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(s.w)]; };
  for (int y = 0; y < s.h; ++y) {
    for (int x = 0; x < s.w; ++x) {
      int& v = at(x, y);
      if (v == 0) continue;
      // The mask's own rim counts as a chart border, so a chart pixel there is one step (3) from
      // it. Settling the rim here also lets both passes read neighbours without bounds checks.
      if (x == 0 || y == 0 || x == s.w - 1 || y == s.h - 1) {
        v = 3;
        continue;
      }
      // This pass runs down and to the right, so it looks only at the four neighbours already
      // settled. A pixel two across and one down from an uncharted one gets 3 + 4 = 7 at most.
      v = std::min({v, at(x - 1, y) + 3, at(x, y - 1) + 3, at(x - 1, y - 1) + 4, at(x + 1, y - 1) + 4});
    }
  }
  // The way back, with the other four neighbours, brings in borders that lie to the right and
  // below. The rim is left out because its values are final.
  for (int y = s.h - 2; y >= 1; --y) {
    for (int x = s.w - 2; x >= 1; --x) {
      int& v = at(x, y);
      if (v == 0) continue;
      v = std::min({v, at(x + 1, y) + 3, at(x, y + 1) + 3, at(x + 1, y + 1) + 4, at(x - 1, y + 1) + 4});
    }
  }
  s.edge.assign(n, 0.0f);
  // Three units make one pixel, so 7 units at 0.01 m a pixel are about 0.023 m.
  for (size_t i = 0; i < n; ++i) s.edge[i] = static_cast<float>(d[i]) / 3.0f * s.metresPerPixel;
  s.border = std::move(d);
  return s;
}

// A mask this large paints its layers side by side.
constexpr size_t kLayerThreadPixels = 512 * 512;

// The salt separates noise fields that share a part and a layer seed: 1 is used by Grime, 2 by
// Seams, 3 and 4 by Mud, 5 by Moss, 6 by Rust. A new field needs a number of its own, or its
// pattern will be correlated with an existing one.
uint32_t NoiseSeed(const Surface& s, const DirtLayer& layer, uint32_t salt) {
  return Mix(s.partSeed * 0x9E3779B1u + layer.seed * 0x85EBCA77u + salt * 0xC2B2AE3Du);
}

// The value of the chart pixels' `values` above which `share` of them lie, and their range.
struct Quantile {
  float threshold = 0.0f, lo = 0.0f, hi = 0.0f;
};
// Only chart pixels count, so empty mask space does not shift the share. With no chart pixels the
// result is all zeros.
Quantile QuantileOnCharts(const Surface& s, const std::vector<float>& values, float share) {
  std::vector<float> on;
  on.reserve(values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    if (s.On(i)) on.push_back(values[i]);
  }
  Quantile q;
  if (on.empty()) return q;
  const auto [lo, hi] = std::minmax_element(on.begin(), on.end());
  // Read before nth_element runs, since that reorders the array the iterators point into.
  q.lo = *lo;
  q.hi = *hi;
  // Index of the first value that belongs to the share: of 1000 pixels, a share of 0.25 gives k =
  // 750, leaving 250 from there up. The cap keeps k inside the array when the share is 0.
  // nth_element then places that one value without a full sort.
  const size_t k = std::min(on.size() - 1, static_cast<size_t>(static_cast<double>(on.size()) * (1.0 - Clamp01(share))));
  std::nth_element(on.begin(), on.begin() + static_cast<std::ptrdiff_t>(k), on.end());
  q.threshold = on[k];
  return q;
}

// Thresholds a score at its `coverage` quantile with a soft edge, as the plain masks do.
void Threshold(const Surface& s, std::vector<float>& score, float coverage, float softness) {
  // The two ends are answered directly: a quantile cut with a soft edge would leave some pixels
  // half dirty at full coverage and some faintly dirty at none.
  if (coverage >= 1.0f || coverage <= 0.0f) {
    std::fill(score.begin(), score.end(), coverage >= 1.0f ? 1.0f : 0.0f);
    return;
  }
  const Quantile q = QuantileOnCharts(s, score, coverage);
  // The soft edge is measured against the spread of the scores. Scores from -1 to 1 with softness
  // 0.2 give 0.2 * 2 * 0.5 = 0.2, so the ramp runs from 0.1 below the threshold to 0.1 above it.
  const float edge = Clamp01(softness) * (q.hi - q.lo) * 0.5f;
  for (float& v : score) v = SmoothStep(q.threshold - edge * 0.5f, q.threshold + edge * 0.5f, v);
}

// The noise lies in the mask's plane and knows nothing of the mesh but its metres per pixel, so
// the pattern does not carry over from one chart to another.
std::vector<float> Grime(const Surface& s, const DirtLayer& l) {
  std::vector<float> v = jw::MaskGenerator::Noise(s.w, s.h, NoiseSeed(s, l, 1), s.Blobs(l.scale));
  Threshold(s, v, l.coverage, l.softness);
  return v;
}

// A band along every chart's border (a face's edges, where it meets the next), broken up.
std::vector<float> Seams(const Surface& s, const DirtLayer& l) {
  std::vector<float> breakup = jw::MaskGenerator::Noise(s.w, s.h, NoiseSeed(s, l, 2), s.Blobs(l.scale), 3);
  Threshold(s, breakup, l.coverage, 0.15f);
  std::vector<float> v(s.Count(), 0.0f);
  for (size_t i = 0; i < v.size(); ++i) {
    if (!s.On(i)) continue;
    // Full strength up to 0.35 of the size from the border and gone at the size itself: a size of
    // 0.05 is solid for 1.75 cm and fades out by 5 cm. Multiplying by the breakup leaves gaps
    // along the band.
    v[i] = (1.0f - SmoothStep(0.35f * l.size, l.size, s.edge[i])) * breakup[i];
  }
  return v;
}

// Caked on below a wavy line `height` above the floor (and under low panels), splashed in drops
// above it, thinning out higher up.
std::vector<float> Mud(const Surface& s, const DirtLayer& l) {
  const std::vector<float> wobble = jw::MaskGenerator::Noise(s.w, s.h, NoiseSeed(s, l, 3), s.Blobs(l.scale), 3);
  const std::vector<float> drops = jw::MaskGenerator::Noise(s.w, s.h, NoiseSeed(s, l, 4), s.Blobs(l.scale * 6.0f), 2);
  const float floor = s.context->floorY;
  // Kept above zero because the splash zone below is measured by dividing by it.
  const float height = std::max(0.01f, l.height);
  // How quickly drops thin out with height: coverage 0.5 gives 1, coverage 1 gives 0.5 (drops
  // reach higher), and coverage 0 stops at 20, where almost none are left.
  const float splash = 1.0f / std::max(0.05f, 2.0f * l.coverage);
  std::vector<float> v(s.Count(), 0.0f);
  for (size_t i = 0; i < v.size(); ++i) {
    if (!s.On(i)) continue;
    const float above = s.point[i].y - floor;
    // The noise moves the mud line by half its value: with a height of 0.45 m, a wobble of 0.2
    // puts it at 0.495 m. The edge on the next line is 12% of the height, centred on this line.
    const float line = height * (1.0f + 0.5f * wobble[i]);
    float mud = 1.0f - SmoothStep(line - 0.06f * height, line + 0.06f * height, above);
    // Faces that look down stay muddy higher up than the line: with a height of 0.45 m, fully up
    // to 0.63 m and fading out by 0.81 m. Taking the larger value means this can only add mud.
    if (s.normal[i].y < -0.3f) mud = std::max(mud, 1.0f - SmoothStep(1.4f * height, 1.8f * height, above));
    // 0 at the mud line and 1 at the top of the splash zone, 0.9 heights above it. The bar the
    // drop noise must pass rises with it: at coverage 0.5, from 0.08 at the line to 0.33 halfway
    // up.
    const float up = (above - line) / (0.9f * height);
    if (up > 0.0f && up <= 1.0f) {
      const float t = 0.08f + 0.5f * up * splash;
      mud = std::max(mud, SmoothStep(t, t + 0.08f, drops[i]));
    }
    v[i] = mud;
  }
  return v;
}

// Patches that favour what faces up, lies low and sits in the cracks.
std::vector<float> Moss(const Surface& s, const DirtLayer& l) {
  std::vector<float> v = jw::MaskGenerator::Noise(s.w, s.h, NoiseSeed(s, l, 5), s.Blobs(l.scale), 5, 0.55f);
  // The object's height, held to at least 5 cm so that a flat object does not divide by zero.
  const float floor = s.context->floorY, span = std::max(0.05f, s.context->topY - floor);
  for (size_t i = 0; i < v.size(); ++i) {
    if (!s.On(i)) continue;
    const float up = s.normal[i].y;
    const float low = 1.0f - Clamp01((s.point[i].y - floor) / span);
    const float crack = 1.0f - SmoothStep(0.0f, 0.06f, s.edge[i]);
    // Leans the noise towards the places moss prefers. An upward face at the floor right on a
    // chart border gains 0.55, while an underside at the object's top, away from borders, loses
    // 0.55.
    v[i] += 0.25f * up + 0.15f * low + 0.15f * crack - (up < -0.7f ? 0.3f : 0.0f);
  }
  // Has to follow the leaning above: cutting at the quantile afterwards keeps the covered share at
  // `coverage`, and the leaning only decides where it falls.
  Threshold(s, v, l.coverage, l.softness);
  return v;
}

// Round crusty spots `size` across, scattered over all but the undersides. The spots lie in the
// mask's own plane (even texel density makes them round on every face); each cell of a grid
// holds at most one, worked out once.
std::vector<float> Lichen(const Surface& s, const DirtLayer& l) {
  std::vector<float> v(s.Count(), 0.0f);
  // A spot smaller than a pixel shows nothing (and would make the grid of cells huge).
  const float radius = std::max({0.002f, l.size, s.metresPerPixel});
  // Centres stay 0.2 of a cell (0.8 radius) from the cell's sides and spots reach at most one
  // radius, so a spot spills at most 0.2 radius into the next cell. That is why searching the 3 by
  // 3 cells around a pixel is enough.
  const float cell = radius * 4.0f;
  struct Spot {
    float u = 0.0f, t = 0.0f, r = -1.0f;  // r < 0: none
  };
  const int cellsU = static_cast<int>(std::ceil(static_cast<float>(s.w) * s.metresPerPixel / cell)) + 2;
  const int cellsT = static_cast<int>(std::ceil(static_cast<float>(s.h) * s.metresPerPixel / cell)) + 2;
  std::vector<Spot> spots(static_cast<size_t>(cellsU) * static_cast<size_t>(cellsT));
  for (int ct = 0; ct < cellsT; ++ct) {
    for (int cu = 0; cu < cellsU; ++cu) {
      // The part's seed is mixed in because these cells lie in the mask's plane and start from 0
      // in each part; without it, parts sharing a layer seed would get identical spots. Rust and
      // Droppings hash object-space cells and leave it out.
      const uint32_t h = Hash(cu, ct, l.seed ^ s.partSeed);
      // Coverage is the chance that a cell holds a spot, not a share of the area. Unit stays below
      // 1, so a coverage of 1 fills each cell.
      if (Unit(h) >= l.coverage) continue;
      Spot& spot = spots[static_cast<size_t>(cu) + static_cast<size_t>(ct) * static_cast<size_t>(cellsU)];
      spot.u = (static_cast<float>(cu) + 0.2f + 0.6f * Unit(h, 1)) * cell;
      spot.t = (static_cast<float>(ct) + 0.2f + 0.6f * Unit(h, 2)) * cell;
      spot.r = radius * (0.5f + 0.5f * Unit(h, 3));
    }
  }
  for (int y = 0; y < s.h; ++y) {
    for (int x = 0; x < s.w; ++x) {
      const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(s.w);
      if (!s.On(i) || s.normal[i].y < -0.3f) continue;
      const float u = (static_cast<float>(x) + 0.5f) * s.metresPerPixel, t = (static_cast<float>(y) + 0.5f) * s.metresPerPixel;
      // Plain truncation works as floor here because u and t are positive.
      const int cu = static_cast<int>(u / cell), ct = static_cast<int>(t / cell);
      float best = 0.0f;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int gu = cu + dx, gt = ct + dy;
          if (gu < 0 || gt < 0 || gu >= cellsU || gt >= cellsT) continue;
          const Spot& spot = spots[static_cast<size_t>(gu) + static_cast<size_t>(gt) * static_cast<size_t>(cellsU)];
          if (spot.r < 0.0f) continue;
          const float du = u - spot.u, dt = t - spot.t;
          const float d2 = du * du + dt * dt;
          if (d2 >= spot.r * spot.r) continue;
          // Solid out to 70% of the spot's radius, then fading to its rim. Where spots overlap the
          // stronger one counts, so they do not add up.
          best = std::max(best, 1.0f - SmoothStep(0.7f * spot.r, spot.r, std::sqrt(d2)));
        }
      }
      v[i] = best;
    }
  }
  return v;
}

// Streaks running down the upright faces from somewhere above, narrowing and fading as they
// go, and a crust along the edges.
std::vector<float> Rust(const Surface& s, const DirtLayer& l) {
  const std::vector<float> crust = jw::MaskGenerator::Noise(s.w, s.h, NoiseSeed(s, l, 6), s.Blobs(8.0f), 3);
  const float floor = s.context->floorY, span = std::max(0.05f, s.context->topY - floor);
  const float width = std::max(0.002f, l.size);
  const float column = width * 3.0f;
  std::vector<float> v(s.Count(), 0.0f);
  for (size_t i = 0; i < v.size(); ++i) {
    if (!s.On(i)) continue;
    const Vector3 p = s.point[i], n = s.normal[i];
    // The crust is full within half a width of the border and gone at two and a half widths, and
    // it shows only where the noise is above zero.
    float rust = (1.0f - SmoothStep(0.5f * width, 2.5f * width, s.edge[i])) * SmoothStep(0.0f, 0.25f, crust[i]);
    if (std::fabs(n.y) < 0.75f) {
      // Across the face, horizontally: along z on what faces x, along x on what faces z (so a
      // round surface has columns too); each of four facings has streaks of its own.
      const bool facesX = std::fabs(n.x) > std::fabs(n.z);
      const float across = facesX ? p.z : p.x;
      const int facing = facesX ? (n.x > 0.0f ? 0 : 1) : (n.z > 0.0f ? 2 : 3);
      // Floor, not truncation: object coordinates can be negative, and truncating would merge the
      // two columns on either side of 0.
      const int col = static_cast<int>(std::floor(across / column));
      // A streak can wander and widen to about 2.1 widths from its column's middle, while a column
      // is only 1.5 widths to each side, so the neighbours have to be checked too.
      for (int dc = -1; dc <= 1; ++dc) {
        // The column index comes from object space and only the layer's seed is used, so parts
        // given the same seed agree on where streaks run and one can carry on across a joint.
        const uint32_t h = Hash(col + dc, facing, l.seed);
        if (Unit(h) >= l.coverage) continue;
        // Streaks start between 35% of the object's height and its top, and run 0.5 to 1.5 times
        // the layer's length.
        const float top = floor + span * (0.35f + 0.65f * Unit(h, 1));
        const float length = l.length * (0.5f + Unit(h, 2));
        const float f = (top - p.y) / length;  // 0 at the streak's head, 1 at its end
        if (f < 0.0f || f > 1.0f) continue;
        const float centre = (static_cast<float>(col + dc) + 0.5f + 0.3f * (Unit(h, 3) - 0.5f)) * column +
                             0.25f * width * Wave(p.y * 3.0f + Unit(h, 4));
        // Half-width and strength both shrink to 40% at the streak's end. The wave in the centre
        // line above makes it meander by a quarter of a width, three times a metre.
        const float half = width * (0.6f + 0.8f * Unit(h, 5)) * (1.0f - 0.6f * f);
        const float streak = (1.0f - SmoothStep(0.6f * half, half, std::fabs(across - centre))) * (1.0f - 0.6f * f);
        rust = std::max(rust, streak);
      }
    }
    v[i] = rust;
  }
  return v;
}

// Splats with a few drops round them, on what faces up and nothing covers from above.
std::vector<float> Droppings(const Surface& s, const DirtLayer& l) {
  std::vector<float> v(s.Count(), 0.0f);
  const float radius = std::max(0.004f, l.size);
  // A splat with its outermost drop reaches about 3.15 radii from its centre, and the centre stays
  // at least 1.75 radii inside its cell. With cells of 7 radii, the 3 by 3 search finds whatever
  // can touch a pixel.
  const float cell = radius * 7.0f;
  // Four directions round a splat, as constants.
  constexpr float kAround[4][2] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}};
  for (size_t i = 0; i < v.size(); ++i) {
    // A normal with y below 0.5 belongs to a face tilted more than 60 degrees from level.
    if (!s.On(i) || s.normal[i].y < 0.5f) continue;
    const Vector3 p = s.point[i];
    // A cell's height is taken at its centre: a sloped top may sit a little below it.
    if (p.y < s.context->HighestAt(p.x, p.z) - 0.06f) continue;
    const int cx = static_cast<int>(std::floor(p.x / cell)), cz = static_cast<int>(std::floor(p.z / cell));
    float best = 0.0f;
    for (int dz = -1; dz <= 1; ++dz) {
      for (int dx = -1; dx <= 1; ++dx) {
        const uint32_t h = Hash(cx + dx, cz + dz, l.seed);
        if (Unit(h) >= l.coverage) continue;
        const float ox = (static_cast<float>(cx + dx) + 0.25f + 0.5f * Unit(h, 1)) * cell;
        const float oz = (static_cast<float>(cz + dz) + 0.25f + 0.5f * Unit(h, 2)) * cell;
        const float r = radius * (0.6f + 0.8f * Unit(h, 3));
        const float ddx = p.x - ox, ddz = p.z - oz;
        best = std::max(best, 1.0f - SmoothStep(0.75f * r, r, std::sqrt(ddx * ddx + ddz * ddz)));
        // A squashed drop on two or three sides.
        const int turn = static_cast<int>(Unit(h, 4) * 4.0f);
        for (int k = 0; k < 3; ++k) {
          // Three successive directions from a random start, wrapped by the mask: a turn of 3 uses
          // directions 3, 0 and 1.
          const float* d = kAround[(turn + k) & 3];
          const float reach = r * (1.35f + 0.5f * Unit(h, 5 + static_cast<uint32_t>(k)));
          // The first term pushes the drop outwards from the splat. The second moves it sideways
          // by up to 0.15 r, so the drops do not sit on an exact cross.
          const float sx = ox + d[0] * reach + d[1] * 0.3f * r * (Unit(h, 9) - 0.5f);
          const float sz = oz + d[1] * reach + d[0] * 0.3f * r * (Unit(h, 10) - 0.5f);
          const float sr = r * (0.2f + 0.2f * Unit(h, 11 + static_cast<uint32_t>(k)));
          const float ex = p.x - sx, ez = p.z - sz;
          best = std::max(best, 1.0f - SmoothStep(0.7f * sr, sr, std::sqrt(ex * ex + ez * ez)));
        }
      }
    }
    v[i] = best;
  }
  return v;
}

// A spray-painted tag: letters drawn as thick strokes into a picture of the tag, which is then
// laid over every face that looks the layer's way inside the tag's area.
class TagPicture {
 public:
  // Draws the whole tag at once; afterwards At only reads it. The picture is 320 pixels wide and
  // its height follows the area's shape: an area of 2 m by 0.5 m gives 80 pixels.
  TagPicture(const DirtLayer& l) : width(320) {
    const float aspect = l.area.y / std::max(0.01f, l.area.x);
    height = std::clamp(static_cast<int>(std::lround(static_cast<float>(width) * aspect)), 24, 640);
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0.0f);
    const float perMetre = static_cast<float>(width) / std::max(0.01f, l.area.x);
    // Half the stroke's width in pixels: 0.04 m on a 2 m wide tag is 0.5 * 0.04 * 160 = 3.2. The
    // minimum keeps strokes on very wide tags from vanishing, as Stamp fades over the last pixel
    // of the radius.
    radius = std::max(1.2f, 0.5f * l.size * perMetre);
    const int letters = std::clamp(l.strokes, 1, 12);
    const float margin = static_cast<float>(width) * 0.05f;
    const float cellW = (static_cast<float>(width) - 2.0f * margin) / static_cast<float>(letters);
    for (int k = 0; k < letters; ++k) {
      const uint32_t h = Hash(k, letters, l.seed);
      const Glyph& g = kGlyphs[Mix(h) % (sizeof kGlyphs / sizeof kGlyphs[0])];
      const float letterH = static_cast<float>(height) * (0.5f + 0.25f * Unit(h, 1));
      const float base = static_cast<float>(height) * (0.22f + 0.08f * Unit(h, 2));
      const float left = margin + cellW * (static_cast<float>(k) + 0.1f);
      const float letterW = cellW * 0.8f;
      const float slant = 0.25f * letterH;
      std::vector<Vector2> stroke;
      for (int p = 0; p < g.count; ++p) {
        if (g.points[p][0] < 0.0f) {  // a pen lift
          Draw(stroke);
          stroke.clear();
          continue;
        }
        const float gx = g.points[p][0], gy = g.points[p][1];
        // The slant shears the letter, moving its top right by a quarter of its height while its
        // foot stays put.
        stroke.push_back({left + gx * letterW + gy * slant, base + gy * letterH});
      }
      // The last stroke has no pen lift after it, so it is drawn here.
      Draw(stroke);
    }
    // The swoosh under it all.
    std::vector<Vector2> swoosh;
    const float y0 = static_cast<float>(height) * 0.12f, dip = static_cast<float>(height) * 0.08f;
    for (int i = 0; i <= 24; ++i) {
      const float f = static_cast<float>(i) / 24.0f;
      // A sagging curve that ends higher than it starts: in a picture 80 pixels high it begins at
      // 9.6, passes 6.4 in the middle and ends at 16.
      swoosh.push_back({margin + f * (static_cast<float>(width) - 2.0f * margin), y0 - dip * 4.0f * f * (1.0f - f) + dip * f});
    }
    // Draw and Stamp take the thickness from the member, so it is thinned for the swoosh and then
    // put back.
    const float keep = radius;
    radius *= 0.7f;
    Draw(swoosh);
    radius = keep;
  }

  // Bilinear, (a, b) in 0..1 across and up the tag.
  float At(float a, float b) const {
    // Pixel values sit at pixel centres, hence the half. Neighbours outside the picture read as 0,
    // so paint touching the picture's edge fades there.
    const float x = a * static_cast<float>(width) - 0.5f, y = b * static_cast<float>(height) - 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const auto px = [&](int xx, int yy) {
      if (xx < 0 || yy < 0 || xx >= width || yy >= height) return 0.0f;
      return pixels[static_cast<size_t>(xx) + static_cast<size_t>(yy) * static_cast<size_t>(width)];
    };
    const float top = px(x0, y0) + (px(x0 + 1, y0) - px(x0, y0)) * fx;
    const float bottom = px(x0, y0 + 1) + (px(x0 + 1, y0 + 1) - px(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
  }

 private:
  struct Glyph {
    // Counts the pen lifts as well as the points, and must not exceed 16.
    int count;
    float points[16][2];  // in a unit box, x right, y up; x < 0 lifts the pen
  };
  static constexpr Glyph kGlyphs[] = {
      {8, {{0.9f, 0.85f}, {0.5f, 1.0f}, {0.1f, 0.8f}, {0.2f, 0.55f}, {0.8f, 0.45f}, {0.9f, 0.2f}, {0.5f, 0.0f}, {0.1f, 0.15f}}},  // S
      {5, {{0.0f, 0.0f}, {0.1f, 1.0f}, {0.5f, 0.4f}, {0.9f, 1.0f}, {1.0f, 0.0f}}},                                              // M
      {6, {{0.15f, 0.0f}, {0.15f, 1.0f}, {-1.0f, 0.0f}, {0.85f, 1.0f}, {0.2f, 0.5f}, {0.9f, 0.0f}}},                             // K
      {7, {{0.15f, 0.0f}, {0.15f, 1.0f}, {0.7f, 1.0f}, {0.85f, 0.8f}, {0.7f, 0.55f}, {0.15f, 0.55f}, {0.85f, 0.0f}}},             // R
      {9, {{0.85f, 1.0f}, {0.15f, 1.0f}, {0.15f, 0.0f}, {0.85f, 0.0f}, {-1.0f, 0.0f}, {0.15f, 0.5f}, {0.7f, 0.5f}, {-1.0f, 0.0f}, {0.15f, 0.5f}}},  // E
      {4, {{0.1f, 1.0f}, {0.9f, 1.0f}, {0.1f, 0.0f}, {0.9f, 0.0f}}},                                                            // Z
      {6, {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}, {-1.0f, 0.0f}, {0.25f, 0.45f}, {0.75f, 0.45f}}},                            // A
      {9, {{0.5f, 0.0f}, {0.85f, 0.15f}, {1.0f, 0.5f}, {0.85f, 0.85f}, {0.5f, 1.0f}, {0.15f, 0.85f}, {0.0f, 0.5f}, {0.15f, 0.15f},
           {0.5f, 0.0f}}},                                                                                                     // O
      {5, {{0.0f, 1.0f}, {1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}}},                                              // X
  };

  // Paints one soft disc. The box is clipped to the picture, so strokes may run over its edges.
  // Keeping the larger value stops overlapping discs from building up or a faint rim from wiping
  // out solid paint.
  void Stamp(Vector2 c) {
    const int x0 = std::max(0, static_cast<int>(std::floor(c.x - radius - 1.0f)));
    const int x1 = std::min(width - 1, static_cast<int>(std::ceil(c.x + radius + 1.0f)));
    const int y0 = std::max(0, static_cast<int>(std::floor(c.y - radius - 1.0f)));
    const int y1 = std::min(height - 1, static_cast<int>(std::ceil(c.y + radius + 1.0f)));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - c.x, dy = static_cast<float>(y) + 0.5f - c.y;
        const float v = 1.0f - SmoothStep(radius - 1.0f, radius, std::sqrt(dx * dx + dy * dy));
        float& p = pixels[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width)];
        p = std::max(p, v);
      }
    }
  }
  // Stamps discs half a radius apart so they merge into an even line: 10 pixels at radius 3.2 take
  // 7 steps. A lone point becomes a dot, an empty stroke draws nothing, and two equal points still
  // count as one step, which avoids dividing by zero.
  void Draw(const std::vector<Vector2>& stroke) {
    if (stroke.size() == 1) Stamp(stroke[0]);
    for (size_t i = 0; i + 1 < stroke.size(); ++i) {
      const Vector2 a = stroke[i], b = stroke[i + 1];
      const float len = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
      const int steps = std::max(1, static_cast<int>(std::ceil(len / (0.5f * radius))));
      for (int k = 0; k <= steps; ++k) {
        const float f = static_cast<float>(k) / static_cast<float>(steps);
        Stamp({a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f});
      }
    }
  }

  int width;
  int height = 0;
  float radius = 1.0f;
  std::vector<float> pixels;
};

std::vector<float> Graffiti(const Surface& s, const DirtLayer& l) {
  std::vector<float> v(s.Count(), 0.0f);
  const float fl = l.facing.Magnitude();
  // Written this way round so that a facing of NaN ends here as well as one of zero length.
  if (!(fl > 0.0f)) return v;
  const Vector3 facing = l.facing / fl;
  const float rl = std::sqrt(facing.x * facing.x + facing.z * facing.z);
  // Left to right as someone looking at the face sees it; an up- or down-facing tag runs along x.
  const Vector3 right = rl > 1.0e-4f ? Vector3{-facing.z / rl, 0.0f, facing.x / rl} : Vector3{1.0f, 0.0f, 0.0f};
  // The cross product points down for an upright face, hence the sign: facing (0, 0, 1) has right
  // (-1, 0, 0) and up (0, 1, 0). A tag that faces straight up has its top towards +z.
  const Vector3 up = Vector3::Cross(facing, right) * -1.0f;
  const TagPicture tag(l);
  for (size_t i = 0; i < v.size(); ++i) {
    // Accepts faces within about 53 degrees of the layer's direction. Depth along that direction
    // is not tested, so the tag lands on near and far faces alike.
    if (!s.On(i) || Vector3::Dot(s.normal[i], facing) < 0.6f) continue;
    const Vector3 d = s.point[i] - l.centre;
    // From metres to 0..1 with the centre at 0.5: on a 2 m wide area, a point 0.5 m to the right
    // gives 0.75.
    const float a = Vector3::Dot(d, right) / l.area.x + 0.5f;
    const float b = Vector3::Dot(d, up) / l.area.y + 0.5f;
    if (a < 0.0f || a > 1.0f || b < 0.0f || b > 1.0f) continue;
    v[i] = tag.At(a, b);
  }
  return v;
}

// Paint may run this on several threads at once. The painters only read the Surface and the layer,
// and each returns an array of its own; keep it that way when adding a kind.
std::vector<float> LayerValues(const Surface& s, const DirtLayer& l) {
  switch (l.kind) {
    case DirtKind::Grime: return Grime(s, l);
    case DirtKind::Mud: return Mud(s, l);
    case DirtKind::Moss: return Moss(s, l);
    case DirtKind::Lichen: return Lichen(s, l);
    case DirtKind::Rust: return Rust(s, l);
    case DirtKind::Droppings: return Droppings(s, l);
    case DirtKind::Graffiti: return Graffiti(s, l);
    case DirtKind::Seams: return Seams(s, l);
  }
  // Reached only by a value outside the listed kinds, which then paints nothing.
  return std::vector<float>(s.Count(), 0.0f);
}

}  // namespace

// Matches exactly, including case; other text gives an empty result, not a default kind.
std::optional<DirtKind> DirtKindFromName(std::string_view name) {
  for (const KindName& k : kKinds) {
    if (name == k.name) return k.kind;
  }
  return std::nullopt;
}

const char* DirtKindName(DirtKind kind) {
  for (const KindName& k : kKinds) {
    if (k.kind == kind) return k.name;
  }
  return "unknown";
}

const char* DirtKindNames() { return "grime, mud, moss, lichen, rust, droppings, graffiti, seams"; }

// Sets only fields that the kind's painter reads, plus name and colour; the rest keep their
// initial values from DirtLayer. Graffiti sets just its size here, so its placement has to come
// from the layer's own data.
DirtLayer DirtLayer::Defaults(DirtKind kind) {
  DirtLayer l;
  l.kind = kind;
  l.name = DirtKindName(kind);
  switch (kind) {
    case DirtKind::Grime:
      l.coverage = 0.6f, l.scale = 4.0f, l.softness = 0.25f;
      l.color = {0.34f, 0.27f, 0.19f, 1.0f};
      break;
    case DirtKind::Seams:
      l.coverage = 0.75f, l.scale = 10.0f, l.size = 0.05f;
      l.color = {0.2f, 0.18f, 0.15f, 1.0f};
      break;
    case DirtKind::Mud:
      l.coverage = 0.5f, l.scale = 3.0f, l.height = 0.45f;
      l.color = {0.36f, 0.25f, 0.14f, 1.0f};
      break;
    case DirtKind::Moss:
      l.coverage = 0.45f, l.scale = 2.5f, l.softness = 0.2f;
      l.color = {0.25f, 0.35f, 0.12f, 1.0f};
      break;
    case DirtKind::Lichen:
      l.coverage = 0.35f, l.size = 0.03f;
      l.color = {0.62f, 0.66f, 0.45f, 1.0f};
      break;
    case DirtKind::Rust:
      l.coverage = 0.35f, l.size = 0.015f, l.length = 0.35f;
      l.color = {0.55f, 0.25f, 0.08f, 1.0f};
      break;
    case DirtKind::Droppings:
      l.coverage = 0.3f, l.size = 0.03f;
      l.color = {0.85f, 0.84f, 0.78f, 1.0f};
      break;
    case DirtKind::Graffiti:
      l.size = 0.04f;
      l.color = {0.75f, 0.1f, 0.55f, 1.0f};
      break;
  }
  return l;
}

// Must match what each painter reads: Rust, for one, uses a fixed noise scale and so does not list
// "scale". The seed and amount matter to each kind and are not listed. The views point at
// literals, so they stay valid.
std::vector<std::string_view> DirtLayer::Fields(DirtKind kind) {
  switch (kind) {
    case DirtKind::Grime:
    case DirtKind::Moss: return {"coverage", "scale", "softness"};
    case DirtKind::Seams: return {"coverage", "scale", "size"};
    case DirtKind::Mud: return {"coverage", "scale", "height"};
    case DirtKind::Lichen:
    case DirtKind::Droppings: return {"coverage", "size"};
    case DirtKind::Rust: return {"coverage", "size", "length"};
    case DirtKind::Graffiti: return {"facing", "centre", "area", "size", "strokes"};
  }
  return {};
}

// Gathers the triangles of the parts that have a mesh in object space, the same space Sample uses,
// then bounds them and records the highest surface over each grid cell.
DirtContext DirtContext::Of(const ObjectRecipe& recipe) {
  DirtContext c;
  struct Tri {
    Vector3 a, b, d;
  };
  std::vector<Tri> tris;
  // Starting at plus and minus infinity lets the first vertex set both bounds. The next line
  // borrows minY as infinity, so it has to come before the loop.
  float minY = std::numeric_limits<float>::infinity(), maxY = -minY;
  float minX = minY, maxX = -minY, minZ = minY, maxZ = -minY;
  for (const PartRecipe& part : recipe.parts) {
    if (!part.mesh) continue;
    const jw::Matrix4x4 m = jw::Matrix4x4::TRS(part.position, jw::Quaternion::Euler(part.eulerAngles), part.scale);
    const auto& v = part.mesh->Vertices();
    const auto& t = part.mesh->Triangles();
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      const Tri tri{m.MultiplyPoint3x4(v[t[i]]), m.MultiplyPoint3x4(v[t[i + 1]]), m.MultiplyPoint3x4(v[t[i + 2]])};
      for (const Vector3& p : {tri.a, tri.b, tri.d}) {
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
      }
      tris.push_back(tri);
    }
  }
  // Has to come before the grid is sized, since the bounds are still infinite here.
  if (tris.empty()) return c;
  c.floorY = minY;
  c.topY = maxY;
  c.minX = minX;
  c.minZ = minZ;
  // 5 cm cells, coarser for an object so large that they would number more than four million.
  c.cell = std::max(c.cell, std::sqrt((maxX - minX) * (maxZ - minZ) / 4.0e6f));
  // The extra column holds the far edge itself: an extent of exactly 20 cells puts its last point
  // at index 20, which needs 21 columns.
  c.columns = std::max(1, static_cast<int>(std::ceil((maxX - minX) / c.cell)) + 1);
  c.rows = std::max(1, static_cast<int>(std::ceil((maxZ - minZ) / c.cell)) + 1);
  c.highest.assign(static_cast<size_t>(c.columns) * static_cast<size_t>(c.rows), -std::numeric_limits<float>::infinity());
  // Each triangle seen from above: the height over every cell centre it covers.
  for (const Tri& t : tris) {
    // Twice the triangle's signed area seen from above. The sign cancels in the weights below, so
    // either winding works.
    const float area = (t.b.x - t.a.x) * (t.d.z - t.a.z) - (t.d.x - t.a.x) * (t.b.z - t.a.z);
    if (std::fabs(area) < 1.0e-12f) continue;  // upright: its top edge belongs to the faces beside it
    const int x0 = std::max(0, static_cast<int>(std::floor((std::min({t.a.x, t.b.x, t.d.x}) - minX) / c.cell)));
    const int x1 = std::min(c.columns - 1, static_cast<int>(std::ceil((std::max({t.a.x, t.b.x, t.d.x}) - minX) / c.cell)));
    const int z0 = std::max(0, static_cast<int>(std::floor((std::min({t.a.z, t.b.z, t.d.z}) - minZ) / c.cell)));
    const int z1 = std::min(c.rows - 1, static_cast<int>(std::ceil((std::max({t.a.z, t.b.z, t.d.z}) - minZ) / c.cell)));
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        const float px = minX + (static_cast<float>(x) + 0.5f) * c.cell, pz = minZ + (static_cast<float>(z) + 0.5f) * c.cell;
        const float w1 = ((px - t.a.x) * (t.d.z - t.a.z) - (t.d.x - t.a.x) * (pz - t.a.z)) / area;
        const float w2 = ((t.b.x - t.a.x) * (pz - t.a.z) - (px - t.a.x) * (t.b.z - t.a.z)) / area;
        const float w0 = 1.0f - w1 - w2;
        // The small tolerance lets neighbouring triangles both claim a centre on their shared
        // edge, so rounding leaves no hole between them.
        if (w0 < -1.0e-4f || w1 < -1.0e-4f || w2 < -1.0e-4f) continue;
        float& top = c.highest[static_cast<size_t>(x) + static_cast<size_t>(z) * static_cast<size_t>(c.columns)];
        top = std::max(top, t.a.y * w0 + t.b.y * w1 + t.d.y * w2);
      }
    }
  }
  return c;
}

float DirtContext::HighestAt(float x, float z) const {
  // Minus infinity means nothing overhead: Droppings' test for being covered then fails, and the
  // pixel counts as open to the sky. Places outside the grid and cells under no triangle answer
  // the same way.
  if (highest.empty()) return -std::numeric_limits<float>::infinity();
  const int cx = static_cast<int>(std::floor((x - minX) / cell)), cz = static_cast<int>(std::floor((z - minZ) / cell));
  if (cx < 0 || cz < 0 || cx >= columns || cz >= rows) return -std::numeric_limits<float>::infinity();
  return highest[static_cast<size_t>(cx) + static_cast<size_t>(cz) * static_cast<size_t>(columns)];
}

std::shared_ptr<jw::Texture2D> DirtPainter::Paint(const PartRecipe& part, const DirtContext& context) {
  // Null means there is no mask to use: no layers, no mesh or an empty size. The lines below rely
  // on this check, as they take layer 0 for granted.
  if (part.dirt.empty() || !part.mesh || part.mask.width <= 0 || part.mask.height <= 0) return nullptr;
  const Surface s = Sample(part, context);
  const size_t n = s.Count();
  // The layers are independent: on a large mask each gets a thread of its own where there are
  // threads (not on the web), and they are added up in order either way.
  std::vector<std::vector<float>> values(part.dirt.size());
  std::vector<std::thread> threads;
  if (n >= kLayerThreadPixels) {
    for (size_t k = 1; k < part.dirt.size(); ++k) {
      try {
        // Each thread writes only its own slot, and `values` has its full size already, so the
        // slots do not move while threads run.
        threads.emplace_back([&, k] { values[k] = LayerValues(s, part.dirt[k]); });
      } catch (const std::system_error&) {
        // If a thread cannot be started, the layers left over are painted below on this thread.
        break;
      }
    }
  }
  // Threads took layers 1 to threads.size(), so this carries on after them: with 5 layers and 2
  // threads, it paints 3 and 4. Layer 0 is left to this thread in either case, and the join must
  // come before `values` is read.
  for (size_t k = threads.size() + 1; k < part.dirt.size(); ++k) values[k] = LayerValues(s, part.dirt[k]);
  values[0] = LayerValues(s, part.dirt[0]);
  for (std::thread& t : threads) t.join();
  std::vector<float> red(n, 0.0f);
  std::vector<uint8_t> kind(n, 0);
  for (size_t k = 0; k < part.dirt.size(); ++k) {
    const DirtLayer& layer = part.dirt[k];
    const std::vector<float>& v = values[k];
    const float amount = Clamp01(layer.amount);
    for (size_t i = 0; i < n; ++i) {
      if (!s.On(i)) continue;
      const float d = amount * v[i];
      // Strictly greater, so on a tie the earlier layer keeps the pixel. Layers compete rather
      // than add up, which lets one kind be stored per pixel.
      if (d > red[i]) {
        red[i] = d;
        kind[i] = static_cast<uint8_t>(layer.kind);
      }
    }
  }
  // Two pixels past the charts: each pixel off them takes the largest value of a chart pixel
  // within two pixels (only pixels near a chart's border can be one).
  std::vector<float> outside(n, -1.0f);
  std::vector<uint8_t> outsideKind(n, 0);
  for (int y = 0; y < s.h; ++y) {
    for (int x = 0; x < s.w; ++x) {
      const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(s.w);
      // Two diagonal steps cost 4 + 4 = 8, the farthest an uncharted pixel within reach can be, so
      // anything above 8 has none to fill.
      if (!s.On(i) || s.border[i] > 8) continue;
      for (int yy = std::max(0, y - 2); yy <= std::min(s.h - 1, y + 2); ++yy) {
        for (int xx = std::max(0, x - 2); xx <= std::min(s.w - 1, x + 2); ++xx) {
          const size_t j = static_cast<size_t>(xx) + static_cast<size_t>(yy) * static_cast<size_t>(s.w);
          // Results go to separate arrays, so a filled pixel is not spread again and the fill
          // stays two pixels wide. Chart pixels are skipped and keep their own values.
          if (s.On(j) || red[i] <= outside[j]) continue;
          outside[j] = red[i];
          outsideKind[j] = kind[i];
        }
      }
    }
  }
  for (size_t i = 0; i < n; ++i) {
    // Still -1, so no chart pixel was near: it stays at zero.
    if (outside[i] < 0.0f) continue;
    red[i] = outside[i];
    kind[i] = outsideKind[i];
  }
  auto mask = jw::Texture2D::Create(s.w, s.h, jw::Color::Clear(), jw::TextureFormat::RGBA8);
  mask->SetName("DirtMask_" + std::to_string(part.mask.seed));
  mask->SetWrapMode(jw::TextureWrapMode::Clamp);
  auto px = mask->Pixels32();
  for (size_t i = 0; i < n; ++i) {
    const uint8_t r = jw::Color32::Channel(red[i]);
    // Blue holds the kind's number times 32, so 3 is stored as 96; a number of 8 or more would
    // wrap round in the byte. Where red rounds to 0, blue is 0 too, so a clean pixel carries no
    // kind.
    px[i] = jw::Color32(r, part.mask.alsoGreen ? r : 0, r > 0 ? static_cast<uint8_t>(kind[i] * 32) : 0, 255);
  }
  // The pixels were written directly through `px`, so the texture is told afterwards that its
  // contents changed.
  mask->MarkAllDirty();
  return mask;
}

}  // namespace jetwash
