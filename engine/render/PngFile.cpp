/*
 * Converts between RGBA8 textures and PNG bytes in memory, with no file access. Textures keep
 * their bottom row first and PNG its top row first, so both directions copy row by row in reverse
 * order. Encoding reports failure as an empty string, decoding as a null pointer.
 */
#include "engine/render/PngFile.h"

#include <cstring>
#include <vector>

// Private copies of the coders: the desktop's libstb is not on every platform we build for.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace jw {

std::string EncodePng(const Texture2D& texture) {
  if (texture.Format() != TextureFormat::RGBA8 || texture.Width() < 1 || texture.Height() < 1) return {};
  const int w = texture.Width(), h = texture.Height();
  const size_t row = static_cast<size_t>(w) * 4;
  std::vector<unsigned char> topFirst(row * static_cast<size_t>(h));
  const auto pixels = texture.Pixels32();
  for (int y = 0; y < h; ++y) {
    // With h = 3, texture row 0 lands in image row 2 and row 2 in image row 0.
    std::memcpy(&topFirst[static_cast<size_t>(h - 1 - y) * row], &pixels[static_cast<size_t>(y) * static_cast<size_t>(w)], row);
  }
  std::string out;
  // The coder hands its output to the callback, which appends it to the string passed as context.
  stbi_write_png_to_func(
      [](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size)); },
      &out, w, h, 4, topFirst.data(), static_cast<int>(row));
  return out;
}

std::shared_ptr<Texture2D> DecodePng(std::string_view bytes) {
  int w = 0, h = 0, channels = 0;
  // Asking for 4 channels makes stb expand grey or RGB images to RGBA, so a row is w * 4 bytes
  // whatever the file holds; the file's own count in channels goes unused.
  unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h,
                                              &channels, 4);
  if (data == nullptr) return nullptr;
  auto texture = Texture2D::Create(w, h, Color::Clear(), TextureFormat::RGBA8);
  const size_t row = static_cast<size_t>(w) * 4;
  auto pixels = texture->Pixels32();
  for (int y = 0; y < h; ++y) std::memcpy(&pixels[static_cast<size_t>(y) * static_cast<size_t>(w)], data + static_cast<size_t>(h - 1 - y) * row, row);
  // The buffer belongs to stb and is released only after the last row is copied.
  stbi_image_free(data);
  texture->MarkAllDirty();
  return texture;
}

}  // namespace jw
