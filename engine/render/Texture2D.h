// A texture whose pixels live on the CPU, row by row, row 0 at v = 0, so pixel (x, y) is
// element x + y * Width(). Two formats:
//   - RGBAFloat: jw::Color per pixel, reached through Pixels() / Row() (interface art, pictures);
//   - RGBA8: jw::Color32 per pixel, the format the GPU samples, reached through Pixels32() /
//     Row32(); a quarter of the memory and uploaded as it stands (masks painted as they are shown).
// GetPixel / SetPixel / GetPixels / SetPixels speak jw::Color for both, converting to and from
// 8 bits (Color32) at the boundary. Pixels() is empty on an RGBA8 texture, Pixels32() on a
// float one.
//
// Change tracking, the contract with the renderer:
//   - SetPixel / SetPixels mark what they touch; code writing through Pixels() or Row() calls
//     MarkDirty(x, y, w, h) itself (one call per written rectangle keeps it cheap).
//   - Apply() is "upload": it bumps Version() and moves the pending rectangle into the
//     uploaded-not-yet-taken rectangle.
//   - The renderer, seeing a Version() it has not drawn, calls TakeDirtyRect() and sends only
//     that rectangle (float converted with ConvertToRGBA8, RGBA8 as it stands). Rectangles accumulate as a union until
//     taken. A texture the renderer has never seen (new Id()) is sent whole.
// A copy has its own Id(), the same pixels and settings, version 0 and everything pending.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/LargePageAllocator.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/RectInt.h"

namespace jw {

enum class TextureWrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear };
enum class TextureFormat { RGBAFloat, RGBA8 };

class Texture2D {
 public:
  // Sizes below 1 become 1.
  Texture2D(int width, int height, Color fill = Color::Clear(), TextureFormat format = TextureFormat::RGBAFloat);
  Texture2D(const Texture2D& other);
  Texture2D& operator=(const Texture2D&) = delete;

  static std::shared_ptr<Texture2D> Create(int width, int height, Color fill = Color::Clear(),
                                           TextureFormat format = TextureFormat::RGBAFloat) {
    return std::make_shared<Texture2D>(width, height, fill, format);
  }
  // A new texture holding a copy of this one's pixels (the source stays untouched).
  std::shared_ptr<Texture2D> Copy() const { return std::make_shared<Texture2D>(*this); }

  uint64_t Id() const { return id; }
  const std::string& Name() const { return name; }
  void SetName(std::string n) { name = std::move(n); }
  int Width() const { return width; }
  int Height() const { return height; }
  TextureFormat Format() const { return format; }
  size_t BytesPerPixel() const { return format == TextureFormat::RGBA8 ? sizeof(Color32) : sizeof(Color); }
  size_t PixelBytes() const { return PixelCount() * BytesPerPixel(); }
  size_t PixelCount() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
  TextureWrapMode WrapMode() const { return wrapMode; }
  void SetWrapMode(TextureWrapMode mode) { wrapMode = mode; }
  FilterMode GetFilterMode() const { return filterMode; }
  void SetFilterMode(FilterMode mode) { filterMode = mode; }

  // Out-of-range coordinates follow the wrap mode (repeat or clamp to the edge).
  Color GetPixel(int x, int y) const;
  // u, v in texture space (0..1 covers the texture once), filtered bilinearly.
  Color GetPixelBilinear(float u, float v) const;
  // Out-of-range coordinates are ignored.
  void SetPixel(int x, int y, Color c);

  // All pixels, row by row (a copy).
  std::vector<Color> GetPixels() const;
  // Replaces all pixels; false (nothing changed) when the count is not Width() x Height().
  bool SetPixels(std::span<const Color> source);
  bool SetPixels32(std::span<const Color32> source);
  void Fill(Color c);

  // Direct access for hot loops; mark what you write with MarkDirty. Float textures only.
  std::span<Color> Pixels() { return pixels; }
  std::span<const Color> Pixels() const { return pixels; }
  Color* Row(int y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
  const Color* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
  // The same for RGBA8 textures.
  std::span<Color32> Pixels32() { return pixels32; }
  std::span<const Color32> Pixels32() const { return pixels32; }
  Color32* Row32(int y) { return pixels32.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
  const Color32* Row32(int y) const { return pixels32.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }

  // A texture of `format` with these pixels (converted), name and settings.
  std::shared_ptr<Texture2D> ConvertedTo(TextureFormat format) const;

  // Clipped to the texture; empty rectangles are ignored.
  void MarkDirty(int x, int y, int w, int h);
  void MarkAllDirty() { MarkDirty(0, 0, width, height); }
  // Changed since the last Apply().
  RectInt PendingRect() const { return pending; }

  // Upload: Version() + 1; the pending rectangle joins the one the renderer takes next.
  void Apply();
  uint64_t Version() const { return version; }
  // Renderer side: the union of rectangles applied since the last take, then none (empty).
  RectInt TakeDirtyRect();
  // Renderer side, when it sends the texture whole: nothing changed so far is left to send,
  // pending or applied (a new copy is all pending, and would go whole a second time).
  void TakeAllChanges();
  RectInt UploadedRect() const { return uploaded; }

 private:
  uint64_t id;
  std::string name;
  int width;
  int height;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;
  FilterMode filterMode = FilterMode::Bilinear;
  TextureFormat format = TextureFormat::RGBAFloat;
  std::vector<Color> pixels;      // RGBAFloat
  std::vector<Color32, LargePageAllocator<Color32>> pixels32;  // RGBA8
  RectInt pending{};
  RectInt uploaded{};
  uint64_t version = 0;
};

// Float RGBA to 8-bit RGBA (clamped to 0..1, rounded to nearest): `count` pixels to 4 x
// `count` bytes. SIMD where the CPU has it.
void ConvertToRGBA8(const Color* source, size_t count, uint8_t* out);
// A rectangle of the texture (clipped to it) to tightly packed RGBA8 rows, the rectangle's
// first row first; `out` must hold rect.width x rect.height x 4 bytes. Returns the clipped rect.
// An RGBA8 texture's rows are copied as they stand.
RectInt ConvertToRGBA8(const Texture2D& texture, RectInt rect, uint8_t* out);

}  // namespace jw
