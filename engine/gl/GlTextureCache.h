// GPU copies of the engine's CPU textures, keyed by Texture2D::Id(). A texture seen for the
// first time is sent whole; after that only the rectangle changed since the last upload
// (Texture2D::TakeDirtyRect) is sent with glTexSubImage2D: an RGBA8 texture straight from its
// rows, a float one converted to RGBA8 first; float data never goes to the driver. Copies of textures that no longer exist are freed by Collect().
// Main thread, with the GL context current.
#pragma once

#include "engine/gl/GlApi.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture2D.h"

namespace jw {

struct UploadStats {
  uint64_t uploads = 0;       // glTex(Sub)Image calls
  uint64_t bytes = 0;         // RGBA8 bytes sent
  double seconds = 0.0;       // conversion + upload call time
  void Reset() { *this = {}; }
};

class GlTextureCache {
 public:
  GlTextureCache() = default;
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  // The GL texture for `texture`, brought up to date with its latest Apply().
  GLuint Get(const std::shared_ptr<Texture2D>& texture);
  // Frees GL copies of textures that were destroyed.
  void Collect();
  void Clear();
  size_t Count() const { return entries.size(); }

  UploadStats& Stats() { return stats; }

 private:
  struct Entry {
    GLuint id = 0;
    std::weak_ptr<Texture2D> source;
    uint64_t version = 0;
    int width = 0;
    int height = 0;
  };
  void UploadRect(Entry& e, Texture2D& texture, RectInt rect, bool whole);

  std::unordered_map<uint64_t, Entry> entries;
  std::vector<uint8_t> scratch;
  UploadStats stats;
};

}  // namespace jw
