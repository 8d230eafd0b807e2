// Pictures of authored objects for the records' icons (tools, levels, characters): the recipe's
// parts ray cast from a fixed three-quarter view, orthographic, lit from above, on a clear
// background, 2 x 2 samples per pixel. Pure CPU work on the built part meshes; no engine, no
// graphics API, so icons exist headless and look the same everywhere. The content loader keeps
// them between runs (the Render overload with a cache folder): bump kVersion when this draws
// differently.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/render/Texture2D.h"
#include "game/model/levels/ObjectRecipe.h"

namespace jetwash {

struct RecipeThumbnail {
  // Bumped whenever the drawing changes, so pictures kept by an older build are misses.
  static constexpr uint32_t kVersion = 2;  // 2: RGBA8 pixels

  // None when the recipe has no built meshes. `size` is clamped to 8..512.
  static std::shared_ptr<jw::Texture2D> Render(const ObjectRecipe& recipe, int size = 128);
  // The same picture kept in `cacheFolder` between runs (as ReachCache keeps reach answers):
  // one file per key, the very pixels Render gives. A missing, damaged or foreign file is a
  // miss: the picture is drawn and written again (best effort). An empty folder: drawn always.
  static std::shared_ptr<jw::Texture2D> Render(const ObjectRecipe& recipe, const std::filesystem::path& cacheFolder,
                                               int size = 128);
  // Hashes everything the picture is drawn from: the built meshes, poses, colours, the size
  // and kVersion.
  static uint64_t Key(const ObjectRecipe& recipe, int size = 128);
  static std::filesystem::path FileFor(const std::filesystem::path& cacheFolder, uint64_t key);
};

}  // namespace jetwash
