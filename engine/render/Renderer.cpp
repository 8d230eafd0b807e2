/*
 * Manages a renderer's material slots with their lazily cloned instances, and computes a mesh's
 * world bounds. Replacing shared materials discards the instances, so the next Materials call
 * clones from the new list.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"

namespace jw {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
  sharedMaterials = std::move(list);
  // This empties the vector that Materials returned by reference, so callers must fetch their
  // instances again.
  instances.clear();
  instanced = false;
}

std::shared_ptr<Material> Renderer::GetSharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (sharedMaterials.empty()) {
    sharedMaterials.push_back(std::move(material));
  } else {
    sharedMaterials.front() = std::move(material);
  }
  instances.clear();
  instanced = false;
}

const std::vector<std::shared_ptr<Material>>& Renderer::Materials() {
  if (!instanced) {
    instances.clear();
    instances.reserve(sharedMaterials.size());
    // An empty slot stays as a null entry, which keeps instance indexes equal to the shared slot
    // indexes.
    for (const auto& m : sharedMaterials) instances.push_back(m ? m->Clone() : nullptr);
    instanced = true;
  }
  return instances;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
  const auto& list = Materials();
  return list.empty() ? nullptr : list.front();
}

void Renderer::OnEnable() { Engine::Get().Service<RenderWorld>().Add(this); }
void Renderer::OnDisable() { Engine::Get().Service<RenderWorld>().Remove(this); }

Bounds MeshRenderer::WorldBounds() const {
  Bounds out;
  if (!mesh || mesh->GetBounds().IsEmpty()) return out;
  const Bounds& b = mesh->GetBounds();
  const Matrix4x4& m = GetTransform().LocalToWorldMatrix();
  // The bits of i pick min or max per axis, so i = 5 is max x, min y, max z. All eight corners are
  // needed because rotation can make any of them the world extreme.
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
    out.Encapsulate(m.MultiplyPoint3x4(corner));
  }
  return out;
}

}  // namespace jw
