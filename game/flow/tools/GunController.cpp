/*
 * Keeps one handle per tool category and swaps the model behind it: ShowGun empties the slot
 * through HideOldGun, then stores the new copy there.
 */
#include "game/flow/tools/GunController.h"

#include "engine/core/Engine.h"

void GunController::ShowGun(const jw::Template& _gun, ToolCategories::Categories _category) {
  HideOldGun(_category);
  jw::Handle<jw::SceneObject>* slot = nullptr;
  jw::SceneObject* container = nullptr;
  if (_category == ToolCategories::Categories::Nozzle) {
    slot = &currentNozzle;
    container = nozzleContainerTransform.Get();
  } else if (_category == ToolCategories::Categories::WashGun) {
    slot = &currentGun;
    container = gunContainerTransform.Get();
  } else {
    return;
  }
  // Without a container the copy is still made, just with no parent.
  jw::SceneObject* copy = jw::Instantiate(_gun, container != nullptr ? &container->GetTransform() : nullptr);
  *slot = copy;
  if (copy != nullptr) copy->GetTransform().SetLocalPosition(jw::Vector3::Zero());
}

void GunController::HideOldGun(ToolCategories::Categories _category) {
  jw::Handle<jw::SceneObject>* slot = nullptr;
  if (_category == ToolCategories::Categories::Nozzle) {
    slot = &currentNozzle;
  } else if (_category == ToolCategories::Categories::WashGun) {
    slot = &currentGun;
  } else {
    return;
  }
  if (jw::SceneObject* shown = slot->Get()) jw::Destroy(shown);
  // Cleared even when the object is already gone, so the slot never keeps a handle to a model that
  // was asked to go.
  slot->Reset();
}
