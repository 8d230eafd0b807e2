/*
 * Keeps the list of enabled colliders, a tree over their world boxes and a cache of mesh trees.
 * Each query first calls RefreshBroadPhase, because the tree's leaves hold indices into the
 * collider list and go stale when that list changes. The tree then yields candidates, which are
 * filtered by layer and pending destruction before the collider does the exact test. Results are
 * ordered by list index where distances tie, so they don't depend on the tree's shape.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"

namespace jw {

void PhysicsWorld::Add(Collider* c) {
  if (std::find(colliders.begin(), colliders.end(), c) == colliders.end()) {
    colliders.push_back(c);
    listChanged = true;
  }
}

void PhysicsWorld::Remove(Collider* c) {
  // The remaining colliders keep their relative order but their indices shift, so the tree must be
  // rebuilt before it is used again.
  const auto it = std::remove(colliders.begin(), colliders.end(), c);
  if (it == colliders.end()) return;
  colliders.erase(it, colliders.end());
  listChanged = true;
}

std::shared_ptr<const Bvh> PhysicsWorld::BvhFor(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh) return nullptr;
  auto it = bvhs.find(mesh.get());
  // The key is a bare address, which a new mesh may reuse after an old one dies; locking the weak
  // pointer proves the entry belongs to this very mesh.
  if (it != bvhs.end() && it->second.mesh.lock() == mesh && it->second.version == mesh->Version()) return it->second.bvh;
  // Drop trees of meshes that are gone before adding one.
  for (auto e = bvhs.begin(); e != bvhs.end();) {
    e = e->second.mesh.expired() ? bvhs.erase(e) : std::next(e);
  }
  auto tree = std::make_shared<Bvh>();
  tree->Build(mesh->Vertices(), mesh->Triangles());
  // Replaces an outdated entry of the same mesh. Colliders still holding the old tree keep it
  // alive through their own pointer.
  bvhs[mesh.get()] = Entry{mesh, mesh->Version(), tree};
  return tree;
}

namespace {

bool Finite(const Ray& ray) {
  for (int a = 0; a < 3; ++a) {
    if (!std::isfinite(ray.origin[a]) || !std::isfinite(ray.direction[a])) return false;
  }
  return true;
}

}  // namespace

void PhysicsWorld::RefreshBroadPhase() {
  const uint64_t transforms = Transform::ChangeCount(), meshes = Mesh::ChangeCount(), shapes = Collider::ShapeChangeCount();
  // Four cheap comparisons let repeated queries in an unchanged scene skip the loop over all
  // colliders.
  if (!listChanged && transforms == seenTransforms && meshes == seenMeshes && shapes == seenShapes) return;
  // Something moved somewhere (often not a collider): rebuild only when a box changed.
  bool changed = listChanged || boxes.size() != colliders.size();
  boxes.resize(colliders.size());
  for (size_t i = 0; i < colliders.size(); ++i) {
    const Bounds b = colliders[i]->BroadPhaseBounds();
    if (!changed && !(b.min == boxes[i].min && b.max == boxes[i].max)) changed = true;
    boxes[i] = b;
  }
  if (changed) {
    // One collider per leaf: the queries read only the first entry of a leaf and would miss
    // others.
    wide::Build(boxes, 1, broadPhase);
    ++broadPhaseBuilds;
  }
  listChanged = false;
  seenTransforms = transforms;
  seenMeshes = meshes;
  seenShapes = shapes;
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& out) {
  // The ray must be finite, but maxDistance may be infinite.
  if (!(maxDistance >= 0.0f) || !Finite(ray)) return false;
  RefreshBroadPhase();
  const LayerMask mask(layerMask);
  const wide::RayBoxes boxRay(ray.origin, ray.direction);
  float best = maxDistance;
  uint32_t bestOrder = 0;
  bool found = false;
  wide::Traverse(broadPhase, boxRay, best, [&](uint32_t leaf, float& limit) {
    const uint32_t order = broadPhase.order[broadPhase.leaves[leaf].first];
    const Collider* c = colliders[order];
    if (c->IsDestroyRequested() || !mask.Contains(c->GetSceneObject()->Layer())) return;
    RaycastHit hit;
    if (!c->Raycast(ray, limit, hit)) return;
    // On equal distances the lower list index wins: if collider 3 hits at 5.0 and then collider 1
    // also does, collider 1 replaces it.
    if (!found || hit.distance < out.distance || (hit.distance == out.distance && order < bestOrder)) {
      out = hit;
      bestOrder = order;
      found = true;
      // Lowering the limit lets the traversal skip boxes beyond this hit and shortens the later
      // colliders' rays.
      limit = hit.distance;
    }
  });
  return found;
}

bool PhysicsWorld::CapsuleContacts(Vector3 a, Vector3 b, float radius, int layerMask, std::vector<SurfaceContact>& out) {
  if (!(radius >= 0.0f) || !std::isfinite(radius)) return false;
  for (int k = 0; k < 3; ++k) {
    if (!std::isfinite(a[k]) || !std::isfinite(b[k])) return false;
  }
  RefreshBroadPhase();
  const LayerMask mask(layerMask);
  const Vector3 r{radius, radius, radius};
  // For a = (0, 0, 0), b = (0, 2, 0) and radius 0.5 the box runs from (-0.5, -0.5, -0.5) to (0.5,
  // 2.5, 0.5).
  const Bounds box{Vector3::Min(a, b) - r, Vector3::Max(a, b) + r};
  std::vector<uint32_t> near;
  wide::Overlap(broadPhase, box, [&](uint32_t leaf) { near.push_back(broadPhase.order[broadPhase.leaves[leaf].first]); });
  // The same answer whatever the tree's shape.
  std::sort(near.begin(), near.end());
  // The caller's vector may already hold contacts, so success is measured by growth, not by being
  // non-empty.
  const size_t before = out.size();
  for (const uint32_t order : near) {
    const Collider* c = colliders[order];
    if (c->IsDestroyRequested() || !mask.Contains(c->GetSceneObject()->Layer())) continue;
    c->CapsuleContacts(a, b, radius, out);
  }
  return out.size() > before;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits;
  if (!(maxDistance >= 0.0f) || !Finite(ray)) return hits;
  RefreshBroadPhase();
  const LayerMask mask(layerMask);
  const wide::RayBoxes boxRay(ray.origin, ray.direction);
  std::vector<std::pair<uint32_t, RaycastHit>> found;
  float limit = maxDistance;
  wide::Traverse(broadPhase, boxRay, limit, [&](uint32_t leaf, float& leafLimit) {
    const uint32_t order = broadPhase.order[broadPhase.leaves[leaf].first];
    const Collider* c = colliders[order];
    if (c->IsDestroyRequested() || !mask.Contains(c->GetSceneObject()->Layer())) return;
    RaycastHit hit;
    // The limit is left as it is, so a near hit doesn't hide farther colliders. Each collider adds
    // at most one hit, its nearest.
    if (c->Raycast(ray, leafLimit, hit)) found.emplace_back(order, hit);
  });
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.second.distance < b.second.distance || (a.second.distance == b.second.distance && a.first < b.first);
  });
  hits.reserve(found.size());
  for (const auto& f : found) hits.push_back(f.second);
  return hits;
}

}  // namespace jw
