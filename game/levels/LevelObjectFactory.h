// Turns object recipes into level-object templates: the recipe's scene objects (meshes,
// materials whose "_DirtMask" is the recipe's shared mask, mesh colliders with texture
// coordinates), a LevelItem on the root and a LevelItemPart with the authored `_partName`,
// `materialIndex`, `successCondition` and `flip` on every cleanable part. The masks were
// generated once when content loaded; each level start's LevelItemPart.Initialize copies them,
// so every level starts dirty and the shared masks are never written. Each mask's summed red is
// counted once here, when the template is made, and handed to its parts.
#pragma once

#include <memory>

#include "engine/core/Template.h"
#include "game/levels/LevelContainer.h"
#include "game/levels/ObjectRecipe.h"

class LevelItem;

struct LevelObjectFactory {
  // None (an invalid template) without a recipe.
  static jw::TemplateOf<LevelItem> MakeTemplate(std::shared_ptr<const ObjectRecipe> recipe);
  // A copy of `levels` where every record with a recipe has its levelItemTemplate.
  static LevelContainer WithTemplates(const LevelContainer& levels);
};
