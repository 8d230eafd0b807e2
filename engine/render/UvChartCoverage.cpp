/*
 * Rasterises a mesh's UV triangles into a per-pixel index map, grows pixel masks and computes
 * barycentric weights. The three functions share no state and do not call one another. A caller
 * can combine them: the map names the triangle covering a pixel, and the weights place the pixel's
 * centre within it.
 */
#include "engine/render/UvChartCoverage.h"

#include <algorithm>
#include <cmath>

namespace jw {

// Solves p - a = s (b - a) + t (c - a) by Cramer's rule. There is no inside test: a point outside
// the triangle gets a negative weight. With a = (0, 0), b = (1, 0), c = (0, 1), p = (0.25, 0.5),
// the weights are 0.25, 0.25, 0.5. The outputs stay unwritten on false.
bool UvChartCoverage::Barycentric(Vector2 p, Vector2 a, Vector2 b, Vector2 c, float& w0, float& w1, float& w2) {
  const double e1x = b.x - a.x, e1y = b.y - a.y, e2x = c.x - a.x, e2y = c.y - a.y;
  const double det = e1x * e2y - e2x * e1y;
  if (std::fabs(det) < 1e-14) return false;
  const double px = p.x - a.x, py = p.y - a.y;
  const double s = (px * e2y - e2x * py) / det;
  const double t = (e1x * py - px * e1y) / det;
  w1 = static_cast<float>(s);
  w2 = static_cast<float>(t);
  w0 = static_cast<float>(1.0 - s - t);
  return true;
}

std::vector<int32_t> UvChartCoverage::TriangleMap(const Mesh& mesh, int width, int height) {
  std::vector<int32_t> map(static_cast<size_t>(std::max(0, width)) * static_cast<size_t>(std::max(0, height)), -1);
  const std::vector<Vector2>& uv = mesh.Uv();
  const std::vector<uint32_t>& idx = mesh.Triangles();
  if (width <= 0 || height <= 0 || uv.empty()) return map;
  const double w = width, h = height;
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    if (idx[t] >= uv.size() || idx[t + 1] >= uv.size() || idx[t + 2] >= uv.size()) continue;
    // In pixel units, where pixel centres sit at integer + 0.5.
    const double ax = uv[idx[t]].x * w, ay = uv[idx[t]].y * h;
    const double bx = uv[idx[t + 1]].x * w, by = uv[idx[t + 1]].y * h;
    const double cx = uv[idx[t + 2]].x * w, cy = uv[idx[t + 2]].y * h;
    const double area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
    if (std::fabs(area) < 1e-12) continue;
    // Multiplying by the sign makes the inner side non-negative for both windings, so mirrored
    // charts are covered too.
    const double sign = area > 0 ? 1.0 : -1.0;
    // Bounds are clipped to the texture, so UVs outside 0..1 are cut off, not wrapped.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({ax, bx, cx}))));
    const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({ax, bx, cx}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({ay, by, cy}))));
    const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({ay, by, cy}))));
    const auto edge = [sign](double px, double py, double qx, double qy, double x, double y) {
      return sign * ((qx - px) * (y - py) - (x - px) * (qy - py));
    };
    const int32_t tri = static_cast<int32_t>(t / 3);
    for (int y = y0; y <= y1; ++y) {
      const double sy = y + 0.5;
      for (int x = x0; x <= x1; ++x) {
        const double sx = x + 0.5;
        // Centres exactly on a shared edge belong to both triangles; either answer is fine.
        if (edge(ax, ay, bx, by, sx, sy) >= 0 && edge(bx, by, cx, cy, sx, sy) >= 0 && edge(cx, cy, ax, ay, sx, sy) >= 0) {
          map[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width)] = tri;
        }
      }
    }
  }
  return map;
}

void UvChartCoverage::Dilate(std::vector<uint8_t>& mask, int width, int height, int radius) {
  if (radius <= 0 || width <= 0 || height <= 0) return;
  const size_t w = static_cast<size_t>(width);
  // A separate buffer keeps freshly set pixels from being read as sources and spreading further
  // along the row.
  std::vector<uint8_t> rows(mask.size(), 0);
  // Separable: a square neighbourhood is a row pass then a column pass.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (mask[static_cast<size_t>(x) + static_cast<size_t>(y) * w] == 0) continue;
      const int a = std::max(0, x - radius), b = std::min(width - 1, x + radius);
      for (int i = a; i <= b; ++i) rows[static_cast<size_t>(i) + static_cast<size_t>(y) * w] = 1;
    }
  }
  // The column pass reads only rows, so mask can be rebuilt from zero. With radius 1, a lone pixel
  // (5, 5) becomes x 4..6 in rows, then the 3 x 3 block around it.
  std::fill(mask.begin(), mask.end(), 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (rows[static_cast<size_t>(x) + static_cast<size_t>(y) * w] == 0) continue;
      const int a = std::max(0, y - radius), b = std::min(height - 1, y + radius);
      for (int j = a; j <= b; ++j) mask[static_cast<size_t>(x) + static_cast<size_t>(j) * w] = 1;
    }
  }
}

}  // namespace jw
