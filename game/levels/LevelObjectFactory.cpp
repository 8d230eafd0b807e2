/*
 * Works in two stages: MakeTemplate sums the masks straight away, while the scene objects are
 * built by a function stored in the template, run for each copy. WithTemplates applies this to a
 * list of levels.
 */
#include "game/levels/LevelObjectFactory.h"

#include <unordered_map>

#include "game/cleaning/LevelItem.h"
#include "game/cleaning/LevelItemPart.h"
#include "game/levels/ObjectRecipeBuilder.h"

jw::TemplateOf<LevelItem> LevelObjectFactory::MakeTemplate(std::shared_ptr<const ObjectRecipe> recipe) {
  if (!recipe) return {};
  // Counted once per shared mask, in the order Initialize counts.
  auto redSums = std::make_shared<std::unordered_map<const jw::Texture2D*, float>>();
  for (const PartRecipe& part : recipe->parts) {
    // Keyed by the mask's address, so three parts sharing one mask cost one SumRed.
    if (part.cleanable && part.dirtMask && redSums->count(part.dirtMask.get()) == 0) {
      (*redSums)[part.dirtMask.get()] = LevelItemPart::SumRed(*part.dirtMask);
    }
  }
  // Holds the sums by shared pointer, because the hook runs after MakeTemplate has returned.
  const ObjectRecipeBuilder::PartHook addPart = [redSums](jw::SceneObject& object, const PartRecipe& part) {
    if (!part.cleanable) return;
    auto* levelPart = object.AddComponent<LevelItemPart>();
    levelPart->_partName = part._partName;
    levelPart->materialIndex = part.materialIndex;
    levelPart->successCondition = part.successCondition;
    levelPart->flip = part.flip;
    if (part.dirtMask) {
      const auto it = redSums->find(part.dirtMask.get());
      if (it != redSums->end()) levelPart->SetKnownMaskRedSum(part.dirtMask->Id(), it->second);
    }
  };
  // The captured recipe pointer keeps the recipe, and so its masks, alive as long as the template.
  return jw::TemplateOf<LevelItem>(jw::Template(recipe->id, [recipe, addPart](jw::Transform* parent) -> jw::SceneObject* {
    jw::SceneObject* root = ObjectRecipeBuilder::Build(*recipe, parent, true, addPart);
    // Added after Build, so the parts already exist under the root.
    auto* item = root->AddComponent<LevelItem>();
    item->desiredPercentileToAutoComplete = recipe->desiredPercentileToAutoComplete;
    return root;
  }));
}

LevelContainer LevelObjectFactory::WithTemplates(const LevelContainer& levels) {
  LevelContainer out = levels;
  for (LevelData& level : out.levelList) {
    // A record without a recipe keeps the template it was copied with.
    if (level.levelItemRecipe) level.levelItemTemplate = MakeTemplate(level.levelItemRecipe);
  }
  return out;
}
