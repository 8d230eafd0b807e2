/*
 * Turns shape parameters into triangle meshes whose UVs form one atlas without overlaps. A shape
 * is first drafted as charts, small patches that carry positions, normals, indices and flat
 * coordinates in world units; Place moves a finished chart into its pose and hands it to the
 * draft. Finish then packs the charts into a square, scales their flat coordinates by its side and
 * joins them into one mesh. Compound shapes recurse into the same draft, so they also end as a
 * single mesh with one atlas. Build does not call Validate, so parameters from outside have to be
 * checked before they are built.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/math/Mathf.h"

namespace jw {

namespace {

// One UV chart: a patch of surface laid flat in world units (st), placed into the atlas later.
struct Chart {
  // The first three arrays run in parallel, one entry per vertex. Indices in idx count from the
  // chart's own first vertex; Finish shifts them when the charts are joined.
  std::vector<Vector3> pos;
  std::vector<Vector3> nrm;
  std::vector<Vector2> st;
  std::vector<uint32_t> idx;

  // Returns the new vertex's index within this chart, which Ring needs for its centre; grids rely
  // on vertices being added row by row instead.
  uint32_t Add(Vector3 p, Vector3 n, Vector2 s) {
    pos.push_back(p);
    nrm.push_back(n);
    st.push_back(s);
    return static_cast<uint32_t>(pos.size() - 1);
  }
  // Orders the corners so the face normal agrees with the vertex normals (outside).
  void Tri(uint32_t a, uint32_t b, uint32_t c) {
    const Vector3 f = Vector3::Cross(pos[b] - pos[a], pos[c] - pos[a]);
    // The squared length is four times the squared area, so triangles below an area of about 5e-11
    // are left out. This happens regularly at the pole of a turned profile, where a whole row of
    // vertices shares one point.
    if (f.SqrMagnitude() < 1.0e-20f) return;  // degenerate
    // Only the sign of the dot product matters, so the sum is not normalised. Because of this
    // check callers may pass corners in either order, but the vertex normals must already be
    // right.
    const Vector3 n = nrm[a] + nrm[b] + nrm[c];
    if (Vector3::Dot(f, n) < 0.0f) std::swap(b, c);
    idx.push_back(a);
    idx.push_back(b);
    idx.push_back(c);
  }
  // Quad of a grid: rows of `columns` vertices starting at `first`.
  void Grid(uint32_t first, int columns, int rows) {
    // Both loops stop one short, so fewer than two rows or columns give no triangles. With first 0
    // and 3 columns, the cell at i = 1, j = 0 has a = 1, b = 2, c = 4, d = 5 and becomes (1, 2, 4)
    // and (2, 5, 4).
    for (int j = 0; j + 1 < rows; ++j) {
      for (int i = 0; i + 1 < columns; ++i) {
        const uint32_t a = first + static_cast<uint32_t>(j * columns + i);
        const uint32_t b = a + 1;
        const uint32_t c = a + static_cast<uint32_t>(columns);
        const uint32_t d = c + 1;
        Tri(a, b, c);
        Tri(b, d, c);
      }
    }
  }
};

using Draft = std::vector<Chart>;

// A rigid placement without scale, so lengths in a chart's flat coordinates stay true after it is
// placed.
struct Pose {
  Vector3 position{};
  Quaternion rotation{};
  // The inner pose acts first and is given in this pose's space: its offset is turned by the outer
  // rotation before the outer position is added. Swapping the two would swing pieces about the
  // wrong origin.
  Pose Then(const Pose& inner) const { return {position + rotation * inner.position, rotation * inner.rotation}; }
};

// Consumes the chart: its arrays are changed in place and then moved into the draft, so a chart is
// placed once and not used again. Normals are turned but not shifted, and normalised again to keep
// rounding from building up.
void Place(Chart& c, const Pose& pose, Draft& out) {
  for (Vector3& p : c.pos) p = pose.position + pose.rotation * p;
  for (Vector3& n : c.nrm) n = (pose.rotation * n).Normalized();
  out.push_back(std::move(c));
}

// Flat rectangle: origin corner, full edge vectors u and v, facing `normal`.
Chart FlatRect(Vector3 origin, Vector3 u, Vector3 v, Vector3 normal, int nu = 1, int nv = 1) {
  Chart c;
  // The edge lengths become the extent of the flat coordinates. They match the surface only when u
  // and v are perpendicular, as they are for the rectangles built here.
  const float lu = u.Magnitude(), lv = v.Magnitude();
  for (int j = 0; j <= nv; ++j) {
    for (int i = 0; i <= nu; ++i) {
      // nu and nv must be at least 1, or this divides by zero; PlaneCharts raises its counts for
      // that reason.
      const float a = static_cast<float>(i) / static_cast<float>(nu);
      const float b = static_cast<float>(j) / static_cast<float>(nv);
      c.Add(origin + u * a + v * b, normal, {a * lu, b * lv});
    }
  }
  c.Grid(0, nu + 1, nv + 1);
  return c;
}

// Strip of a cylinder about Y between angles a0 and a1 (radians), from y0 to y1. Normals point
// away from the axis (inward when `inward`). s is the unrolled chord length, t the height.
Chart Strip(float radius, float y0, float y1, float a0, float a1, int segs, bool inward) {
  Chart c;
  float s = 0.0f;
  Vector3 prev{};
  // One column more than there are segments, so a strip that covers a full turn has its first and
  // last columns in the same place but with different s, which the unrolled layout needs.
  for (int i = 0; i <= segs; ++i) {
    const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segs);
    const Vector3 radial{std::cos(a), 0.0f, std::sin(a)};
    const Vector3 p = radial * radius;
    // Adding chords rather than arcs matches the flat facets that are drawn. Four segments around
    // radius 1 unroll to 4 * 1.414 = 5.66, not 6.28.
    if (i > 0) s += (p - prev).Magnitude();
    prev = p;
    const Vector3 n = inward ? -radial : radial;
    c.Add({p.x, y0, p.z}, n, {s, 0.0f});
    c.Add({p.x, y1, p.z}, n, {s, y1 - y0});
  }
  for (int i = 0; i < segs; ++i) {
    // Columns are stored as pairs, the y0 vertex at the even index and the y1 vertex at the odd
    // one. Segment 1 therefore uses 2, 3, 4 and 5.
    const uint32_t a = static_cast<uint32_t>(i * 2);
    c.Tri(a, a + 2, a + 1);
    c.Tri(a + 2, a + 3, a + 1);
  }
  return c;
}

// Ring (or disc when inner is 0) in the plane y, facing +Y or -Y; st is the planar position.
Chart Ring(float inner, float outer, float y, int segs, bool up) {
  Chart c;
  const Vector3 n = up ? Vector3::Up() : Vector3::Down();
  // Shifting by the outer radius keeps the coordinates between 0 and 2 * outer. Being planar, they
  // have no seam, so the ring may close on its own first vertices.
  const auto st = [outer](Vector3 p) { return Vector2{p.x + outer, p.z + outer}; };
  if (inner <= 0.0f) {
    const uint32_t centre = c.Add({0.0f, y, 0.0f}, n, st({0.0f, y, 0.0f}));
    for (int i = 0; i < segs; ++i) {
      const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segs);
      const Vector3 p{std::cos(a) * outer, y, std::sin(a) * outer};
      c.Add(p, n, st(p));
    }
    for (int i = 0; i < segs; ++i) {
      // The centre is vertex 0 and the rim starts at 1. The remainder closes the fan: with 8
      // segments the last triangle is (0, 8, 1).
      c.Tri(centre, 1 + static_cast<uint32_t>(i), 1 + static_cast<uint32_t>((i + 1) % segs));
    }
    return c;
  }
  for (int i = 0; i < segs; ++i) {
    const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segs);
    const Vector3 d{std::cos(a), 0.0f, std::sin(a)};
    const Vector3 pi{d.x * inner, y, d.z * inner};
    const Vector3 po{d.x * outer, y, d.z * outer};
    c.Add(pi, n, st(pi));
    c.Add(po, n, st(po));
  }
  for (int i = 0; i < segs; ++i) {
    const uint32_t a = static_cast<uint32_t>(i * 2);
    // Wraps to pair 0 after the last segment, so no vertices are repeated to close the ring.
    const uint32_t b = static_cast<uint32_t>(((i + 1) % segs) * 2);
    c.Tri(a, a + 1, b);
    c.Tri(b, a + 1, b + 1);
  }
  return c;
}

// Splits a full turn into strips short enough to pack well (about twice as long as high).
void CylinderSide(float radius, float y0, float y1, int segs, bool inward, const Pose& pose, Draft& out) {
  const float circumference = 2.0f * Mathf::PI * radius;
  const float h = std::max(1.0e-4f, y1 - y0);
  // The height floor avoids a division by zero. The count is then lowered until it divides segs,
  // which ends at 1 at the latest. Radius 1 and height 1 give 6.28 / 2, rounded to 3: 24 segments
  // keep 3 strips of 8, while 32 segments drop to 2 strips of 16.
  int pieces = std::clamp(static_cast<int>(std::round(circumference / (2.0f * h))), 1, segs);
  while (segs % pieces != 0) --pieces;
  const int per = segs / pieces;
  for (int k = 0; k < pieces; ++k) {
    // Neighbouring strips share a border angle, so the vertices there are doubled with matching
    // normals. The split shows in the atlas but not in the shading.
    const float a0 = 2.0f * Mathf::PI * static_cast<float>(k) / static_cast<float>(pieces);
    const float a1 = 2.0f * Mathf::PI * static_cast<float>(k + 1) / static_cast<float>(pieces);
    Chart c = Strip(radius, y0, y1, a0, a1, per, inward);
    Place(c, pose, out);
  }
}

void BoxCharts(Vector3 size, const Pose& pose, Draft& out) {
  const Vector3 h = size * 0.5f;
  const Vector3 X{size.x, 0, 0}, Y{0, size.y, 0}, Z{0, 0, size.z};
  // Every face has four corners of its own, 24 vertices in total, so normals are not shared across
  // the box's edges and the edges stay sharp. Corner order is free because Tri settles the
  // winding.
  Chart faces[6] = {
      FlatRect({h.x, -h.y, -h.z}, Z, Y, Vector3::Right()),
      FlatRect({-h.x, -h.y, -h.z}, Z, Y, Vector3::Left()),
      FlatRect({-h.x, h.y, -h.z}, X, Z, Vector3::Up()),
      FlatRect({-h.x, -h.y, -h.z}, X, Z, Vector3::Down()),
      FlatRect({-h.x, -h.y, h.z}, X, Y, Vector3::Forward()),
      FlatRect({-h.x, -h.y, -h.z}, X, Y, Vector3::Back()),
  };
  for (Chart& c : faces) Place(c, pose, out);
}

// Sample positions across one face axis of half size h: tangent-spaced over each rounded
// band (even steps of angle) and one step over the flat middle.
std::vector<float> RoundedSamples(float h, float r, int segs) {
  std::vector<float> s;
  const float flat = h - r;
  // The tangent turns equal angle steps into positions on the face plane; a full 45 degrees gives
  // tan = 1 and so lands on h. With h = 1, r = 0.2 and 2 segments the samples are -1, -0.883,
  // -0.8, 0.8, 0.883 and 1.
  for (int i = segs; i >= 1; --i) s.push_back(-(flat + r * std::tan(Mathf::PI * 0.25f * static_cast<float>(i) / static_cast<float>(segs))));
  s.push_back(-flat);
  // When the radius takes up the whole half size, -flat and flat are the same place, and a second
  // sample would give a column of zero width.
  if (flat > 1.0e-6f) s.push_back(flat);
  for (int i = 1; i <= segs; ++i) s.push_back(flat + r * std::tan(Mathf::PI * 0.25f * static_cast<float>(i) / static_cast<float>(segs)));
  return s;
}

void RoundedBoxCharts(Vector3 size, float radius, int segs, const Pose& pose, Draft& out) {
  const Vector3 h = size * 0.5f;
  // Limits the radius to half the smallest side, beyond which the inner box below would turn
  // inside out. A radius near zero falls back to the plain box, as there would be no band to
  // divide.
  const float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  if (r <= 1.0e-6f || segs < 1) {
    BoxCharts(size, pose, out);
    return;
  }
  // Half size of the core box. The rounded box is the set of points at distance r around it, so
  // its corners are parts of spheres and its edges parts of cylinders.
  const Vector3 inner = h - Vector3{r, r, r};
  const auto project = [&](Vector3 p, Vector3& n) {
    // Clamping gives the nearest core point. A face sample lies at least r away from it along the
    // face's axis, so the direction never has zero length. In the flat middle the result is the
    // sample itself, with the face normal.
    const Vector3 c{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y), std::clamp(p.z, -inner.z, inner.z)};
    n = (p - c).Normalized();
    return c + n * r;
  };
  // Each face: (normal axis, sign, u axis, v axis).
  struct Face {
    int axis;
    float sign;
    int ua;
    int va;
  };
  // Both faces of an axis share the same u and v axes; Tri turns the triangles of the negative one
  // around.
  const Face faces[6] = {{0, 1, 2, 1}, {0, -1, 2, 1}, {1, 1, 0, 2}, {1, -1, 0, 2}, {2, 1, 0, 1}, {2, -1, 0, 1}};
  for (const Face& f : faces) {
    // Sample counts can differ between the axes: an axis whose half size equals r has 2 * segs + 1
    // samples, the others 2 * segs + 2. Two faces that meet sample their common edge alike, so
    // positions and normals agree there and no crease appears.
    const std::vector<float> us = RoundedSamples(h[f.ua], r, segs);
    const std::vector<float> vs = RoundedSamples(h[f.va], r, segs);
    const int nu = static_cast<int>(us.size()), nv = static_cast<int>(vs.size());
    Chart c;
    std::vector<Vector3> pts(static_cast<size_t>(nu * nv)), nrms(pts.size());
    for (int j = 0; j < nv; ++j) {
      for (int i = 0; i < nu; ++i) {
        Vector3 p{};
        p[f.axis] = h[f.axis] * f.sign;
        p[f.ua] = us[static_cast<size_t>(i)];
        p[f.va] = vs[static_cast<size_t>(j)];
        Vector3 n;
        const Vector3 q = project(p, n);
        pts[static_cast<size_t>(j * nu + i)] = q;
        nrms[static_cast<size_t>(j * nu + i)] = n;
      }
    }
    // Flatten by arc length along the middle row and column: even density on the flat part,
    // close to even over the rounded bands.
    std::vector<float> su(static_cast<size_t>(nu), 0.0f), sv(static_cast<size_t>(nv), 0.0f);
    // The middle row and column lie on the centre or at the border of the flat part, where the
    // other axis is not yet rounded, so their lengths are the face's full ones. Rows towards the
    // corners are shorter in space but get the same flat width.
    const int midRow = nv / 2, midCol = nu / 2;
    for (int i = 1; i < nu; ++i) {
      su[static_cast<size_t>(i)] = su[static_cast<size_t>(i - 1)] +
                                   (pts[static_cast<size_t>(midRow * nu + i)] - pts[static_cast<size_t>(midRow * nu + i - 1)]).Magnitude();
    }
    for (int j = 1; j < nv; ++j) {
      sv[static_cast<size_t>(j)] = sv[static_cast<size_t>(j - 1)] +
                                   (pts[static_cast<size_t>(j * nu + midCol)] - pts[static_cast<size_t>((j - 1) * nu + midCol)]).Magnitude();
    }
    for (int j = 0; j < nv; ++j) {
      for (int i = 0; i < nu; ++i) {
        const size_t k = static_cast<size_t>(j * nu + i);
        c.Add(pts[k], nrms[k], {su[static_cast<size_t>(i)], sv[static_cast<size_t>(j)]});
      }
    }
    c.Grid(0, nu, nv);
    Place(c, pose, out);
  }
}

void CylinderCharts(float radius, float height, int segs, const Pose& pose, Draft& out) {
  const float h = height * 0.5f;
  // The side and the two caps have separate vertices along the rim, which keeps that edge sharp.
  // The shape is centred on the origin with its axis along Y.
  CylinderSide(radius, -h, h, segs, false, pose, out);
  Chart top = Ring(0.0f, radius, h, segs, true);
  Place(top, pose, out);
  Chart bottom = Ring(0.0f, radius, -h, segs, false);
  Place(bottom, pose, out);
}

// Part of a ring in the plane y between angles a0 and a1 (radians); st is the planar position.
Chart Sector(float inner, float outer, float y, float a0, float a1, int segs, bool up) {
  Chart c;
  const Vector3 n = up ? Vector3::Up() : Vector3::Down();
  const auto st = [outer](Vector3 p) { return Vector2{p.x + outer, p.z + outer}; };
  // Unlike Ring this does not wrap: there are segs + 1 spokes, so both ends of the arc have their
  // own pair of vertices.
  for (int i = 0; i <= segs; ++i) {
    const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segs);
    const Vector3 d{std::cos(a), 0.0f, std::sin(a)};
    const Vector3 pi{d.x * inner, y, d.z * inner};
    const Vector3 po{d.x * outer, y, d.z * outer};
    c.Add(pi, n, st(pi));
    c.Add(po, n, st(po));
  }
  for (int i = 0; i < segs; ++i) {
    const uint32_t a = static_cast<uint32_t>(i * 2);
    c.Tri(a, a + 1, a + 2);
    c.Tri(a + 2, a + 1, a + 3);
  }
  return c;
}

// An arch: the tube's sides, top and bottom over `sweep` degrees centred on +X, and a flat end
// at each side of the opening.
void TubeArcCharts(float outer, float inner, float height, float sweep, int segs, const Pose& pose, Draft& out) {
  const float h = height * 0.5f;
  const float span = sweep * Mathf::PI / 180.0f;
  const float a0 = -0.5f * span, a1 = 0.5f * span;
  // The segments are meant for a full turn, so the arc takes its share, rounded up: 32 segments
  // over 90 degrees give 8, over 100 degrees 9. At least one is kept for narrow openings.
  const int n = std::max(1, static_cast<int>(std::ceil(static_cast<float>(segs) * sweep / 360.0f)));
  for (const bool inward : {false, true}) {
    const float radius = inward ? inner : outer;
    // Follows the rule of CylinderSide on the arc's length. The outer and inner walls may be cut
    // into different numbers of strips, but both step through the same n angles, so they line up
    // with the top and bottom sectors.
    int pieces = std::clamp(static_cast<int>(std::round(span * radius / (2.0f * std::max(1.0e-4f, height)))), 1, n);
    while (n % pieces != 0) --pieces;
    const int per = n / pieces;
    for (int k = 0; k < pieces; ++k) {
      const float b0 = a0 + span * static_cast<float>(k) / static_cast<float>(pieces);
      const float b1 = a0 + span * static_cast<float>(k + 1) / static_cast<float>(pieces);
      Chart c = Strip(radius, -h, h, b0, b1, per, inward);
      Place(c, pose, out);
    }
  }
  Chart top = Sector(inner, outer, h, a0, a1, n, true);
  Place(top, pose, out);
  Chart bottom = Sector(inner, outer, -h, a0, a1, n, false);
  Place(bottom, pose, out);
  for (const float a : {a0, a1}) {
    const Vector3 radial{std::cos(a), 0.0f, std::sin(a)};
    const Vector3 along{-radial.z, 0.0f, radial.x};  // the way the angle grows
    // The end at the negative angle faces against the growing angle and the other end along it, so
    // both look out of the solid into the opening.
    const Vector3 normal = a < 0.0f ? along * -1.0f : along;
    // Starts at the inner bottom corner and runs outwards by the wall's thickness, then up by the
    // height.
    Chart c = FlatRect(radial * inner + Vector3{0.0f, -h, 0.0f}, radial * (outer - inner), {0.0f, height, 0.0f}, normal);
    Place(c, pose, out);
  }
}

void TubeCharts(float outer, float inner, float height, int segs, const Pose& pose, Draft& out) {
  const float h = height * 0.5f;
  CylinderSide(outer, -h, h, segs, false, pose, out);
  // The bore is a second side at the smaller radius with its normals turned towards the axis, so
  // it is seen from inside the hole.
  CylinderSide(inner, -h, h, segs, true, pose, out);
  Chart top = Ring(inner, outer, h, segs, true);
  Place(top, pose, out);
  Chart bottom = Ring(inner, outer, -h, segs, false);
  Place(bottom, pose, out);
}

// Axis X: built along Y, then turned so Y becomes X.
void WheelCharts(float radius, float width, float rimRadius, int segs, const Pose& pose, Draft& out) {
  // The charts are built about Y and this pose tips them over, so the code below can treat y as
  // the wheel's width.
  const Pose turn = pose.Then({{}, Quaternion::Euler(0.0f, 0.0f, -90.0f)});
  const float h = width * 0.5f;
  // The rim disc sits this far inside the side wall, at 0.5 - 0.15 = 0.35 of the width from the
  // middle. RimCharts uses the same 0.35 for its parts, so both have to change together.
  const float recess = width * 0.15f;
  CylinderSide(radius, -h, h, segs, false, turn, out);                 // tread
  Chart wallTop = Ring(rimRadius, radius, h, segs, true);               // side walls
  Place(wallTop, turn, out);
  Chart wallBottom = Ring(rimRadius, radius, -h, segs, false);
  Place(wallBottom, turn, out);
  // Short walls that face the axis join the side wall's inner edge to the recessed disc; without
  // them the wheel would be open around the rim.
  CylinderSide(rimRadius, h - recess, h, segs, true, turn, out);        // rim lips
  CylinderSide(rimRadius, -h, -h + recess, segs, true, turn, out);
  Chart rimTop = Ring(0.0f, rimRadius, h - recess, segs, true);         // recessed rims
  Place(rimTop, turn, out);
  Chart rimBottom = Ring(0.0f, rimRadius, -h + recess, segs, false);
  Place(rimBottom, turn, out);
}

void PlaneCharts(float width, float depth, int nx, int nz, const Pose& pose, Draft& out) {
  Chart c = FlatRect({-width * 0.5f, 0.0f, -depth * 0.5f}, {width, 0, 0}, {0, 0, depth}, Vector3::Up(), std::max(1, nx), std::max(1, nz));
  Place(c, pose, out);
}

void PanelCharts(Vector3 size, float bulge, int segs, const Pose& pose, Draft& out) {
  const Vector3 h = size * 0.5f;
  // At least two steps are needed for a vertex away from the edges. With one step only the four
  // corners exist, where the bulge is zero, and the dome would vanish.
  const int n = std::max(2, segs);
  const auto height = [&](float x, float z) {
    const float a = x / h.x, b = z / h.z;
    // Both factors fall to 0 at the edges and are 1 in the centre. For a thickness of 0.1 and a
    // bulge of 0.05 the centre lies at 0.05 + 0.05 = 0.1 and the point halfway along x at 0.05 +
    // 0.05 * 0.75 = 0.0875. A negative bulge makes a hollow.
    return h.y + bulge * (1.0f - a * a) * (1.0f - b * b);
  };
  // Top: a dome over the flat rectangle; edges stay at the thickness, so the strips are flat.
  Chart top;
  std::vector<Vector3> pts;
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      const float x = -h.x + size.x * static_cast<float>(i) / static_cast<float>(n);
      const float z = -h.z + size.z * static_cast<float>(j) / static_cast<float>(n);
      pts.push_back({x, height(x, z), z});
    }
  }
  std::vector<float> su(static_cast<size_t>(n + 1), 0.0f), sv(static_cast<size_t>(n + 1), 0.0f);
  // The flat coordinates follow the lengths along the middle row and column, where the dome is
  // steepest. One loop serves both directions as the grid has n steps each way.
  const int mid = n / 2;
  for (int i = 1; i <= n; ++i) {
    su[static_cast<size_t>(i)] = su[static_cast<size_t>(i - 1)] +
                                 (pts[static_cast<size_t>(mid * (n + 1) + i)] - pts[static_cast<size_t>(mid * (n + 1) + i - 1)]).Magnitude();
    sv[static_cast<size_t>(i)] = sv[static_cast<size_t>(i - 1)] +
                                 (pts[static_cast<size_t>(i * (n + 1) + mid)] - pts[static_cast<size_t>((i - 1) * (n + 1) + mid)]).Magnitude();
  }
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      const Vector3 p = pts[static_cast<size_t>(j * (n + 1) + i)];
      // The slopes of the height function along x and z. A surface y = f(x, z) has the normal
      // (-dx, 1, -dz), so the shading follows the exact dome and not the facets.
      const float dx = -2.0f * bulge * p.x / (h.x * h.x) * (1.0f - (p.z / h.z) * (p.z / h.z));
      const float dz = -2.0f * bulge * p.z / (h.z * h.z) * (1.0f - (p.x / h.x) * (p.x / h.x));
      top.Add(p, Vector3{-dx, 1.0f, -dz}.Normalized(), {su[static_cast<size_t>(i)], sv[static_cast<size_t>(j)]});
    }
  }
  top.Grid(0, n + 1, n + 1);
  Place(top, pose, out);
  Chart bottom = FlatRect({-h.x, -h.y, -h.z}, {size.x, 0, 0}, {0, 0, size.z}, Vector3::Down());
  Place(bottom, pose, out);
  Chart edges[4] = {
      FlatRect({-h.x, -h.y, h.z}, {size.x, 0, 0}, {0, size.y, 0}, Vector3::Forward()),
      FlatRect({-h.x, -h.y, -h.z}, {size.x, 0, 0}, {0, size.y, 0}, Vector3::Back()),
      FlatRect({h.x, -h.y, -h.z}, {0, 0, size.z}, {0, size.y, 0}, Vector3::Right()),
      FlatRect({-h.x, -h.y, -h.z}, {0, 0, size.z}, {0, size.y, 0}, Vector3::Left()),
  };
  for (Chart& c : edges) Place(c, pose, out);
}

// Triangular prism: the triangle L R T in XY, run along Z. Each face is one flat chart.
void WedgeCharts(Vector3 size, float apex, const Pose& pose, Draft& out) {
  const Vector3 h = size * 0.5f;
  // The apex slides the top corner along the width: -1 puts it above L, 0 in the middle and 1
  // above R. With a width of 2, an apex of 0.5 gives x = 0.5.
  const Vector3 L{-h.x, -h.y, 0.0f}, R{h.x, -h.y, 0.0f}, T{std::clamp(apex, -1.0f, 1.0f) * h.x, h.y, 0.0f};
  const Vector3 along{0.0f, 0.0f, size.z};
  const Vector3 back{0.0f, 0.0f, -h.z};
  const Vector3 centroid = (L + R + T) / 3.0f;
  const auto side = [&](Vector3 a, Vector3 b) {
    const Vector3 u = b - a;
    Vector3 n = Vector3::Cross(u, along).Normalized();
    // The cross product's sign depends on the order of the corners, so the normal is turned to
    // point away from the triangle's centre. This lets side() take its two corners either way
    // round.
    if (Vector3::Dot(n, (a + b) * 0.5f - centroid) < 0.0f) n = n * -1.0f;
    Chart c = FlatRect(a + back, u, along, n);
    Place(c, pose, out);
  };
  side(L, R);
  side(R, T);
  side(T, L);
  for (const float sign : {-1.0f, 1.0f}) {
    Chart c;
    const Vector3 n{0.0f, 0.0f, sign};
    const float z = sign * h.z;
    c.Add({L.x, L.y, z}, n, {0.0f, 0.0f});
    c.Add({R.x, R.y, z}, n, {size.x, 0.0f});
    // Measured from the left edge like the other corners: with a width of 2 and T at x = 0.5, s is
    // 0.5 + 1 = 1.5.
    c.Add({T.x, T.y, z}, n, {T.x + h.x, size.y});
    c.Tri(0, 1, 2);
    Place(c, pose, out);
  }
}

// A profile turned about Y. The profile is cut at sharp corners into smooth runs (so a flat
// bottom shades flat); each run is unrolled piece by piece: t is the length along the profile,
// s the arc about the piece's middle angle (r times the angle), which keeps areas close to even
// on spheres and cones alike.
void LatheCharts(const std::vector<Vector2>& profile, int segs, const Pose& pose, Draft& out) {
  const size_t n = profile.size();
  // A single point has no segment to turn, and n - 1 below must not be taken from an empty
  // profile.
  if (n < 2) return;
  // Outward normal of each segment in (radius, y): the right of the walk going up.
  std::vector<Vector2> segNormal(n - 1);
  for (size_t k = 0; k + 1 < n; ++k) {
    const Vector2 d = profile[k + 1] - profile[k];
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // The profile has to run from bottom to top with the solid on its left. A step up (0, 1) gives
    // the outward (1, 0), and a step out along the bottom (1, 0) gives the downward (0, -1).
    // Walked the other way, the whole surface would face inwards.
    segNormal[k] = len > 0.0f ? Vector2{d.y / len, -d.x / len} : Vector2{1.0f, 0.0f};
  }
  constexpr float kCreaseCos = 0.75f;  // about 41 degrees
  size_t start = 0;
  while (start + 1 < n) {
    // The run grows while neighbouring segments turn by less than the crease angle. In (0, 0), (1,
    // 0), (1, 2) the normals (0, -1) and (1, 0) have a dot product of 0, so the middle point ends
    // one run and starts the next.
    size_t end = start + 1;
    while (end + 1 < n && segNormal[end - 1].x * segNormal[end].x + segNormal[end - 1].y * segNormal[end].y > kCreaseCos) ++end;
    // Points start..end form one smooth run.
    const size_t rows = end - start + 1;
    std::vector<float> t(rows, 0.0f);
    std::vector<Vector2> normal(rows);
    float maxR = 0.0f;
    for (size_t k = 0; k < rows; ++k) {
      const size_t at = start + k;
      if (k > 0) {
        const Vector2 d = profile[at] - profile[at - 1];
        t[k] = t[k - 1] + std::sqrt(d.x * d.x + d.y * d.y);
      }
      // Adds the normals of the segments on both sides, but only those within the run. At the
      // run's ends a single segment counts, which keeps the crease sharp.
      Vector2 nr{0.0f, 0.0f};
      if (k > 0) nr = nr + segNormal[at - 1];
      if (k + 1 < rows) nr = nr + segNormal[at];
      const float len = std::sqrt(nr.x * nr.x + nr.y * nr.y);
      normal[k] = len > 0.0f ? Vector2{nr.x / len, nr.y / len} : segNormal[std::min(at, n - 2)];
      // A pole (an end on the axis) looks straight along the axis.
      if (profile[at].x <= 0.0f && (at == 0 || at == n - 1)) normal[k] = {0.0f, normal[k].y >= 0.0f ? 1.0f : -1.0f};
      maxR = std::max(maxR, profile[at].x);
    }
    // Long runs (a sphere, a tall vase) are cut across too, so the charts come out a little
    // wider than high and pack squarely.
    const float length = std::max(1.0e-4f, t.back());
    const float circumference = std::max(1.0e-4f, 2.0f * Mathf::PI * maxR);
    // A sphere of radius 1 has a run of 3.14 and a circumference of 6.28, which gives 4 * 0.5 = 2
    // bands. The upper limit leaves each band at least one segment of the profile.
    const int bands = std::clamp(static_cast<int>(std::round(4.0f * length / circumference)), 1, static_cast<int>(rows) - 1);
    std::vector<size_t> cuts{0};
    for (int b = 1; b < bands; ++b) {
      const float want = length * static_cast<float>(b) / static_cast<float>(bands);
      // Starting one past the last cut keeps the cuts strictly rising, so no band is empty. A cut
      // that would reach the last row is skipped, as that row is added after the loop.
      size_t row = cuts.back() + 1;
      while (row + 1 < rows && t[row] < want) ++row;
      if (row + 1 < rows) cuts.push_back(row);
    }
    cuts.push_back(rows - 1);
    for (size_t b = 0; b + 1 < cuts.size(); ++b) {
      const size_t r0 = cuts[b], r1 = cuts[b + 1];
      const float bandHeight = std::max(1.0e-4f, t[r1] - t[r0]);
      // Aims at charts about 1.33 times as wide as high, measured at the run's widest radius, then
      // lowers the count until it divides segs. A band 1.57 high with a circumference of 6.28
      // gives 3 pieces: 24 segments keep them, 32 drop to 2.
      int pieces = std::clamp(static_cast<int>(std::round(circumference / (1.33f * bandHeight))), 1, segs);
      while (segs % pieces != 0) --pieces;
      const int per = segs / pieces;
      for (int piece = 0; piece < pieces; ++piece) {
        const float a0 = 2.0f * Mathf::PI * static_cast<float>(piece) / static_cast<float>(pieces);
        const float span = 2.0f * Mathf::PI / static_cast<float>(pieces);
        Chart c;
        // The border row belongs to both bands. Its normals come from the run and not from the
        // band, so shading carries on across the cut.
        for (size_t k = r0; k <= r1; ++k) {
          const Vector2 p = profile[start + k];
          for (int i = 0; i <= per; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(per);
            const float a = a0 + span * f;
            const Vector3 radial{std::cos(a), 0.0f, std::sin(a)};
            const Vector3 nrm = (radial * normal[k].x + Vector3{0.0f, normal[k].y, 0.0f}).Normalized();
            // s is centred on the piece's middle and shrinks with the radius. At radius 1 a
            // quarter turn spans -0.785 to 0.785; on the axis the whole row falls on s = 0, and
            // Tri drops the triangles that collapse there.
            c.Add({radial.x * p.x, p.y, radial.z * p.x}, nrm, {(f - 0.5f) * span * p.x, t[k] - t[r0]});
          }
        }
        c.Grid(0, per + 1, static_cast<int>(r1 - r0 + 1));
        Place(c, pose, out);
      }
    }
    // The next run starts on the point where this one ended, so a corner has vertices in both
    // runs, with a normal for either side.
    start = end;
  }
  constexpr float kCapRadius = 1.0e-4f;
  // An end that stops away from the axis is closed with a flat disc, the first point facing down
  // and the last one up. An end on the axis is already closed by its pole.
  if (profile.front().x > kCapRadius) {
    Chart bottom = Ring(0.0f, profile.front().x, profile.front().y, segs, false);
    Place(bottom, pose, out);
  }
  if (profile.back().x > kCapRadius) {
    Chart top = Ring(0.0f, profile.back().x, profile.back().y, segs, true);
    Place(top, pose, out);
  }
}

// The shoelace sum: positive when the corners run counter-clockwise, negative when clockwise. The
// unit square (0, 0), (1, 0), (1, 1), (0, 1) gives 0.5 * 2 = 1.
double SignedArea(const std::vector<Vector2>& poly) {
  double a = 0.0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vector2 p = poly[i], q = poly[(i + 1) % poly.size()];
    a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  return 0.5 * a;
}

// Twice the signed area of the triangle o, a, b, positive when b lies left of the line from o to
// a. For (0, 0), (1, 0), (0, 1) it is 1. Doubles keep the sign dependable for nearly straight
// corners; EarClip and Validate both decide by it.
double Cross2(Vector2 o, Vector2 a, Vector2 b) {
  return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
         (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

// Triangles of a simple counter-clockwise polygon, by clipping ears.
std::vector<uint32_t> EarClip(const std::vector<Vector2>& poly) {
  std::vector<uint32_t> left(poly.size());
  std::iota(left.begin(), left.end(), 0u);
  std::vector<uint32_t> out;
  // Each pass cuts off one corner, so n corners give n - 2 triangles: five corners make 3
  // triangles, or 9 indices.
  while (left.size() > 3) {
    bool clipped = false;
    for (size_t i = 0; i < left.size() && !clipped; ++i) {
      const uint32_t a = left[(i + left.size() - 1) % left.size()], b = left[i], c = left[(i + 1) % left.size()];
      // Zero is skipped as well, since a straight corner would give a triangle without area.
      if (Cross2(poly[a], poly[b], poly[c]) <= 0.0) continue;  // a reflex corner
      bool empty = true;
      for (const uint32_t k : left) {
        if (k == a || k == b || k == c) continue;
        // The comparisons include zero, so a corner that only touches the candidate's edge also
        // blocks it.
        if (Cross2(poly[a], poly[b], poly[k]) >= 0.0 && Cross2(poly[b], poly[c], poly[k]) >= 0.0 &&
            Cross2(poly[c], poly[a], poly[k]) >= 0.0) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      // The ear is the triangle a, b, c, and only its tip b leaves the outline; a and c stay for
      // later triangles. Setting clipped ends the scan, because positions in left have shifted.
      out.insert(out.end(), {a, b, c});
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    if (!clipped) break;  // only for polygons Validate refuses
  }
  if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
  return out;
}

// The polygon's sides in smooth runs (corners over about 41 degrees cut them), each run one
// strip: s the length along the outline, t along Z; runs much longer than the prism are cut
// again at a corner so the strips pack squarely. Then the two caps.
void PrismCharts(std::vector<Vector2> poly, float length, const Pose& pose, Draft& out) {
  const size_t n = poly.size();
  if (n < 3) return;
  // The edge normals and EarClip both need counter-clockwise corners, so either order is accepted
  // here. The polygon is a copy, and the caller's corners keep their order.
  if (SignedArea(poly) < 0.0) std::reverse(poly.begin(), poly.end());
  const float hz = 0.5f * length;
  std::vector<Vector2> edgeNormal(n);
  std::vector<float> edgeLength(n);
  for (size_t i = 0; i < n; ++i) {
    const Vector2 d = poly[(i + 1) % n] - poly[i];
    edgeLength[i] = std::sqrt(d.x * d.x + d.y * d.y);
    // The right-hand side of an edge is outside for a counter-clockwise outline: the bottom edge
    // (1, 0) gets the normal (0, -1).
    edgeNormal[i] = edgeLength[i] > 0.0f ? Vector2{d.y / edgeLength[i], -d.x / edgeLength[i]} : Vector2{1.0f, 0.0f};
  }
  constexpr float kCreaseCos = 0.75f;
  // Corner i joins edge i - 1 to edge i.
  const auto smooth = [&](size_t i) {
    const Vector2 a = edgeNormal[(i + n - 1) % n], b = edgeNormal[i];
    return a.x * b.x + a.y * b.y > kCreaseCos;
  };
  // Looks for a sharp corner to begin at. Starting inside a smooth run would cut it where the list
  // of corners happens to begin.
  size_t start = 0;
  while (start < n && smooth(start)) ++start;
  if (start == n) start = 0;  // round all over: cut anywhere, shaded across the cut
  // The limit for a strip's length along the outline. With a length of 1 and smooth edges of 1
  // each, a strip takes two edges, since a third would make 3 and pass 2.5.
  const float longest = std::max(2.5f * length, 1.0e-4f);
  size_t done = 0;
  while (done < n) {
    const size_t first = (start + done) % n;
    // The first edge is taken without a test, so an edge longer than the limit still gets its
    // strip, and done grows in every round.
    size_t count = 1;
    float run = edgeLength[first];
    while (done + count < n && smooth((first + count) % n) && run + edgeLength[(first + count) % n] <= longest) {
      run += edgeLength[(first + count) % n];
      ++count;
    }
    Chart c;
    float s = 0.0f;
    // A strip of count edges has count + 1 corners, so the corner between two strips is stored in
    // both of them.
    for (size_t k = 0; k <= count; ++k) {
      const size_t corner = (first + k) % n;
      Vector2 nr;
      if (k == 0) {
        // At the strip's ends a smooth corner still blends both edges, even though the strip was
        // cut there for its length, so the cut does not show in the shading. A sharp corner takes
        // only the edge inside this strip.
        nr = smooth(corner) ? edgeNormal[(corner + n - 1) % n] + edgeNormal[corner] : edgeNormal[corner];
      } else if (k == count) {
        nr = smooth(corner) ? edgeNormal[(corner + n - 1) % n] + edgeNormal[corner] : edgeNormal[(corner + n - 1) % n];
      } else {
        nr = edgeNormal[(corner + n - 1) % n] + edgeNormal[corner];
      }
      const Vector3 normal = Vector3{nr.x, nr.y, 0.0f}.Normalized();
      // Corner k is reached over the edge before it, so that edge's length is added; the first
      // corner starts at 0.
      if (k > 0) s += edgeLength[(corner + n - 1) % n];
      const Vector2 p = poly[corner];
      c.Add({p.x, p.y, -hz}, normal, {s, 0.0f});
      c.Add({p.x, p.y, hz}, normal, {s, length});
    }
    for (size_t k = 0; k < count; ++k) {
      const uint32_t a = static_cast<uint32_t>(k * 2);
      c.Tri(a, a + 2, a + 1);
      c.Tri(a + 2, a + 3, a + 1);
    }
    Place(c, pose, out);
    done += count;
  }
  Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (const Vector2 p : poly) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Worked out once for both caps. Tri reverses the triangles for the cap whose normal points to
  // -Z.
  const std::vector<uint32_t> tris = EarClip(poly);
  for (const float sign : {1.0f, -1.0f}) {
    Chart cap;
    const Vector3 normal{0.0f, 0.0f, sign};
    // The back cap measures s from the other side, which gives both caps the same handedness about
    // their own normals. With x from -1 to 3, a corner at x = 0 gets s = 1 on the +Z cap and s = 3
    // on the -Z cap.
    for (const Vector2 p : poly) cap.Add({p.x, p.y, sign * hz}, normal, {sign > 0.0f ? p.x - lo.x : hi.x - p.x, p.y - lo.y});
    for (size_t t = 0; t + 2 < tris.size(); t += 3) cap.Tri(tris[t], tris[t + 1], tris[t + 2]);
    Place(cap, pose, out);
  }
}

std::vector<Vector2> SphereProfile(float radius, int segs) {
  // Half as many steps from pole to pole as around: 16 segments give 8 rings, 9 points 22.5
  // degrees apart.
  const int rings = std::max(2, segs / 2);
  std::vector<Vector2> profile;
  for (int j = 0; j <= rings; ++j) {
    const float phi = -0.5f * Mathf::PI + Mathf::PI * static_cast<float>(j) / static_cast<float>(rings);
    // The cosine of a quarter turn is not exactly 0 in floats, so the poles are set by hand;
    // LatheCharts recognises a pole by a radius of 0. The points run upwards, as it expects.
    profile.push_back({j == 0 || j == rings ? 0.0f : radius * std::cos(phi), radius * std::sin(phi)});
  }
  return profile;
}

// A profile of (radius, y) points with their own normals (radius, y) turned a full circle about
// Y, in four charts around: the normals are the profile's, so a rounded profile shades round.
void RevolvedCharts(const std::vector<Vector2>& pts, const std::vector<Vector2>& nrm, int segs, const Pose& pose, Draft& out) {
  const int pieces = 4;
  // Segments are rounded down to a multiple of four: 10 gives 2 per quarter, 8 around.
  const int per = std::max(1, segs / pieces);
  std::vector<float> t(pts.size(), 0.0f);
  // No caps are added for open ends, unlike in LatheCharts; the profile must close on the axis or
  // is meant to stay open.
  for (size_t k = 1; k < pts.size(); ++k) t[k] = t[k - 1] + (pts[k] - pts[k - 1]).Magnitude();
  for (int piece = 0; piece < pieces; ++piece) {
    Chart c;
    const float a0 = 2.0f * Mathf::PI * static_cast<float>(piece) / static_cast<float>(pieces);
    const float mid = a0 + Mathf::PI / static_cast<float>(pieces);
    for (size_t k = 0; k < pts.size(); ++k) {
      for (int i = 0; i <= per; ++i) {
        const float a = a0 + 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(per * pieces);
        const Vector3 radial{std::cos(a), 0.0f, std::sin(a)};
        const Vector3 n = (radial * nrm[k].x + Vector3{0.0f, nrm[k].y, 0.0f}).Normalized();
        // s is the arc measured from the quarter's middle angle at this point's own radius, so a
        // row on the axis shrinks to a point.
        c.Add(radial * pts[k].x + Vector3{0.0f, pts[k].y, 0.0f}, n, {(a - mid) * pts[k].x, t[k]});
      }
    }
    c.Grid(0, per + 1, static_cast<int>(pts.size()));
    Place(c, pose, out);
  }
}

// Built along Y, then turned so Y becomes X (as the wheel).
Pose AboutX(const Pose& pose) { return pose.Then({{}, Quaternion::Euler(0.0f, 0.0f, -90.0f)}); }

void TyreCharts(float radius, float width, float bead, int segs, const Pose& pose, Draft& out) {
  const float h = width * 0.5f;
  // Taking 60 percent of the smaller room leaves space between the two shoulders and above the
  // bead. Radius 0.35, bead 0.2 and width 0.2 give min(0.1, 0.15) * 0.6 = 0.06.
  const float c = std::min(h, radius - bead) * 0.6f;  // shoulder radius
  std::vector<Vector2> pts, nrm;
  const auto add = [&](Vector2 p, Vector2 n) {
    pts.push_back(p);
    nrm.push_back(n);
  };
  // Side walls bulge a little: their normals lean outwards towards the tread.
  add({bead, -h * 0.92f}, {0.0f, -1.0f});
  // The normals need not have unit length here, since RevolvedCharts normalises them after
  // turning.
  add({(bead + radius - c) * 0.5f, -h}, {0.12f, -1.0f});
  constexpr int kArc = 4;
  // The lower shoulder, a quarter circle whose normal is its own direction from the centre. With
  // the numbers above it goes from (0.29, -0.1) to (0.35, -0.04); the step to the next arc then
  // forms the flat tread.
  for (int i = 0; i <= kArc; ++i) {
    const float a = -0.5f * Mathf::PI + 0.5f * Mathf::PI * static_cast<float>(i) / kArc;
    add({radius - c + c * std::cos(a), -h + c + c * std::sin(a)}, {std::cos(a), std::sin(a)});
  }
  for (int i = 0; i <= kArc; ++i) {
    const float a = 0.5f * Mathf::PI * static_cast<float>(i) / kArc;
    add({radius - c + c * std::cos(a), h - c + c * std::sin(a)}, {std::cos(a), std::sin(a)});
  }
  add({(bead + radius - c) * 0.5f, h}, {0.12f, 1.0f});
  add({bead, h * 0.92f}, {0.0f, 1.0f});
  // The profile starts and ends at the bead radius, so the middle of the tyre stays open for a
  // wheel or rim.
  RevolvedCharts(pts, nrm, segs, AboutX(pose), out);
}

// Dresses a wheel of the same rim radius and width (MeshBuilder::Wheel): on both faces, just
// proud of the wheel's recessed rim, a lip ring and the spokes, and a boss through the middle.
void RimCharts(float radius, float width, int spokes, int segs, const Pose& pose, Draft& out) {
  const Pose turn = AboutX(pose);
  // Equals half the width less the recess of 0.15 in WheelCharts. For a width of 0.2 it is 0.07
  // either side of the middle.
  const float face = width * 0.35f;  // where the wheel's rim sits, either side
  const float t = width * 0.04f;
  for (const float side : {1.0f, -1.0f}) {
    Chart lip = Ring(radius * 0.86f, radius, side * (face + t), segs, side > 0.0f);
    Place(lip, turn, out);
    const float length = radius * 0.62f;
    for (int k = 0; k < spokes; ++k) {
      // Kept in degrees for the Euler rotation, with a second value in radians for the sine and
      // cosine.
      const float deg = 360.0f * static_cast<float>(k) / static_cast<float>(spokes);
      const float a = deg * Mathf::Deg2Rad;
      // Spokes reach from 0.26 to 0.88 of the radius. They run a little into the boss (0.3) and
      // under the lip (from 0.86), so no gap shows at either end.
      const float r = radius * 0.26f + length * 0.5f;
      // The spoke's centre is moved out along its angle and the box is turned to match, so that
      // its long side runs outwards. Half its thickness is added to the height, which makes it
      // stand on the wheel's rim.
      const Pose spoke = turn.Then({{std::cos(a) * r, side * (face + t * 0.5f), std::sin(a) * r}, Quaternion::Euler(0.0f, -deg, 0.0f)});
      BoxCharts({length, t, radius * 0.17f}, spoke, out);
    }
  }
  // Ends at 0.35 + 0.06 = 0.41 of the width on either side, just beyond the spokes, which end at
  // 0.39.
  CylinderCharts(radius * 0.3f, 2.0f * (face + t * 1.5f), std::max(8, segs / 2), turn, out);
}

void HubCharts(float radius, float depth, int nuts, int segs, const Pose& pose, Draft& out) {
  const Pose turn = AboutX(pose);
  const float h = depth * 0.5f;
  // Domed on both faces, round at the edge.
  std::vector<Vector2> pts, nrm;
  // Half an ellipse, stepped evenly in the normal's angle so the flat dome turns its edge in
  // as many steps as its face.
  constexpr int kArc = 8;
  for (int i = 0; i <= kArc; ++i) {
    const float phi = -0.5f * Mathf::PI + Mathf::PI * static_cast<float>(i) / kArc;
    // Finds the ellipse parameter whose normal has the angle phi. With radius 0.1, h = 0.02 and
    // phi = 45 degrees, t is atan(0.2) = 11.3 degrees and the point is (0.098, 0.004): already
    // near the edge, where the dome bends most.
    const float t = std::atan2(h * std::sin(phi), radius * std::cos(phi));
    // The ends are set to exactly 0 so that the dome closes on the axis; RevolvedCharts would
    // leave a hole otherwise.
    const float r = i == 0 || i == kArc ? 0.0f : radius * std::cos(t);
    pts.push_back({r, h * std::sin(t)});
    nrm.push_back({std::cos(phi), std::sin(phi)});
  }
  RevolvedCharts(pts, nrm, segs, turn, out);
  for (int k = 0; k < nuts; ++k) {
    const float a = 2.0f * Mathf::PI * static_cast<float>(k) / static_cast<float>(std::max(1, nuts));
    for (const float side : {1.0f, -1.0f}) {
      // Each nut is a six-sided cylinder centred at 0.75 h and 0.6 h tall, so it covers 0.45 h to
      // 1.05 h. The dome there is about 0.84 h high, which sinks the nut's foot into it and leaves
      // the head showing.
      const Pose nut = turn.Then({{std::cos(a) * radius * 0.55f, side * h * 0.75f, std::sin(a) * radius * 0.55f}, {}});
      CylinderCharts(radius * 0.11f, depth * 0.3f, 6, nut, out);
    }
  }
}

// Maps the shared parameters to the charts of one kind. Some fields change meaning: height is the
// width of a wheel, tyre or rim and the depth of a hub, spokes counts a hub's nuts, and size.z is
// a prism's length. The floors on segments keep the chart functions from dividing by zero.
void AppendShape(const ShapeParams& p, const Pose& pose, Draft& out) {
  switch (p.kind) {
    case ShapeKind::Box: BoxCharts(p.size, pose, out); break;
    case ShapeKind::RoundedBox: RoundedBoxCharts(p.size, p.radius, std::max(1, p.segments), pose, out); break;
    case ShapeKind::Cylinder: CylinderCharts(p.radius, p.height, std::max(3, p.segments), pose, out); break;
    case ShapeKind::Wheel: WheelCharts(p.radius, p.height, p.innerRadius, std::max(3, p.segments), pose, out); break;
    case ShapeKind::Plane: PlaneCharts(p.size.x, p.size.z, 1, 1, pose, out); break;
    case ShapeKind::Tube:
      // A full turn needs the closed form: the arc form would add two end walls inside the ring.
      if (p.sweep < 360.0f) {
        TubeArcCharts(p.radius, p.innerRadius, p.height, p.sweep, std::max(3, p.segments), pose, out);
      } else {
        TubeCharts(p.radius, p.innerRadius, p.height, std::max(3, p.segments), pose, out);
      }
      break;
    case ShapeKind::Panel: PanelCharts(p.size, p.bulge, std::max(2, p.segments), pose, out); break;
    case ShapeKind::Wedge: WedgeCharts(p.size, p.apex, pose, out); break;
    case ShapeKind::Sphere: LatheCharts(SphereProfile(p.radius, std::max(4, p.segments)), std::max(4, p.segments), pose, out); break;
    case ShapeKind::Lathe: LatheCharts(p.profile, std::max(3, p.segments), pose, out); break;
    case ShapeKind::Prism: PrismCharts(p.profile, p.size.z, pose, out); break;
    case ShapeKind::Tyre: TyreCharts(p.radius, p.height, p.innerRadius, std::max(8, p.segments), pose, out); break;
    case ShapeKind::Rim: RimCharts(p.radius, p.height, p.spokes, std::max(8, p.segments), pose, out); break;
    case ShapeKind::Hub: HubCharts(p.radius, p.height, p.spokes, std::max(8, p.segments), pose, out); break;
    case ShapeKind::Compound:
      // Piece poses are relative to the compound and chain through nested compounds. The pieces
      // are not merged, so surfaces hidden where they overlap still take up room in the atlas.
      for (const ShapeParams::Piece& piece : p.pieces) {
        AppendShape(piece.shape, pose.Then({piece.position, Quaternion::Euler(piece.eulerAngles)}), out);
      }
      break;
  }
}

// Where one chart lies in the atlas, in world units until Finish divides by the side. For a
// rotated chart w and h are already swapped.
struct Placement {
  float x = 0.0f, y = 0.0f;  // atlas position of the chart's st minimum
  bool rotated = false;
  Vector2 minSt{};
  float w = 0.0f, h = 0.0f;  // size as placed
};

// Shelf packing into a square of side `side` with `gap` around every chart.
bool TryPack(std::vector<Placement>& places, const std::vector<size_t>& order, float side, float gap) {
  // Fills shelves from left to right. With side 10, gap 1 and charts of 4x3, 4x2 and 4x1, a second
  // chart would end at 6 + 4 + 1 = 11, so each gets its own shelf at y = 1, 5 and 8, and 8 + 1 + 1
  // = 10 just fits.
  float x = gap, y = gap, shelf = 0.0f;
  for (const size_t i : order) {
    Placement& p = places[i];
    // A chart wider than the square cannot fit on any shelf, so the attempt ends at once. Height
    // is only checked at the end; places written by a failed attempt are overwritten by the next.
    if (p.w + 2.0f * gap > side) return false;
    if (x + p.w + gap > side) {
      y += shelf + gap;
      x = gap;
      shelf = 0.0f;
    }
    p.x = x;
    p.y = y;
    x += p.w + gap;
    shelf = std::max(shelf, p.h);
  }
  return y + shelf + gap <= side;
}

std::shared_ptr<Mesh> Finish(Draft& charts, const char* name) {
  std::vector<Placement> places(charts.size());
  double area = 0.0;
  float longest = 0.0f;
  for (size_t i = 0; i < charts.size(); ++i) {
    // Charts may have negative coordinates, as those centred on a middle angle do, so the minimum
    // is kept and subtracted later.
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vector2 s : charts[i].st) {
      lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
      hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    Placement& p = places[i];
    p.minSt = lo;
    p.w = hi.x - lo.x;
    p.h = hi.y - lo.y;
    // Lying down packs better on shelves.
    if (p.h > p.w) {
      p.rotated = true;
      std::swap(p.w, p.h);
    }
    area += static_cast<double>(p.w) * p.h;
    longest = std::max(longest, p.w);
  }
  std::vector<size_t> order(charts.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Tallest first, so the charts on a shelf have similar heights and waste little. The stable sort
  // keeps charts of equal height in build order, which makes the layout repeatable.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return places[a].h > places[b].h; });

  constexpr float kGapShare = 0.008f;  // about two texels of a 256 mask between charts
  // No square smaller than the root of the total area, or than the longest chart, can hold them,
  // so the search starts there. It grows by 1 percent per failed attempt, and the gap grows with
  // it, remaining the same share of the final square.
  float side = std::max(static_cast<float>(std::sqrt(area)), longest) * (1.0f + 2.0f * kGapShare);
  // Keeps the side above zero, as a side of 0 would not grow by multiplying and is a divisor
  // further down.
  side = std::max(side, 1.0e-4f);
  while (!TryPack(places, order, side, side * kGapShare)) side *= 1.01f;

  auto mesh = std::make_shared<Mesh>(name);
  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uv;
  std::vector<uint32_t> triangles;
  for (size_t i = 0; i < charts.size(); ++i) {
    const Chart& c = charts[i];
    const Placement& p = places[i];
    // Taken before this chart's vertices are added, so its local index 0 lands on its first vertex
    // in the mesh.
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    for (size_t k = 0; k < c.pos.size(); ++k) {
      // For a rotated chart p.h holds its former width. A patch 1 wide and 3 high is placed 3 by
      // 1: (0, 0) goes to (0, 1) and (1, 3) goes to (3, 0).
      const Vector2 local = c.st[k] - p.minSt;
      // A quarter turn keeps the chart's orientation (no mirroring): (s, t) -> (t, w - s).
      const Vector2 placed = p.rotated ? Vector2{local.y, p.h - local.x} : local;
      vertices.push_back(c.pos[k]);
      normals.push_back(c.nrm[k]);
      // One divisor serves all the charts, so texture density is even over the mesh. The clamp
      // only takes off rounding at the border.
      uv.push_back({std::clamp((p.x + placed.x) / side, 0.0f, 1.0f), std::clamp((p.y + placed.y) / side, 0.0f, 1.0f)});
    }
    for (const uint32_t t : c.idx) triangles.push_back(base + t);
  }
  mesh->SetVertices(std::move(vertices));
  mesh->SetNormals(std::move(normals));
  mesh->SetUv(std::move(uv));
  mesh->SetTriangles(std::move(triangles));
  return mesh;
}

// Infinity is refused along with NaN, zero and negative numbers.
bool Positive(float v) { return std::isfinite(v) && v > 0.0f; }

}  // namespace

std::shared_ptr<Mesh> MeshBuilder::Box(Vector3 size) {
  ShapeParams p;
  p.kind = ShapeKind::Box;
  p.size = size;
  return Build(p);
}

std::shared_ptr<Mesh> MeshBuilder::RoundedBox(Vector3 size, float radius, int segments) {
  ShapeParams p;
  p.kind = ShapeKind::RoundedBox;
  p.size = size;
  p.radius = radius;
  p.segments = segments;
  return Build(p);
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments) {
  ShapeParams p;
  p.kind = ShapeKind::Cylinder;
  p.radius = radius;
  p.height = height;
  p.segments = segments;
  return Build(p);
}

std::shared_ptr<Mesh> MeshBuilder::Wheel(float radius, float width, float rimRadius, int segments) {
  ShapeParams p;
  p.kind = ShapeKind::Wheel;
  p.radius = radius;
  // The width travels in height, since the wheel is built upright and turned afterwards.
  p.height = width;
  p.innerRadius = rimRadius;
  p.segments = segments;
  return Build(p);
}

std::shared_ptr<Mesh> MeshBuilder::Plane(float width, float depth, int xSegments, int zSegments) {
  // Goes around Build because AppendShape draws a plane as one cell, while this call allows a
  // finer grid. Counts below 1 are raised to 1 in PlaneCharts.
  Draft draft;
  PlaneCharts(width, depth, xSegments, zSegments, {}, draft);
  return Finish(draft, "plane");
}

std::shared_ptr<Mesh> MeshBuilder::Tube(float outerRadius, float innerRadius, float height, int segments) {
  ShapeParams p;
  // The sweep is not set here, so it keeps the default of ShapeParams.
  p.kind = ShapeKind::Tube;
  p.radius = outerRadius;
  p.innerRadius = innerRadius;
  p.height = height;
  p.segments = segments;
  return Build(p);
}

std::shared_ptr<Mesh> MeshBuilder::Panel(Vector3 size, float bulge, int segments) {
  ShapeParams p;
  p.kind = ShapeKind::Panel;
  p.size = size;
  p.bulge = bulge;
  p.segments = segments;
  return Build(p);
}

std::shared_ptr<Mesh> MeshBuilder::Wedge(Vector3 size, float apex) {
  ShapeParams p;
  p.kind = ShapeKind::Wedge;
  p.size = size;
  p.apex = apex;
  return Build(p);
}

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int segments) {
  ShapeParams p;
  p.kind = ShapeKind::Sphere;
  p.radius = radius;
  p.segments = segments;
  return Build(p);
}

std::shared_ptr<Mesh> MeshBuilder::Lathe(std::vector<Vector2> profile, int segments) {
  ShapeParams p;
  p.kind = ShapeKind::Lathe;
  p.profile = std::move(profile);
  p.segments = segments;
  return Build(p);
}

std::shared_ptr<Mesh> MeshBuilder::Prism(std::vector<Vector2> polygon, float length) {
  ShapeParams p;
  p.kind = ShapeKind::Prism;
  p.profile = std::move(polygon);
  // Only the length is read for a prism; the other two values merely fill the vector.
  p.size = {1.0f, 1.0f, length};
  return Build(p);
}

std::shared_ptr<Mesh> MeshBuilder::BevelledBox(Vector3 size, float bevel) {
  // Two segments per band make a narrow rounded edge. The bevel is cut to half the smallest side:
  // size (2, 1, 0.4) with a bevel of 0.3 uses 0.2. Sizes must not be negative, as std::clamp needs
  // its lower bound not to exceed the upper.
  return RoundedBox(size, std::clamp(bevel, 0.0f, std::min({size.x, size.y, size.z}) * 0.5f), 2);
}

std::shared_ptr<Mesh> MeshBuilder::Tyre(float radius, float width, float beadRadius, int segments) {
  ShapeParams p;
  p.kind = ShapeKind::Tyre;
  p.radius = radius;
  p.height = width;
  p.innerRadius = beadRadius;
  p.segments = segments;
  return Build(p);
}

std::shared_ptr<Mesh> MeshBuilder::Rim(float radius, float width, int spokes, int segments) {
  ShapeParams p;
  p.kind = ShapeKind::Rim;
  p.radius = radius;
  p.height = width;
  p.spokes = spokes;
  p.segments = segments;
  return Build(p);
}

std::shared_ptr<Mesh> MeshBuilder::Hub(float radius, float depth, int nuts, int segments) {
  ShapeParams p;
  p.kind = ShapeKind::Hub;
  p.radius = radius;
  p.height = depth;
  // Nuts share the spokes field, which Validate limits by kind.
  p.spokes = nuts;
  p.segments = segments;
  return Build(p);
}

std::shared_ptr<Mesh> MeshBuilder::Build(const ShapeParams& params) {
  Draft draft;
  AppendShape(params, {}, draft);
  // The mesh is named after the outermost kind, so any compound is called "compound" whatever its
  // pieces are.
  return Finish(draft, ShapeKindName(params.kind));
}

// Returns the first problem found as a message, or an empty string when the parameters are
// acceptable. The checks run from simple to costly, and later ones rely on earlier ones having
// passed.
std::string MeshBuilder::Validate(const ShapeParams& p) {
  // The lower limit depends on the kind and agrees with the floor AppendShape applies, so a count
  // that passes here is used as given.
  const auto segmentsOk = [&](int lo) -> std::string {
    if (p.segments < lo || p.segments > 256) return "segments must be between " + std::to_string(lo) + " and 256";
    return {};
  };
  switch (p.kind) {
    case ShapeKind::Box:
    case ShapeKind::RoundedBox:
    case ShapeKind::Panel:
      if (!Positive(p.size.x) || !Positive(p.size.y) || !Positive(p.size.z)) return "size must be positive on every axis";
      if (p.kind == ShapeKind::RoundedBox) {
        if (!std::isfinite(p.radius) || p.radius < 0.0f) return "radius must not be negative";
        if (p.radius > std::min({p.size.x, p.size.y, p.size.z}) * 0.5f) return "radius must not exceed half the smallest size";
        return segmentsOk(1);
      }
      if (p.kind == ShapeKind::Panel) {
        if (!std::isfinite(p.bulge)) return "bulge must be a number";
        return segmentsOk(2);
      }
      return {};
    case ShapeKind::Plane:
      if (!Positive(p.size.x) || !Positive(p.size.z)) return "size must be positive in x and z";
      return {};
    case ShapeKind::Cylinder:
      if (!Positive(p.radius)) return "radius must be positive";
      if (!Positive(p.height)) return "height must be positive";
      return segmentsOk(3);
    case ShapeKind::Tube:
    case ShapeKind::Wheel:
      if (!Positive(p.radius)) return "radius must be positive";
      if (!Positive(p.height)) return "height must be positive";
      if (!Positive(p.innerRadius) || p.innerRadius >= p.radius) return "innerRadius must be positive and below radius";
      // Written as a negated range so that NaN, which fails both comparisons, is refused too.
      if (p.kind == ShapeKind::Tube && !(p.sweep >= 1.0f && p.sweep <= 360.0f)) return "sweep must be between 1 and 360 degrees";
      return segmentsOk(3);
    case ShapeKind::Wedge:
      if (!Positive(p.size.x) || !Positive(p.size.y) || !Positive(p.size.z)) return "size must be positive on every axis";
      if (!std::isfinite(p.apex) || p.apex < -1.0f || p.apex > 1.0f) return "apex must be between -1 and 1";
      return {};
    case ShapeKind::Sphere:
      if (!Positive(p.radius)) return "radius must be positive";
      return segmentsOk(4);
    case ShapeKind::Lathe: {
      if (p.profile.size() < 2 || p.profile.size() > 256) return "profile must hold 2 to 256 points";
      bool anyRadius = false;
      for (size_t i = 0; i < p.profile.size(); ++i) {
        const Vector2 q = p.profile[i];
        const std::string at = "profile[" + std::to_string(i) + "]";
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) return at + " must be numbers";
        if (q.x < 0.0f) return at + ": radius must not be negative";
        // Two equal points would make a segment without direction, for which LatheCharts has no
        // true normal.
        if (i > 0 && q.x == p.profile[i - 1].x && q.y == p.profile[i - 1].y) return at + " repeats the point before it";
        anyRadius = anyRadius || q.x > 0.0f;
      }
      if (!anyRadius) return "profile needs a point with a radius above 0";
      return segmentsOk(3);
    }
    case ShapeKind::Prism: {
      const size_t n = p.profile.size();
      if (n < 3 || n > 256) return "profile must hold 3 to 256 corners";
      if (!Positive(p.size.z)) return "size[2] (the length) must be positive";
      float extent = 0.0f;
      for (size_t i = 0; i < n; ++i) {
        const Vector2 q = p.profile[i];
        const std::string at = "profile[" + std::to_string(i) + "]";
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) return at + " must be numbers";
        // The first corner is compared with the last, so an outline must not repeat its start to
        // close itself.
        if (q == p.profile[(i + n - 1) % n]) return at + " repeats the corner before it";
        extent = std::max({extent, std::fabs(q.x), std::fabs(q.y)});
      }
      // Straight through a corner, or edges crossing: no simple outline to cap.
      const double tiny = 1.0e-9 * static_cast<double>(extent) * static_cast<double>(extent);
      for (size_t i = 0; i < n; ++i) {
        if (std::fabs(Cross2(p.profile[(i + n - 1) % n], p.profile[i], p.profile[(i + 1) % n])) <= tiny) {
          return "profile[" + std::to_string(i) + "] lies on the line through its neighbours";
        }
      }
      // Segments meet when each one's ends lie on both sides of the other's line, or when an
      // end lies on the other segment itself.
      const auto within = [](Vector2 a, Vector2 b, Vector2 p) {
        return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
      };
      const auto crosses = [&](Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
        // The signs tell on which side of one line the other segment's ends lie. For (0, 0) to (2,
        // 2) against (0, 2) to (2, 0) they are 4, -4, -4 and 4: opposite in both pairs, so the
        // segments cross.
        const double d1 = Cross2(a, b, c), d2 = Cross2(a, b, d), d3 = Cross2(c, d, a), d4 = Cross2(c, d, b);
        if (((d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0)) && ((d3 > 0.0 && d4 < 0.0) || (d3 < 0.0 && d4 > 0.0))) return true;
        // A zero only says that the point is on the endless line, so it must also lie within the
        // segment's box to count as touching.
        return (d1 == 0.0 && within(a, b, c)) || (d2 == 0.0 && within(a, b, d)) || (d3 == 0.0 && within(c, d, a)) ||
               (d4 == 0.0 && within(c, d, b));
      };
      for (size_t i = 0; i < n; ++i) {
        // Starts two further on because neighbouring edges always share a corner and would count
        // as touching. Four corners leave the pairs (0, 2) and (1, 3).
        for (size_t j = i + 2; j < n; ++j) {
          if (i == 0 && j == n - 1) continue;  // neighbours through the closing corner
          if (crosses(p.profile[i], p.profile[(i + 1) % n], p.profile[j], p.profile[(j + 1) % n])) {
            return "profile edges " + std::to_string(i) + " and " + std::to_string(j) + " cross";
          }
        }
      }
      return {};
    }
    case ShapeKind::Tyre:
    case ShapeKind::Rim:
    case ShapeKind::Hub:
      if (!Positive(p.radius)) return "radius must be positive";
      if (!Positive(p.height)) return "height must be positive";
      if (p.kind == ShapeKind::Tyre && (!Positive(p.innerRadius) || p.innerRadius >= p.radius)) {
        return "innerRadius must be positive and below radius";
      }
      // Three spokes at least for a rim, while a hub may have no nuts at all.
      if (p.kind == ShapeKind::Rim && (p.spokes < 3 || p.spokes > 12)) return "spokes must be between 3 and 12";
      if (p.kind == ShapeKind::Hub && (p.spokes < 0 || p.spokes > 12)) return "spokes must be between 0 and 12";
      return segmentsOk(8);
    case ShapeKind::Compound:
      if (p.pieces.empty()) return "pieces must not be empty";
      for (size_t i = 0; i < p.pieces.size(); ++i) {
        // Checks nested compounds in the same way, and the prefixes add up to a path such as
        // "pieces[1]: pieces[0]: radius must be positive".
        const std::string e = Validate(p.pieces[i].shape);
        if (!e.empty()) return "pieces[" + std::to_string(i) + "]: " + e;
      }
      return {};
  }
  return "unknown shape";
}

// World length that one side of the UV square covers, from the ratio of surface area to UV area. A
// surface of 4 with a UV area of 0.25 gives sqrt(16) = 4. For meshes from Finish this comes out
// close to the packing side.
float MeshBuilder::UvSquareWorldSize(const Mesh& mesh) {
  const auto& v = mesh.Vertices();
  const auto& uv = mesh.Uv();
  const auto& t = mesh.Triangles();
  // A mesh without UVs, or with a count that does not match, has no such size and gives 0; so does
  // one whose UV triangles have no area.
  if (uv.size() != v.size()) return 0.0f;
  double world = 0.0, tex = 0.0;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    // Both sums hold twice the areas, and the factor cancels in the ratio. The absolute value
    // below makes mirrored UV triangles count as well.
    world += Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).Magnitude();
    const Vector2 a = uv[t[i + 1]] - uv[t[i]], b = uv[t[i + 2]] - uv[t[i]];
    tex += std::fabs(a.x * b.y - a.y * b.x);
  }
  return tex > 0.0 ? static_cast<float>(std::sqrt(world / tex)) : 0.0f;
}

std::optional<ShapeKind> ShapeKindFromName(std::string_view name) {
  // Names are compared through ShapeKindName, so the spelling lives in one place. A new kind has
  // to be added to this list as well as to that switch, or its name will not be found.
  static constexpr ShapeKind kinds[] = {ShapeKind::Box, ShapeKind::RoundedBox, ShapeKind::Cylinder, ShapeKind::Wheel,
                                        ShapeKind::Plane, ShapeKind::Tube, ShapeKind::Panel, ShapeKind::Wedge,
                                        ShapeKind::Sphere, ShapeKind::Lathe, ShapeKind::Prism, ShapeKind::Compound,
                                        ShapeKind::Tyre, ShapeKind::Rim, ShapeKind::Hub};
  for (const ShapeKind k : kinds) {
    if (name == ShapeKindName(k)) return k;
  }
  return std::nullopt;
}

// Returns string literals, which stay valid for the whole run. The same words serve as mesh names
// and as the input ShapeKindFromName accepts, so changing one also changes what can be looked up.
const char* ShapeKindName(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::Box: return "box";
    case ShapeKind::RoundedBox: return "roundedBox";
    case ShapeKind::Cylinder: return "cylinder";
    case ShapeKind::Wheel: return "wheel";
    case ShapeKind::Plane: return "plane";
    case ShapeKind::Tube: return "tube";
    case ShapeKind::Panel: return "panel";
    case ShapeKind::Wedge: return "wedge";
    case ShapeKind::Sphere: return "sphere";
    case ShapeKind::Lathe: return "lathe";
    case ShapeKind::Prism: return "prism";
    case ShapeKind::Compound: return "compound";
    case ShapeKind::Tyre: return "tyre";
    case ShapeKind::Rim: return "rim";
    case ShapeKind::Hub: return "hub";
  }
  return "unknown";
}

}  // namespace jw
