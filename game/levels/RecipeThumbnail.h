// Pictures of authored objects for the records' icons (tools, levels, characters): the recipe's
// parts ray cast from a fixed three-quarter view, orthographic, lit from above, on a clear
// background, 2 x 2 samples per pixel. Pure CPU work on the built part meshes; no engine, no
// graphics API, so icons exist headless and look the same everywhere. The content loader keeps
// them between runs (ThumbnailCache): bump ThumbnailCache::kVersion when this draws differently.
#pragma once

#include <memory>

#include "engine/render/Texture2D.h"
#include "game/levels/ObjectRecipe.h"

struct RecipeThumbnail {
  // None when the recipe has no built meshes. `size` is clamped to 8..512.
  static std::shared_ptr<jw::Texture2D> Render(const ObjectRecipe& recipe, int size = 128);
};
