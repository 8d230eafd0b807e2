/*
 * Forwards static queries to the current engine's PhysicsWorld, and reports no hits or contacts
 * when there is no engine.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace jw {

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& out) {
  // Written as a negated comparison so that NaN is rejected too; infinity passes.
  if (!Engine::HasCurrent() || !(maxDistance >= 0.0f)) return false;
  const Ray ray(origin, direction);
  if (ray.direction.SqrMagnitude() == 0.0f) return false;
  return Engine::Get().Service<PhysicsWorld>().Raycast(ray, maxDistance, layerMask, out);
}

bool Physics::CapsuleContacts(Vector3 a, Vector3 b, float radius, int layerMask, std::vector<SurfaceContact>& out) {
  if (!Engine::HasCurrent()) return false;
  return Engine::Get().Service<PhysicsWorld>().CapsuleContacts(a, b, radius, layerMask, out);
}

// Gathers every contact before answering, so the cost grows with the number of faces in reach. A
// face exactly at the radius counts.
bool Physics::CheckCapsule(Vector3 a, Vector3 b, float radius, int layerMask) {
  std::vector<SurfaceContact> contacts;
  return CapsuleContacts(a, b, radius, layerMask, contacts);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
  if (!Engine::HasCurrent() || !(maxDistance >= 0.0f)) return {};
  const Ray ray(origin, direction);
  // Rejects a zero direction here, before the world refreshes its boxes for a ray that cannot hit.
  if (ray.direction.SqrMagnitude() == 0.0f) return {};
  return Engine::Get().Service<PhysicsWorld>().RaycastAll(ray, maxDistance, layerMask);
}

}  // namespace jw
