#include "engine/render/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jw {

namespace {

uint64_t NextTextureId() {
  static std::atomic<uint64_t> counter{1};
  return counter.fetch_add(1, std::memory_order_relaxed);
}

int Wrap(int i, int n, TextureWrapMode mode) {
  if (mode == TextureWrapMode::Clamp) return i < 0 ? 0 : (i >= n ? n - 1 : i);
  const int r = i % n;
  return r < 0 ? r + n : r;
}

}  // namespace

Texture2D::Texture2D(int w, int h, Color fill)
    : id(NextTextureId()),
      width(std::max(1, w)),
      height(std::max(1, h)),
      pixels(static_cast<size_t>(width) * static_cast<size_t>(height), fill),
      pending{0, 0, width, height} {}

Texture2D::Texture2D(const Texture2D& other)
    : id(NextTextureId()),
      name(other.name),
      width(other.width),
      height(other.height),
      wrapMode(other.wrapMode),
      filterMode(other.filterMode),
      pixels(other.pixels),
      pending{0, 0, other.width, other.height} {}

Color Texture2D::GetPixel(int x, int y) const {
  x = Wrap(x, width, wrapMode);
  y = Wrap(y, height, wrapMode);
  return pixels[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width)];
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  const float fx = u * static_cast<float>(width) - 0.5f;
  const float fy = v * static_cast<float>(height) - 0.5f;
  const float x0f = std::floor(fx);
  const float y0f = std::floor(fy);
  const float tx = fx - x0f;
  const float ty = fy - y0f;
  const int x0 = static_cast<int>(x0f);
  const int y0 = static_cast<int>(y0f);
  const Color a = Color::LerpUnclamped(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
  const Color b = Color::LerpUnclamped(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
  return Color::LerpUnclamped(a, b, ty);
}

void Texture2D::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  pixels[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width)] = c;
  // Inline growth of the pending rectangle: this runs once per painted pixel.
  if (pending.IsEmpty()) {
    pending = {x, y, 1, 1};
    return;
  }
  if (x < pending.x) {
    pending.width += pending.x - x;
    pending.x = x;
  } else if (x >= pending.XMax()) {
    pending.width = x - pending.x + 1;
  }
  if (y < pending.y) {
    pending.height += pending.y - y;
    pending.y = y;
  } else if (y >= pending.YMax()) {
    pending.height = y - pending.y + 1;
  }
}

bool Texture2D::SetPixels(std::span<const Color> source) {
  if (source.size() != pixels.size()) return false;
  std::copy(source.begin(), source.end(), pixels.begin());
  MarkAllDirty();
  return true;
}

void Texture2D::Fill(Color c) {
  std::fill(pixels.begin(), pixels.end(), c);
  MarkAllDirty();
}

void Texture2D::MarkDirty(int x, int y, int w, int h) {
  const RectInt r = RectInt::Intersect({x, y, w, h}, {0, 0, width, height});
  pending = RectInt::Union(pending, r);
}

void Texture2D::Apply() {
  uploaded = RectInt::Union(uploaded, pending);
  pending = {};
  ++version;
}

RectInt Texture2D::TakeDirtyRect() {
  const RectInt r = uploaded;
  uploaded = {};
  return r;
}

void ConvertToRGBA8(const Color* source, size_t count, uint8_t* out) {
  const float* in = &source[0].r;
  size_t i = 0;
#if defined(__SSE2__)
  const __m128 zero = _mm_setzero_ps();
  const __m128 one = _mm_set1_ps(1.0f);
  const __m128 scale = _mm_set1_ps(255.0f);
  // Four pixels per round: 16 floats in, 16 bytes out.
  for (; i + 4 <= count; i += 4) {
    const float* p = in + i * 4;
    __m128 a = _mm_loadu_ps(p);
    __m128 b = _mm_loadu_ps(p + 4);
    __m128 c = _mm_loadu_ps(p + 8);
    __m128 d = _mm_loadu_ps(p + 12);
    // max/min also turn NaN into 0 (max(NaN, 0) returns the second operand).
    a = _mm_mul_ps(_mm_min_ps(_mm_max_ps(a, zero), one), scale);
    b = _mm_mul_ps(_mm_min_ps(_mm_max_ps(b, zero), one), scale);
    c = _mm_mul_ps(_mm_min_ps(_mm_max_ps(c, zero), one), scale);
    d = _mm_mul_ps(_mm_min_ps(_mm_max_ps(d, zero), one), scale);
    const __m128i ia = _mm_cvtps_epi32(a);  // round to nearest even
    const __m128i ib = _mm_cvtps_epi32(b);
    const __m128i ic = _mm_cvtps_epi32(c);
    const __m128i id = _mm_cvtps_epi32(d);
    const __m128i ab = _mm_packs_epi32(ia, ib);
    const __m128i cd = _mm_packs_epi32(ic, id);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * 4), _mm_packus_epi16(ab, cd));
  }
#endif
  for (; i < count; ++i) {
    for (int ch = 0; ch < 4; ++ch) {
      float v = in[i * 4 + static_cast<size_t>(ch)];
      v = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;  // NaN goes to 0
      out[i * 4 + static_cast<size_t>(ch)] = static_cast<uint8_t>(std::nearbyint(v * 255.0f));
    }
  }
}

RectInt ConvertToRGBA8(const Texture2D& texture, RectInt rect, uint8_t* out) {
  const RectInt r = RectInt::Intersect(rect, {0, 0, texture.Width(), texture.Height()});
  if (r.IsEmpty()) return r;
  const size_t rowBytes = static_cast<size_t>(r.width) * 4;
  for (int y = 0; y < r.height; ++y) {
    ConvertToRGBA8(texture.Row(r.y + y) + r.x, static_cast<size_t>(r.width), out + rowBytes * static_cast<size_t>(y));
  }
  return r;
}

}  // namespace jw
