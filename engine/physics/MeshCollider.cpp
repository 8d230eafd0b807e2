/*
 * Answers ray, box and bounds queries from a triangle tree that is fetched only when a query needs
 * it. Ray hits, ray bounds and nearby triangles go through GetBvh, which compares the mesh's
 * version with the one last seen, so an edited mesh gets a new tree at its next query. LocalBounds
 * asks the mesh directly.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace jw {

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> m) {
  mesh = std::move(m);
  bvh.reset();
  bvhMeshVersion = 0;
  ShapeChanged();
}

const Bvh* MeshCollider::GetBvh() const {
  if (!mesh) return nullptr;
  // The null test forces a fetch after SetSharedMesh even if the new mesh's version equals the
  // stored 0.
  if (!bvh || bvhMeshVersion != mesh->Version()) {
    bvh = Engine::Get().Service<PhysicsWorld>().BvhFor(mesh);
    bvhMeshVersion = mesh->Version();
  }
  return bvh.get();
}

bool MeshCollider::RaycastLocal(Vector3 origin, Vector3 direction, float maxT, LocalHit& out) const {
  const Bvh* tree = GetBvh();
  if (tree == nullptr) return false;
  // Culling in local space is right for mirroring transforms too: the side a normal faces is
  // kept by the inverse transpose, and the drawing backend flips the winding of such objects.
  const Bvh::Culling culling = twoSided ? Bvh::Culling::None : Bvh::Culling::BackFaces;
  Bvh::Hit h;
  if (!tree->Raycast(origin, direction, maxT, h, culling)) return false;
  const auto& idx = mesh->Triangles();
  // Three indices per triangle: triangle 5 starts at index 15.
  const size_t base = static_cast<size_t>(h.triangleIndex) * 3;
  const uint32_t i0 = idx[base], i1 = idx[base + 1], i2 = idx[base + 2];
  // The weights sum to 1: u = 0.2 and v = 0.3 leave 0.5 for the first corner.
  const float w0 = 1.0f - h.u - h.v;
  out.t = h.t;
  out.normal = h.normal;
  out.triangleIndex = h.triangleIndex;
  out.barycentric = {w0, h.u, h.v};
  const auto& uv = mesh->Uv();
  // Interpolates only with one UV per vertex, since the vertex indices would otherwise not fit the
  // UV array.
  out.uv = uv.size() == mesh->Vertices().size() ? uv[i0] * w0 + uv[i1] * h.u + uv[i2] * h.v : Vector2{};
  return true;
}

Bounds MeshCollider::RayBounds() const {
  const Bvh* tree = GetBvh();
  return tree != nullptr && !tree->Empty() ? tree->RootBounds() : Bounds{};
}

void MeshCollider::TrianglesNear(const Bounds& box, const TriangleVisitor& visit) const {
  if (const Bvh* tree = GetBvh()) tree->ForEachTriangleNear(box, visit);
}

Bounds MeshCollider::LocalBounds() const { return mesh ? mesh->GetBounds() : Bounds{}; }

}  // namespace jw
