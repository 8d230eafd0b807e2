// Base of everything drawn in 3D: a list of material slots. Enabled renderers on active
// objects are listed in the engine's RenderWorld service (the drawing backend walks it);
// disabling the component hides it.
//
// Material instances: SharedMaterials() are the authored materials, possibly shared by many
// renderers. The first call of Materials() or GetMaterial() copies every shared material once
// into this renderer's own instances; later calls return the same instances, and from then on
// the renderer draws them. Changing an instance therefore touches this renderer only.
// SetSharedMaterials drops the instances.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace jw {

class Renderer : public Component {
 public:
  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return sharedMaterials; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);
  // Slot 0 (none when there are no slots).
  std::shared_ptr<Material> GetSharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);

  // This renderer's own instances (made on the first call).
  const std::vector<std::shared_ptr<Material>>& Materials();
  // Instance of slot 0 (none when there are no slots).
  std::shared_ptr<Material> GetMaterial();
  bool HasMaterialInstances() const { return instanced; }

  // What is drawn: the instances once made, else the shared materials.
  const std::vector<std::shared_ptr<Material>>& DrawnMaterials() const {
    return instanced ? instances : sharedMaterials;
  }

  // Enabled and on an active object.
  bool IsVisible() const { return IsActiveAndEnabled(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<std::shared_ptr<Material>> sharedMaterials;
  std::vector<std::shared_ptr<Material>> instances;
  bool instanced = false;
};

}  // namespace jw
