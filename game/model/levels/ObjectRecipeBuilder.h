// Builds the scene objects of an object recipe: a root named after the recipe and one child
// per part with a MeshRenderer (material "_BaseColor" = the part's colour and, for cleanable
// parts with a mask, "_DirtMask" = that shared mask (from `masks` when given, else the part's
// own dirtMask), "_VisualIndicator" 0, "_DirtColor" the colour of the kind of dirt the part
// holds most of when it has dirt layers (ObjectMasks::dirtColors; without masks, its first layer's), "_EmissionColor" black)
// and a MeshCollider on the same mesh (for models, colliders can be left out). The optional
// hook runs on each part's object right after it is made, so game code can add its own
// components (the cleaning code adds a LevelItemPart with the part's authored values).
#pragma once

#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "game/model/levels/ObjectRecipe.h"

namespace jetwash {

struct ObjectMasks;

struct ObjectRecipeBuilder {
  using PartHook = std::function<void(jw::SceneObject& partObject, const PartRecipe& part)>;

  static jw::SceneObject* Build(const ObjectRecipe& recipe, jw::Transform* parent, bool withColliders = true,
                                const PartHook& onPart = {}, const ObjectMasks* masks = nullptr);

  // A template that builds the recipe (kept alive by the template).
  static jw::Template MakeTemplate(std::shared_ptr<const ObjectRecipe> recipe, bool withColliders = true,
                                   PartHook onPart = {});
};

}  // namespace jetwash
