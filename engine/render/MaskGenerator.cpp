#include "engine/render/MaskGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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
  tex->SetName("Mask_" + std::to_string(settings.seed));
  tex->SetWrapMode(TextureWrapMode::Clamp);
  Fill(*tex, settings);
  return tex;
}

std::vector<float> MaskGenerator::Noise(int w, int h, uint32_t seed, float scale, int octaves, float persistence) {
  const size_t n = static_cast<size_t>(std::max(0, w)) * static_cast<size_t>(std::max(0, h));
  if (n == 0) return {};
  // Round blobs whatever the aspect: one noise unit per (largest side / scale) pixels.
  const float unit = std::max(scale, 1.0e-3f) / static_cast<float>(std::max(w, h));
  std::vector<float> value(n, 0.0f);
  float amplitude = 1.0f, frequency = 1.0f, total = 0.0f;
  const int octaveCount = std::clamp(octaves, 1, 10);
  // Per octave, a column's cell, offset and fade are the same on every row, and a cell's
  // corner gradients the same for all its pixels: both are worked out once, so the inner loop
  // is only the blend, and all octaves of a row are added while the row is in cache. The
  // arithmetic per pixel is that of evaluating the noise pixel by pixel, octave by octave, in
  // the same order, so masks stay bit for bit what they were (MaskGeneratorTest compares).
  struct Octave {
    uint32_t seed;
    float f, amplitude;
    std::vector<int32_t> cellX;
    std::vector<float> offsetX, fadeX;
    std::vector<int> spanStart;  // first column of each run of one cell, then w
  };
  std::vector<Octave> levels(static_cast<size_t>(octaveCount));
  for (int o = 0; o < octaveCount; ++o) {
    Octave& oc = levels[static_cast<size_t>(o)];
    oc.seed = seed * 31u + static_cast<uint32_t>(o) * 0x632BE5ABu + 1u;
    oc.f = unit * frequency;
    oc.amplitude = amplitude;
    oc.cellX.resize(static_cast<size_t>(w));
    oc.offsetX.resize(static_cast<size_t>(w));
    oc.fadeX.resize(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
      const float px = (static_cast<float>(x) + 0.5f) * oc.f;
      const float fx = std::floor(px);
      oc.cellX[x] = static_cast<int32_t>(fx);
      oc.offsetX[x] = px - fx;
      oc.fadeX[x] = Fade(oc.offsetX[x]);
      if (x == 0 || oc.cellX[x] != oc.cellX[x - 1]) oc.spanStart.push_back(x);
    }
    oc.spanStart.push_back(w);
    total += amplitude;
    amplitude *= std::clamp(persistence, 0.01f, 1.0f);
    frequency *= 2.0f;
  }
  for (int y = 0; y < h; ++y) {
    float* row = value.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    for (const Octave& oc : levels) {
      const float py = (static_cast<float>(y) + 0.5f) * oc.f;
      const float fy = std::floor(py);
      const int32_t iy = static_cast<int32_t>(fy);
      const float dy = py - fy, dy1 = dy - 1.0f, v = Fade(dy), amp = oc.amplitude;
      const float* offsetX = oc.offsetX.data();
      const float* fadeX = oc.fadeX.data();
      for (size_t span = 0; span + 1 < oc.spanStart.size(); ++span) {
        const int x0 = oc.spanStart[span], x1 = oc.spanStart[span + 1];
        const int32_t ix = oc.cellX[x0];
        const float* g00 = kGrad[Hash(ix, iy, oc.seed) & 15u];
        const float* g10 = kGrad[Hash(ix + 1, iy, oc.seed) & 15u];
        const float* g01 = kGrad[Hash(ix, iy + 1, oc.seed) & 15u];
        const float* g11 = kGrad[Hash(ix + 1, iy + 1, oc.seed) & 15u];
        const float a0 = g00[0], a1y = g00[1] * dy, b0 = g10[0], b1y = g10[1] * dy;
        const float c0 = g01[0], c1y = g01[1] * dy1, d0 = g11[0], d1y = g11[1] * dy1;
        int x = x0;
#if defined(__GNUC__)
        // Four columns at a time; each lane does the scalar loop's operations in its order.
        using F4 = float __attribute__((vector_size(16)));
        const F4 one = {1.0f, 1.0f, 1.0f, 1.0f};
        for (; x + 4 <= x1; x += 4) {
          F4 dx, u, acc;
          std::memcpy(&dx, offsetX + x, sizeof dx);
          std::memcpy(&u, fadeX + x, sizeof u);
          std::memcpy(&acc, row + x, sizeof acc);
          const F4 dx1 = dx - one;
          const F4 n00 = a0 * dx + a1y;
          const F4 n10 = b0 * dx1 + b1y;
          const F4 n01 = c0 * dx + c1y;
          const F4 n11 = d0 * dx1 + d1y;
          const F4 lo = n00 + (n10 - n00) * u;
          const F4 hi = n01 + (n11 - n01) * u;
          acc += amp * ((lo + (hi - lo) * v) * 1.4142135f);
          std::memcpy(row + x, &acc, sizeof acc);
        }
#endif
        for (; x < x1; ++x) {
          const float dx = offsetX[x], dx1 = dx - 1.0f, u = fadeX[x];
          const float n00 = a0 * dx + a1y;
          const float n10 = b0 * dx1 + b1y;
          const float n01 = c0 * dx + c1y;
          const float n11 = d0 * dx1 + d1y;
          const float lo = n00 + (n10 - n00) * u;
          const float hi = n01 + (n11 - n01) * u;
          row[x] += amp * ((lo + (hi - lo) * v) * 1.4142135f);
        }
      }
    }
  }
  for (float& v : value) v /= total;
  return value;
}

void MaskGenerator::Fill(Texture2D& target, const MaskSettings& s) {
  const int w = target.Width(), h = target.Height();
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  const float strength = std::clamp(s.strength, 0.0f, 1.0f);
  const auto write = [&](const std::vector<float>& cover) {
    if (target.Format() == TextureFormat::RGBA8) {
      // Rounded as any float colour is (Color32::From), so this equals generating in float
      // and converting.
      auto px = target.Pixels32();
      for (size_t i = 0; i < n; ++i) {
        const uint8_t r = Color32::Channel(cover[i]);
        px[i] = Color32(r, s.alsoGreen ? r : 0, 0, 255);
      }
    } else {
      auto px = target.Pixels();
      for (size_t i = 0; i < n; ++i) {
        const float r = cover[i];
        px[i] = Color(r, s.alsoGreen ? r : 0.0f, 0.0f, 1.0f);
      }
    }
    target.MarkAllDirty();
  };
  if (s.coverage >= 1.0f || s.coverage <= 0.0f) {
    write(std::vector<float>(n, s.coverage >= 1.0f ? strength : 0.0f));
    return;
  }

  std::vector<float> value = Noise(w, h, s.seed, s.scale, s.octaves, s.persistence);

  // Threshold at the coverage quantile, so the covered share is what was asked for.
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
