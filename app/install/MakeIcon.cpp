// Draws the game's icon at build time: a water drop on a round blue badge with a light rim,
// written as a PNG with stb_image_write. No drawn assets to keep in the tree.
// Usage: jetwash_make_icon OUT.png [SIZE]
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Rgba {
  float r, g, b, a;
};

Rgba Over(Rgba top, Rgba under) {
  const float a = top.a + under.a * (1.0f - top.a);
  if (a <= 0.0f) return {0, 0, 0, 0};
  auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1.0f - top.a)) / a; };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

// Coverage of a signed distance (negative inside), one pixel of smoothing.
float Cover(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Signed distance to a drop: a circle at the bottom that narrows to a point at the top.
float DropDistance(float x, float y) {
  const float cx = 0.5f, cy = 0.58f, r = 0.2f;
  const float tipY = 0.2f;
  const float circle = std::hypot(x - cx, y - cy) - r;
  if (y >= cy) return circle;
  // Above the centre: between the two tangent lines from the tip to the circle.
  const float h = cy - tipY;
  const float half = std::atan(r / std::sqrt(h * h - r * r));
  const float dx = std::fabs(x - cx), dy = y - tipY;
  const float cone = dx * std::cos(half) - dy * std::sin(half);
  return std::max(std::min(circle, cone), tipY - y);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT.png [SIZE]\n", argv[0]);
    return 2;
  }
  const int size = argc > 2 ? std::atoi(argv[2]) : 256;
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "%s: size must be 16 to 1024\n", argv[0]);
    return 2;
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
  const float px = 1.0f / static_cast<float>(size);
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) {
      const float x = (static_cast<float>(i) + 0.5f) * px, y = (static_cast<float>(j) + 0.5f) * px;
      const float badge = std::hypot(x - 0.5f, y - 0.5f) - 0.47f;
      Rgba c{0, 0, 0, 0};
      c = Over({0.93f, 0.97f, 1.0f, Cover(badge / px)}, c);  // rim
      const float shade = 0.55f + 0.45f * (1.0f - y);
      c = Over({0.07f * shade, 0.36f * shade, 0.78f * shade, Cover((badge + 0.03f) / px)}, c);
      c = Over({0.78f, 0.93f, 1.0f, Cover(DropDistance(x, y) / px)}, c);
      // A highlight on the drop.
      c = Over({1.0f, 1.0f, 1.0f, 0.8f * Cover((std::hypot(x - 0.43f, y - 0.6f) - 0.05f) / px)}, c);
      uint8_t* out = &pixels[(static_cast<size_t>(j) * size + i) * 4];
      out[0] = static_cast<uint8_t>(std::lround(c.r * 255.0f));
      out[1] = static_cast<uint8_t>(std::lround(c.g * 255.0f));
      out[2] = static_cast<uint8_t>(std::lround(c.b * 255.0f));
      out[3] = static_cast<uint8_t>(std::lround(c.a * 255.0f));
    }
  }
  if (stbi_write_png(argv[1], size, size, 4, pixels.data(), size * 4) == 0) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
