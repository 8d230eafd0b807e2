// Collider over a triangle mesh, through a BVH. Hits report the triangle index and the texture
// coordinate interpolated from the mesh's first UV set with the hit's barycentric weights.
// The BVH is built on first use after the mesh is set or changes (Mesh::Version), and shared
// between colliders of the same mesh through the PhysicsWorld's cache.
// By default only front faces are hit (the side a triangle's normal points to, as drawn);
// SetTwoSided(true) hits both sides. Under a mirroring transform the front is still the side the
// (transformed) normals point to.
#pragma once

#include <memory>

#include "engine/physics/Bvh.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace jw {

class MeshCollider : public Collider {
 public:
  const std::shared_ptr<Mesh>& SharedMesh() const { return mesh; }
  void SetSharedMesh(std::shared_ptr<Mesh> m);
  bool TwoSided() const { return twoSided; }
  void SetTwoSided(bool value) { twoSided = value; }

  // The tree in use (built now if needed); none without a mesh.
  const Bvh* GetBvh() const;

 protected:
  bool RaycastLocal(Vector3 origin, Vector3 direction, float maxT, LocalHit& hit) const override;
  Bounds LocalBounds() const override;
  void TrianglesNear(const Bounds& box, const TriangleVisitor& visit) const override;
  Bounds RayBounds() const override;  // the tree's own box: exactly the triangles

 private:
  std::shared_ptr<Mesh> mesh;
  mutable std::shared_ptr<const Bvh> bvh;
  mutable uint64_t bvhMeshVersion = 0;
  bool twoSided = false;
};

}  // namespace jw
