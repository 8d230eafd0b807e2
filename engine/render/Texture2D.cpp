/*
 * Stores pixels as either 8-bit or float colours and tracks which region has changed. Pixel writes
 * grow the pending rectangle; Apply merges it into uploaded and raises the version, and
 * TakeDirtyRect hands uploaded over and empties it. A write is therefore not reported by
 * TakeDirtyRect until Apply has run. The ConvertToRGBA8 functions turn float colours into bytes,
 * for SetPixels as well as for callers that want a region in their own buffer.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jw {

namespace {

// Relaxed ordering is enough because the ids only need to be distinct; no other data is published
// through the counter.
uint64_t NextTextureId() {
  static std::atomic<uint64_t> counter{1};
  return counter.fetch_add(1, std::memory_order_relaxed);
}

int Wrap(int i, int n, TextureWrapMode mode) {
  if (mode == TextureWrapMode::Clamp) return i < 0 ? 0 : (i >= n ? n - 1 : i);
  // The remainder keeps the sign of i, so negatives need the shift below: with n = 8, i = -1
  // leaves -1 and becomes 7.
  const int r = i % n;
  return r < 0 ? r + n : r;
}

}  // namespace

// Sizes below 1 are raised to 1, so there is at least one pixel to clamp or wrap to. The whole
// texture starts out pending.
Texture2D::Texture2D(int w, int h, Color fill, TextureFormat fmt)
    : id(NextTextureId()), width(std::max(1, w)), height(std::max(1, h)), format(fmt), pending{0, 0, width, height} {
  if (format == TextureFormat::RGBA8) {
    pixels32.assign(PixelCount(), Color32::From(fill));
  } else {
    pixels.assign(PixelCount(), fill);
  }
}

// A copy gets its own id and starts with everything pending; the source's uploaded rectangle and
// version are not carried over.
Texture2D::Texture2D(const Texture2D& other)
    : id(NextTextureId()),
      name(other.name),
      width(other.width),
      height(other.height),
      wrapMode(other.wrapMode),
      filterMode(other.filterMode),
      format(other.format),
      pixels(other.pixels),
      pixels32(other.pixels32),
      pending{0, 0, other.width, other.height} {}

Color Texture2D::GetPixel(int x, int y) const {
  x = Wrap(x, width, wrapMode);
  y = Wrap(y, height, wrapMode);
  const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width);
  return format == TextureFormat::RGBA8 ? pixels32[i].ToColor() : pixels[i];
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  // Texel centres lie at half positions, hence the shift: with width 4, u = 0.375 gives fx = 1,
  // exactly texel 1 with no blending.
  const float fx = u * static_cast<float>(width) - 0.5f;
  const float fy = v * static_cast<float>(height) - 0.5f;
  // Floor rather than a plain cast keeps the weight in range left of the first centre: fx = -0.25
  // gives texel -1 and weight 0.75, and GetPixel then wraps or clamps the -1.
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
  // Writes outside the texture are ignored, unlike reads, which follow the wrap mode.
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width);
  if (format == TextureFormat::RGBA8) {
    pixels32[i] = Color32::From(c);
  } else {
    pixels[i] = c;
  }
  // Inline growth of the pending rectangle: this runs once per painted pixel.
  if (pending.IsEmpty()) {
    pending = {x, y, 1, 1};
    return;
  }
  if (x < pending.x) {
    // The width must grow before x moves, since it uses the old x: a rectangle at x 5 of width 2
    // meeting x = 3 becomes x 3, width 4, still ending at 7.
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

std::vector<Color> Texture2D::GetPixels() const {
  if (format == TextureFormat::RGBAFloat) return pixels;
  std::vector<Color> out(pixels32.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = pixels32[i].ToColor();
  return out;
}

bool Texture2D::SetPixels(std::span<const Color> source) {
  // A count mismatch leaves both the pixels and the dirty state untouched.
  if (source.size() != PixelCount()) return false;
  if (format == TextureFormat::RGBA8) {
    ConvertToRGBA8(source.data(), source.size(), reinterpret_cast<uint8_t*>(pixels32.data()));
  } else {
    std::copy(source.begin(), source.end(), pixels.begin());
  }
  MarkAllDirty();
  return true;
}

bool Texture2D::SetPixels32(std::span<const Color32> source) {
  if (source.size() != PixelCount()) return false;
  if (format == TextureFormat::RGBA8) {
    std::memcpy(static_cast<void*>(pixels32.data()), source.data(), source.size_bytes());
  } else {
    for (size_t i = 0; i < source.size(); ++i) pixels[i] = source[i].ToColor();
  }
  MarkAllDirty();
  return true;
}

void Texture2D::Fill(Color c) {
  if (format == TextureFormat::RGBA8) {
    std::fill(pixels32.begin(), pixels32.end(), Color32::From(c));
  } else {
    std::fill(pixels.begin(), pixels.end(), c);
  }
  MarkAllDirty();
}

std::shared_ptr<Texture2D> Texture2D::ConvertedTo(TextureFormat target) const {
  auto out = std::make_shared<Texture2D>(width, height, Color::Clear(), target);
  out->SetName(name);
  out->SetWrapMode(wrapMode);
  out->SetFilterMode(filterMode);
  // Passes the stored pixels to the matching setter, which converts them to the target format if
  // it differs.
  if (format == TextureFormat::RGBA8) {
    out->SetPixels32(pixels32);
  } else {
    out->SetPixels(pixels);
  }
  return out;
}

void Texture2D::MarkDirty(int x, int y, int w, int h) {
  // Clipping keeps pending inside the texture, so a reader can use the rectangle to index pixels
  // directly.
  const RectInt r = RectInt::Intersect({x, y, w, h}, {0, 0, width, height});
  pending = RectInt::Union(pending, r);
}

void Texture2D::Apply() {
  // A union, because an earlier Apply may have left a region that nobody has taken yet.
  uploaded = RectInt::Union(uploaded, pending);
  pending = {};
  ++version;
}

RectInt Texture2D::TakeDirtyRect() {
  // Pending changes are not included and stay behind for the next Apply.
  const RectInt r = uploaded;
  uploaded = {};
  return r;
}

void Texture2D::TakeAllChanges() {
  pending = {};
  uploaded = {};
}

void ConvertToRGBA8(const Color* source, size_t count, uint8_t* out) {
  // Reads the colours as one flat run of floats, so Color must stay four packed floats starting
  // with r. The caller provides 4 * count bytes at out.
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
    // The values are already within 0 to 255, so the two saturating packs only narrow them, and
    // their operand order keeps the pixels in sequence.
    const __m128i ab = _mm_packs_epi32(ia, ib);
    const __m128i cd = _mm_packs_epi32(ic, id);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * 4), _mm_packus_epi16(ab, cd));
  }
#endif
  // Finishes what the four-pixel rounds leave, such as the last 2 of 6 pixels, or does all the
  // work without SSE2.
  for (; i < count; ++i) {
    for (int ch = 0; ch < 4; ++ch) {
      const float v = in[i * 4 + static_cast<size_t>(ch)];
      out[i * 4 + static_cast<size_t>(ch)] = Color32::Channel(v);
    }
  }
}

RectInt ConvertToRGBA8(const Texture2D& texture, RectInt rect, uint8_t* out) {
  // Rows are packed to the clipped width, so callers must lay out the output by the returned
  // rectangle: x = -2 with width 6 on a wide texture yields x 0, width 4 and 16-byte rows.
  const RectInt r = RectInt::Intersect(rect, {0, 0, texture.Width(), texture.Height()});
  if (r.IsEmpty()) return r;
  const size_t rowBytes = static_cast<size_t>(r.width) * 4;
  if (texture.Format() == TextureFormat::RGBA8) {
    for (int y = 0; y < r.height; ++y) {
      std::memcpy(out + rowBytes * static_cast<size_t>(y), texture.Row32(r.y + y) + r.x, rowBytes);
    }
    return r;
  }
  for (int y = 0; y < r.height; ++y) {
    ConvertToRGBA8(texture.Row(r.y + y) + r.x, static_cast<size_t>(r.width), out + rowBytes * static_cast<size_t>(y));
  }
  return r;
}

}  // namespace jw
