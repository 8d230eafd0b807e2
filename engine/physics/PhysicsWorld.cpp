#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace jw {

void PhysicsWorld::Add(Collider* c) {
  if (std::find(colliders.begin(), colliders.end(), c) == colliders.end()) colliders.push_back(c);
}

void PhysicsWorld::Remove(Collider* c) { colliders.erase(std::remove(colliders.begin(), colliders.end(), c), colliders.end()); }

std::shared_ptr<const Bvh> PhysicsWorld::BvhFor(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh) return nullptr;
  auto it = bvhs.find(mesh.get());
  if (it != bvhs.end() && it->second.mesh.lock() == mesh && it->second.version == mesh->Version()) return it->second.bvh;
  // Drop trees of meshes that are gone before adding one.
  for (auto e = bvhs.begin(); e != bvhs.end();) {
    e = e->second.mesh.expired() ? bvhs.erase(e) : std::next(e);
  }
  auto tree = std::make_shared<Bvh>();
  tree->Build(mesh->Vertices(), mesh->Triangles());
  bvhs[mesh.get()] = Entry{mesh, mesh->Version(), tree};
  return tree;
}

}  // namespace jw
