// Which pixels of a texture a mesh's UV layout uses: each pixel whose centre lies inside a UV
// triangle gets that triangle's index, every other pixel -1. Pixel (x, y) is the texel a
// texture coordinate (u, v) lands on with x = trunc(u * width), y = trunc(v * height), so its
// centre is ((x + 0.5) / width, (y + 0.5) / height). Where charts overlap, the later triangle
// wins. Knows nothing of what the texture holds; callers decide what to do with the rest.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/Mesh.h"

namespace jw {

struct UvChartCoverage {
  // One entry per pixel, x + y * width: the covering triangle, or -1.
  static std::vector<int32_t> TriangleMap(const Mesh& mesh, int width, int height);

  // Grows a 0/1 pixel mask by `radius` pixels (a square neighbourhood), in place.
  static void Dilate(std::vector<uint8_t>& mask, int width, int height, int radius);

  // Barycentric weights of `p` in the triangle (a, b, c): p = w0 a + w1 b + w2 c. False for a
  // degenerate triangle.
  static bool Barycentric(Vector2 p, Vector2 a, Vector2 b, Vector2 c, float& w0, float& w1, float& w2);
};

}  // namespace jw
