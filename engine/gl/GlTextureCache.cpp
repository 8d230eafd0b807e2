/*
 * Keeps one GL texture per Texture2D id and brings it up to date when asked for it. Get uploads
 * the whole image the first time and afterwards only the changed rectangle when the version has
 * moved; UploadRect does both, converting to RGBA8 where needed and adding to the upload
 * statistics. Entries of dead textures stay until Collect or Clear deletes them.
 */
#include "engine/gl/GlTextureCache.h"

#include <chrono>

namespace jw {

GlTextureCache::~GlTextureCache() { Clear(); }

void GlTextureCache::Clear() {
  for (auto& [key, e] : entries) glDeleteTextures(1, &e.id);
  entries.clear();
}

void GlTextureCache::Collect() {
  for (auto it = entries.begin(); it != entries.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

void GlTextureCache::UploadRect(Entry& e, Texture2D& texture, RectInt rect, bool whole) {
  const auto start = std::chrono::steady_clock::now();
  const RectInt done = RectInt::Intersect(rect, {0, 0, texture.Width(), texture.Height()});
  const void* data = nullptr;
  // A row length of the full width lets GL step through a sub-rectangle in place: for a 16 x 8
  // change at (100, 50) in a 1024-wide texture, reading starts at pixel 100 of row 50 and advances
  // 1024 pixels per row.
  if (texture.Format() == TextureFormat::RGBA8) {
    // Already what the GPU samples: the rectangle goes straight from the texture's own rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, texture.Width());
    if (!done.IsEmpty()) data = texture.Row32(done.y) + done.x;
  } else {
    const size_t bytes = static_cast<size_t>(done.Area()) * 4;
    // The buffer grows but never shrinks, so later conversions of that size or less need no
    // allocation.
    if (scratch.size() < bytes) scratch.resize(bytes);
    ConvertToRGBA8(texture, done, scratch.data());
    data = scratch.data();
  }
  glBindTexture(GL_TEXTURE_2D, e.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (whole) {
    // This allocates the storage that later partial uploads write into.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
  } else if (!done.IsEmpty()) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, done.x, done.y, done.width, done.height, GL_RGBA, GL_UNSIGNED_BYTE, data);
  }
  // Converted data is tightly packed, so a leftover row length would make the next such upload
  // read the wrong rows.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  stats.uploads++;
  stats.bytes += static_cast<uint64_t>(done.Area()) * 4;
  stats.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

GLuint GlTextureCache::Get(const std::shared_ptr<Texture2D>& texture) {
  if (!texture) return 0;
  auto it = entries.find(texture->Id());
  if (it == entries.end()) {
    Entry e;
    glGenTextures(1, &e.id);
    e.source = texture;
    e.width = texture->Width();
    e.height = texture->Height();
    e.version = texture->Version();
    glBindTexture(GL_TEXTURE_2D, e.id);
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps; without this
    // setting the texture would be incomplete.
    const GLint filter = texture->GetFilterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture->WrapMode() == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    texture->TakeAllChanges();  // the whole upload below covers them
    UploadRect(e, *texture, {0, 0, e.width, e.height}, true);
    it = entries.emplace(texture->Id(), e).first;
    return it->second.id;
  }
  Entry& e = it->second;
  if (e.version != texture->Version()) {
    e.version = texture->Version();
    const RectInt rect = texture->TakeDirtyRect();
    // A new version with an empty rectangle is recorded without an upload.
    if (!rect.IsEmpty()) UploadRect(e, *texture, rect, false);
  }
  // The texture may not be bound at this point, since an unchanged one skips every GL call;
  // callers bind the name themselves.
  return e.id;
}

}  // namespace jw
