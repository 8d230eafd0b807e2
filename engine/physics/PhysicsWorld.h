// Per-engine physics state: the colliders ray casts can hit (enabled, on active objects, in
// the order they became enabled) and the cache of BVHs per mesh. Reach it with
// Engine::Get().Service<PhysicsWorld>(); a fresh engine starts empty.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/Bvh.h"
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

 private:
  struct Entry {
    std::weak_ptr<Mesh> mesh;
    uint64_t version = 0;
    std::shared_ptr<const Bvh> bvh;
  };
  std::vector<Collider*> colliders;
  std::unordered_map<const Mesh*, Entry> bvhs;
};

}  // namespace jw
