// Turns object recipes into level-object templates: the recipe's scene objects (meshes,
// materials whose "_DirtMask" is the object's shared mask, mesh colliders with texture
// coordinates), a LevelItem on the root and a LevelItemPart with the authored `_partName`,
// `materialIndex`, `successCondition` and `flip` on every cleanable part. Building the level
// takes the object's masks from ObjectMasks (made then, or ahead by its Prepare); each level
// start's LevelItemPart.Initialize copies them, so every level starts dirty and the shared
// masks are never written. Each mask's summed red comes with it and is handed to its parts.
#pragma once

#include <memory>

#include "engine/core/Template.h"
#include "game/model/levels/LevelContainer.h"
#include "game/model/levels/ObjectRecipe.h"

class LevelItem;

namespace jetwash {

struct LevelObjectFactory {
  // None (an invalid template) without a recipe.
  static jw::TemplateOf<LevelItem> MakeTemplate(std::shared_ptr<const ObjectRecipe> recipe);
  // A copy of `levels` where every record with a recipe has its levelItemTemplate.
  static LevelContainer WithTemplates(const LevelContainer& levels);
};

}  // namespace jetwash
