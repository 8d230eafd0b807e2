// Per-engine physics state: the colliders ray casts can hit (enabled, on active objects, in
// the order they became enabled), the cache of BVHs per mesh, and a tree over the colliders'
// world boxes (the broad phase), so a ray only visits colliders whose box it crosses, nearest
// first. The tree is refreshed on the next ray after a collider comes or goes or any
// transform, mesh or collider shape changes. Reach it with Engine::Get().Service<PhysicsWorld>();
// a fresh engine starts empty.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/physics/Bvh.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SurfaceContact.h"
#include "engine/physics/WideBvh.h"
#include "engine/render/Mesh.h"

namespace jw {

class Collider;

class PhysicsWorld {
 public:
  const std::vector<Collider*>& Colliders() const { return colliders; }
  void Add(Collider* c);
  void Remove(Collider* c);

  // The tree for this mesh at its current version, built on first request.
  std::shared_ptr<const Bvh> BvhFor(const std::shared_ptr<Mesh>& mesh);
  size_t CachedBvhCount() const { return bvhs.size(); }

  // Nearest hit among colliders not being destroyed whose object's layer is in layerMask;
  // of equal distances the collider enabled first. `ray.direction` must be unit length.
  bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& out);
  // Every such hit, nearest first (equal distances in enabling order).
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask);

  // Appends a contact for every face within `radius` of segment a-b (world space) of the
  // colliders not being destroyed whose object's layer is in layerMask, colliders in enabling
  // order; returns whether it appended any.
  bool CapsuleContacts(Vector3 a, Vector3 b, float radius, int layerMask, std::vector<SurfaceContact>& out);

  // Times the broad phase's tree was rebuilt (for tests).
  uint64_t BroadPhaseBuilds() const { return broadPhaseBuilds; }

 private:
  struct Entry {
    std::weak_ptr<Mesh> mesh;
    uint64_t version = 0;
    std::shared_ptr<const Bvh> bvh;
  };
  void RefreshBroadPhase();

  std::vector<Collider*> colliders;
  std::unordered_map<const Mesh*, Entry> bvhs;

  wide::Tree broadPhase;       // one collider per leaf; ids are indices in `colliders`
  std::vector<Bounds> boxes;   // per collider, as the tree was built
  bool listChanged = true;
  uint64_t seenTransforms = 0, seenMeshes = 0, seenShapes = 0;
  uint64_t broadPhaseBuilds = 0;
};

}  // namespace jw
