// Draws one mesh with the renderer's materials (material slot i draws sub-mesh i; extra slots
// draw the last sub-mesh again). The mesh is shared data; the collider of a part usually holds
// the same mesh.
#pragma once

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace jw {

class MeshRenderer : public Renderer {
 public:
  const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }
  void SetMesh(std::shared_ptr<Mesh> m) { mesh = std::move(m); }

  // World-space bounds of the mesh (empty without a mesh).
  Bounds WorldBounds() const;

 private:
  std::shared_ptr<Mesh> mesh;
};

}  // namespace jw
