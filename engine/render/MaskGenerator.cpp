#include "engine/render/MaskGenerator.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace jw {

namespace {

// 16 unit gradients as constants, so no trigonometry differs between machines.
constexpr float kGrad[16][2] = {
    {1.0f, 0.0f},           {0.9238795f, 0.3826834f},  {0.7071068f, 0.7071068f},  {0.3826834f, 0.9238795f},
    {0.0f, 1.0f},           {-0.3826834f, 0.9238795f}, {-0.7071068f, 0.7071068f}, {-0.9238795f, 0.3826834f},
    {-1.0f, 0.0f},          {-0.9238795f, -0.3826834f}, {-0.7071068f, -0.7071068f}, {-0.3826834f, -0.9238795f},
    {0.0f, -1.0f},          {0.3826834f, -0.9238795f}, {0.7071068f, -0.7071068f}, {0.9238795f, -0.3826834f},
};

inline uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B1u;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA77u;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

inline float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

inline float Corner(int32_t ix, int32_t iy, float dx, float dy, uint32_t seed) {
  const float* g = kGrad[Hash(ix, iy, seed) & 15u];
  return g[0] * dx + g[1] * dy;
}

// Gradient noise, roughly in -1..1.
float Noise(float x, float y, uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
  const float dx = x - fx, dy = y - fy;
  const float n00 = Corner(ix, iy, dx, dy, seed);
  const float n10 = Corner(ix + 1, iy, dx - 1.0f, dy, seed);
  const float n01 = Corner(ix, iy + 1, dx, dy - 1.0f, seed);
  const float n11 = Corner(ix + 1, iy + 1, dx - 1.0f, dy - 1.0f, seed);
  const float u = Fade(dx), v = Fade(dy);
  const float a = n00 + (n10 - n00) * u;
  const float b = n01 + (n11 - n01) * u;
  return (a + (b - a) * v) * 1.4142135f;
}

inline float SmoothStep(float e0, float e1, float x) {
  if (e1 <= e0) return x >= e0 ? 1.0f : 0.0f;
  float t = (x - e0) / (e1 - e0);
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

std::string MaskGenerator::Validate(const MaskSettings& s) {
  if (s.width <= 0) return "width must be positive";
  if (s.height <= 0) return "height must be positive";
  if (s.width > 4096 || s.height > 4096) return "width and height must be at most 4096";
  if (!(s.coverage >= 0.0f && s.coverage <= 1.0f)) return "coverage must be between 0 and 1";
  if (!(s.softness >= 0.0f && s.softness <= 1.0f)) return "softness must be between 0 and 1";
  if (!(s.scale > 0.0f && s.scale <= 1024.0f)) return "scale must be positive (at most 1024)";
  if (s.octaves < 1 || s.octaves > 10) return "octaves must be between 1 and 10";
  if (!(s.persistence > 0.0f && s.persistence <= 1.0f)) return "persistence must be above 0 and at most 1";
  if (!(s.strength >= 0.0f && s.strength <= 1.0f)) return "strength must be between 0 and 1";
  return {};
}

std::shared_ptr<Texture2D> MaskGenerator::Generate(const MaskSettings& settings, TextureFormat format) {
  auto tex = Texture2D::Create(std::max(1, settings.width), std::max(1, settings.height), Color::Clear(), format);
  tex->SetName("DirtMask_" + std::to_string(settings.seed));
  tex->SetWrapMode(TextureWrapMode::Clamp);
  Fill(*tex, settings);
  return tex;
}

void MaskGenerator::Fill(Texture2D& target, const MaskSettings& s) {
  const int w = target.Width(), h = target.Height();
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  const float strength = std::clamp(s.strength, 0.0f, 1.0f);
  const auto write = [&](const std::vector<float>& dirt) {
    if (target.Format() == TextureFormat::RGBA8) {
      // Rounded as any float colour is (Color32::From), so this equals generating in float
      // and converting.
      auto px = target.Pixels32();
      for (size_t i = 0; i < n; ++i) {
        const uint8_t r = Color32::Channel(dirt[i]);
        px[i] = Color32(r, s.alsoGreen ? r : 0, 0, 255);
      }
    } else {
      auto px = target.Pixels();
      for (size_t i = 0; i < n; ++i) {
        const float r = dirt[i];
        px[i] = Color(r, s.alsoGreen ? r : 0.0f, 0.0f, 1.0f);
      }
    }
    target.MarkAllDirty();
  };
  if (s.coverage >= 1.0f || s.coverage <= 0.0f) {
    write(std::vector<float>(n, s.coverage >= 1.0f ? strength : 0.0f));
    return;
  }

  // Round blobs whatever the aspect: one noise unit per (largest side / scale) pixels.
  const float unit = std::max(s.scale, 1.0e-3f) / static_cast<float>(std::max(w, h));
  std::vector<float> value(n, 0.0f);
  float amplitude = 1.0f, frequency = 1.0f, total = 0.0f;
  const int octaves = std::clamp(s.octaves, 1, 10);
  for (int o = 0; o < octaves; ++o) {
    const uint32_t seed = s.seed * 31u + static_cast<uint32_t>(o) * 0x632BE5ABu + 1u;
    const float f = unit * frequency;
    for (int y = 0; y < h; ++y) {
      const float fy = (static_cast<float>(y) + 0.5f) * f;
      float* row = value.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
      for (int x = 0; x < w; ++x) row[x] += amplitude * Noise((static_cast<float>(x) + 0.5f) * f, fy, seed);
    }
    total += amplitude;
    amplitude *= std::clamp(s.persistence, 0.01f, 1.0f);
    frequency *= 2.0f;
  }
  for (float& v : value) v /= total;

  // Threshold at the coverage quantile, so the dirty share is what was asked for.
  std::vector<float> sorted = value;
  const size_t k = std::min(n - 1, static_cast<size_t>(static_cast<double>(n) * (1.0 - s.coverage)));
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(k), sorted.end());
  const float threshold = sorted[k];
  const auto [lo, hi] = std::minmax_element(value.begin(), value.end());
  const float edge = std::clamp(s.softness, 0.0f, 1.0f) * (*hi - *lo) * 0.5f;
  for (float& v : value) v = strength * SmoothStep(threshold - edge * 0.5f, threshold + edge * 0.5f, v);
  write(value);
}

}  // namespace jw
