// The records' object pictures (RecipeThumbnail) kept between runs: drawing them is most of a
// returning player's content load on one core, and a picture only changes with the recipe's
// geometry, poses and colours. One file per picture in the cache folder, named by a key that
// hashes all of those, the size and kVersion (bumped whenever RecipeThumbnail draws
// differently); it holds the picture's float pixels as drawn, so a read gives the very texture
// a drawing gives. A missing, damaged or mismatching file is a miss: the picture is drawn and
// the file written again (whole, to a temporary name, then renamed).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/render/Texture2D.h"

struct ObjectRecipe;

class ThumbnailCache {
 public:
  static constexpr uint32_t kVersion = 1;

  // An empty folder: no cache (every read misses, writes do nothing).
  explicit ThumbnailCache(std::filesystem::path folder) : folder(std::move(folder)) {}

  static uint64_t Key(const ObjectRecipe& recipe, int size);

  // RecipeThumbnail::Render's picture of `recipe`: from the file when it answers, else drawn
  // (and kept for the next run).
  std::shared_ptr<jw::Texture2D> Picture(const ObjectRecipe& recipe, int size = 128) const;

  // None on a miss.
  std::shared_ptr<jw::Texture2D> Read(uint64_t key, int size) const;
  // Best effort: a folder that cannot be written is no error, only a slower next start.
  void Write(uint64_t key, const jw::Texture2D& picture) const;

  std::filesystem::path FileFor(uint64_t key) const;

 private:
  std::filesystem::path folder;
};
