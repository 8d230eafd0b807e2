#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace jw {

Transform* RaycastHit::GetTransform() const { return collider != nullptr ? &collider->GetTransform() : nullptr; }

const Collider::CachedMatrices& Collider::Matrices() const {
  const Transform& t = GetTransform();
  const unsigned v = t.Version();
  if (cache.transformVersion != v || v == 0) {
    cache.localToWorld = t.LocalToWorldMatrix();
    cache.worldToLocal = cache.localToWorld.Inverse();
    cache.transformVersion = v;
  }
  return cache;
}

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  if (!(maxDistance >= 0.0f)) return false;
  if (ray.direction.SqrMagnitude() == 0.0f) return false;
  const CachedMatrices& m = Matrices();
  const Vector3 o = m.worldToLocal.MultiplyPoint3x4(ray.origin);
  const Vector3 d = m.worldToLocal.MultiplyVector(ray.direction);
  LocalHit local;
  if (!RaycastLocal(o, d, maxDistance, local)) return false;
  // Normals go back with the inverse transpose; the facing side is kept (dot sign is invariant).
  Vector3 n = m.worldToLocal.Transposed().MultiplyVector(local.normal).Normalized();
  if (Vector3::Dot(n, ray.direction) > 0.0f) n = -n;
  hit.point = ray.GetPoint(local.t);
  hit.normal = n;
  hit.distance = local.t;
  hit.collider = const_cast<Collider*>(this);
  hit.triangleIndex = local.triangleIndex;
  hit.barycentricCoordinate = local.barycentric;
  hit.textureCoord = local.uv;
  return true;
}

Bounds Collider::WorldBounds() const {
  const Bounds b = LocalBounds();
  Bounds out;
  if (b.IsEmpty()) return out;
  const Matrix4x4& m = Matrices().localToWorld;
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
    out.Encapsulate(m.MultiplyPoint3x4(corner));
  }
  return out;
}

void Collider::OnEnable() { Engine::Get().Service<PhysicsWorld>().Add(this); }
void Collider::OnDisable() { Engine::Get().Service<PhysicsWorld>().Remove(this); }

}  // namespace jw
