// The tool models in the player's hands: one wash gun under the gun container and one nozzle
// under the nozzle container, each replaced by ShowGun and removed by HideOldGun. Owns the
// copies it made. Scene singleton; main thread only.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "game/model/util/Singleton.h"
#include "game/model/tools/ToolCategories.h"

class GunController : public Singleton<GunController> {
 public:
  // Authored: where the gun and the nozzle hang.
  jw::Handle<jw::SceneObject> gunContainerTransform;
  jw::Handle<jw::SceneObject> nozzleContainerTransform;

  // Replaces the model of `_category` (WashGun or Nozzle; others change nothing) with a new
  // copy of `_gun` at the container's origin, keeping the template's rotation and scale.
  void ShowGun(const jw::Template& _gun, ToolCategories::Categories _category);
  void HideOldGun(ToolCategories::Categories _category);

  jw::SceneObject* CurrentGun() const { return Live(currentGun); }
  jw::SceneObject* CurrentNozzle() const { return Live(currentNozzle); }

 private:
  static jw::SceneObject* Live(const jw::Handle<jw::SceneObject>& h) {
    jw::SceneObject* o = h.Get();
    return o != nullptr && !o->IsDestroyRequested() ? o : nullptr;
  }

  jw::Handle<jw::SceneObject> currentGun;
  jw::Handle<jw::SceneObject> currentNozzle;
};
