/*
 * Turns a recipe into a root object with one child per part, each given its pose, material slots,
 * mesh and, if wanted, a collider. When masks are passed in, textures and dirt colours are looked
 * up there by part index; otherwise they come from the part itself. The hook runs last for each
 * part, so it finds the renderer and collider in place. MakeTemplate defers the same work but
 * passes no masks, so its objects use the parts' own dirtMask.
 */
#include "game/model/levels/ObjectRecipeBuilder.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPresets.h"
#include "engine/render/MeshRenderer.h"
#include "game/model/levels/ObjectMasks.h"

namespace jetwash {

jw::SceneObject* ObjectRecipeBuilder::Build(const ObjectRecipe& recipe, jw::Transform* parent, bool withColliders,
                                            const PartHook& onPart, const ObjectMasks* masks) {
  jw::SceneObject* root = jw::CreateObject(recipe.name.empty() ? recipe.id : recipe.name, parent);
  for (size_t index = 0; index < recipe.parts.size(); ++index) {
    const PartRecipe& part = recipe.parts[index];
    // A null entry in `masks` means no mask for that part; it does not fall back to the part's own
    // dirtMask.
    const std::shared_ptr<jw::Texture2D>& dirtMask =
        masks != nullptr && index < masks->byPart.size() ? masks->byPart[index] : part.dirtMask;
    jw::SceneObject* obj = jw::CreateObject(part.objectName, &root->GetTransform());
    jw::Transform& t = obj->GetTransform();
    t.SetLocalPosition(part.position);
    t.SetLocalRotation(jw::Quaternion::Euler(part.eulerAngles));
    t.SetLocalScale(part.scale);

    auto material = jw::Material::Create(part.shader);
    material->SetName(part.objectName);
    material->SetColor("_BaseColor", part.color);
    material->SetColor("_EmissionColor", jw::Color::Black());
    // What it is made of; a preset the part names itself has the last word.
    if (part.surface) jw::ApplySurface(*material, *part.surface);
    if (const jw::MaterialPreset* preset = jw::FindMaterialPreset(part.material)) jw::ApplyMaterialPreset(*material, *preset);
    if (part.cleanable && dirtMask) {
      material->SetTexture("_DirtMask", dirtMask);
      material->SetFloat("_VisualIndicator", 0.0f);
      // The colour of the kind of dirt it holds most of (the renderer's own grime colour for a
      // part of plain noise).
      const std::optional<jw::Color> dirtColor =
          masks != nullptr && index < masks->dirtColors.size() ? masks->dirtColors[index]
                                                              : (part.dirt.empty() ? std::nullopt : std::optional<jw::Color>(part.dirt.front().color));
      if (dirtColor) material->SetColor("_DirtColor", *dirtColor);
    }
    auto* renderer = obj->AddComponent<jw::MeshRenderer>();
    renderer->SetMesh(part.mesh);
    // The dirt mask sits in slot materialIndex; lower slots repeat the same look.
    std::vector<std::shared_ptr<jw::Material>> slots;
    // materialIndex 2 gives three slots, 0 to 2. The lower bound keeps one slot even for a
    // negative index.
    const int slotCount = part.cleanable ? std::max(1, part.materialIndex + 1) : 1;
    // The copies are taken after the mask and colours are set, so they carry them too, yet each
    // slot has its own Material object.
    for (int i = 0; i < slotCount; ++i) slots.push_back(i == 0 ? material : std::make_shared<jw::Material>(*material));
    renderer->SetSharedMaterials(std::move(slots));

    if (withColliders) obj->AddComponent<jw::MeshCollider>()->SetSharedMesh(part.mesh);
    if (onPart) onPart(*obj, part);
  }
  return root;
}

jw::Template ObjectRecipeBuilder::MakeTemplate(std::shared_ptr<const ObjectRecipe> recipe, bool withColliders, PartHook onPart) {
  const std::string name = recipe ? recipe->id : std::string();
  // The captured pointer keeps the recipe alive for later builds. A null recipe still gives a
  // template, with an empty name and a build that returns null.
  return jw::Template(name, [recipe, withColliders, onPart](jw::Transform* parent) -> jw::SceneObject* {
    if (!recipe) return nullptr;
    return Build(*recipe, parent, withColliders, onPart);
  });
}

}  // namespace jetwash
