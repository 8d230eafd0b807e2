/*
 * Binds a recipe to a build function that fetches the object's masks, builds its scene objects and
 * adds the cleaning components. The hook runs inside Build, so the parts have their components
 * before the root gets its LevelItem. The captured shared pointer keeps the recipe alive as long
 * as the build function exists.
 */
#include "game/model/levels/LevelObjectFactory.h"

#include "game/model/cleaning/LevelItem.h"
#include "game/model/cleaning/LevelItemPart.h"
#include "game/model/levels/ObjectMasks.h"
#include "game/model/levels/ObjectRecipeBuilder.h"

namespace jetwash {

jw::TemplateOf<LevelItem> LevelObjectFactory::MakeTemplate(std::shared_ptr<const ObjectRecipe> recipe) {
  if (!recipe) return {};
  return jw::TemplateOf<LevelItem>(jw::Template(recipe->id, [recipe](jw::Transform* parent) -> jw::SceneObject* {
    // Made (or prepared) for this object; the parts copy them in their Initialize.
    const std::shared_ptr<const ObjectMasks> masks = ObjectMasks::For(recipe);
    const ObjectRecipeBuilder::PartHook addPart = [&recipe, &masks](jw::SceneObject& object, const PartRecipe& part) {
      if (!part.cleanable) return;
      auto* levelPart = object.AddComponent<LevelItemPart>();
      levelPart->_partName = part._partName;
      levelPart->materialIndex = part.materialIndex;
      levelPart->successCondition = part.successCondition;
      levelPart->flip = part.flip;
      // The hook gets a reference into recipe->parts, not a copy, so the pointer difference is the
      // part's index, the same one that byPart and redSums use. Passing a copied part here would
      // give a meaningless index.
      const size_t index = static_cast<size_t>(&part - recipe->parts.data());
      if (const auto& mask = masks->byPart[index]) levelPart->SetKnownMaskRedSum(mask->Id(), masks->redSums[index]);
    };
    jw::SceneObject* root = ObjectRecipeBuilder::Build(*recipe, parent, true, addPart, masks.get());
    auto* item = root->AddComponent<LevelItem>();
    item->desiredPercentileToAutoComplete = recipe->desiredPercentileToAutoComplete;
    return root;
  }));
}

LevelContainer LevelObjectFactory::WithTemplates(const LevelContainer& levels) {
  LevelContainer out = levels;
  for (LevelData& level : out.levelList) {
    if (level.levelItemRecipe) level.levelItemTemplate = MakeTemplate(level.levelItemRecipe);
  }
  return out;
}

}  // namespace jetwash
