#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace jw {

namespace {

template <class OnHit>
void ForEachHit(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, OnHit&& onHit) {
  if (!Engine::HasCurrent() || !(maxDistance >= 0.0f)) return;
  const Ray ray(origin, direction);
  if (ray.direction.SqrMagnitude() == 0.0f) return;
  const LayerMask mask(layerMask);
  for (const Collider* c : Engine::Get().Service<PhysicsWorld>().Colliders()) {
    if (c->IsDestroyRequested() || !mask.Contains(c->GetSceneObject()->Layer())) continue;
    RaycastHit hit;
    if (c->Raycast(ray, maxDistance, hit)) onHit(hit);
  }
}

}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& out) {
  bool found = false;
  ForEachHit(origin, direction, maxDistance, layerMask, [&](const RaycastHit& hit) {
    // Strictly nearer wins: of equal distances the collider enabled first is kept.
    if (!found || hit.distance < out.distance) {
      out = hit;
      found = true;
    }
  });
  return found;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits;
  ForEachHit(origin, direction, maxDistance, layerMask, [&](const RaycastHit& hit) { hits.push_back(hit); });
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

}  // namespace jw
