// Which mask pixels a spray can reach, per cleanable part of a recipe, kept between runs: the
// content loader's visibility rays cost most of a start, and their answer only changes with
// the geometry. One file per recipe in the cache folder, named by a key that hashes
// everything the answer depends on (the built meshes, poses, mask sizes, the player's reach and
// eye heights, and kVersion, bumped whenever the reach rules change). A missing, damaged or
// mismatching file is a miss: the loader computes the answer again and rewrites the file.
// Files are written whole to a temporary name, then renamed, so a reader never sees half.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/model/levels/ObjectRecipe.h"

namespace jetwash {

class ReachCache {
 public:
  static constexpr uint32_t kVersion = 1;

  // An empty folder: no cache (every read misses, writes do nothing).
  explicit ReachCache(std::filesystem::path folder) : folder(std::move(folder)) {}

  // The recipe's key; `rules` are the reach settings the answer depends on.
  static uint64_t Key(const ObjectRecipe& recipe, std::span<const float> rules);

  // One byte per pixel (0 or 1) for each cleanable part with a mask, in recipe order, sized
  // `sizes` (width x height); none on a miss.
  std::optional<std::vector<std::vector<uint8_t>>> Read(uint64_t key, const std::vector<std::pair<int, int>>& sizes) const;
  // The same answer packed as the parts keep it (what a load uses: no unpacking and packing).
  std::optional<std::vector<ReachBits>> ReadBits(uint64_t key, const std::vector<std::pair<int, int>>& sizes) const;
  // Best effort: a folder that cannot be written is no error, only a slower next start.
  void Write(uint64_t key, const std::vector<std::pair<int, int>>& sizes, const std::vector<std::vector<uint8_t>>& reach) const;

  std::filesystem::path FileFor(uint64_t key) const;

 private:
  std::filesystem::path folder;
};

}  // namespace jetwash
