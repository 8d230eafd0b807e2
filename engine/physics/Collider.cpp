#include "engine/physics/Collider.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/ClosestPoints.h"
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

namespace {
std::atomic<uint64_t> shapeChanges{0};
}  // namespace

uint64_t Collider::ShapeChangeCount() { return shapeChanges.load(std::memory_order_relaxed); }
void Collider::ShapeChanged() { shapeChanges.fetch_add(1, std::memory_order_relaxed); }

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  if (!(maxDistance >= 0.0f)) return false;
  if (ray.direction.SqrMagnitude() == 0.0f) return false;
  const CachedMatrices& m = Matrices();
  // Affine transform written out: the matrix library's general product costs more than the
  // tree below it for small meshes.
  const glm::mat4& w = m.worldToLocal.m;
  const Vector3 ro = ray.origin, rd = ray.direction;
  const Vector3 d{w[0][0] * rd.x + w[1][0] * rd.y + w[2][0] * rd.z, w[0][1] * rd.x + w[1][1] * rd.y + w[2][1] * rd.z,
                  w[0][2] * rd.x + w[1][2] * rd.y + w[2][2] * rd.z};
  const Vector3 o{w[0][0] * ro.x + w[1][0] * ro.y + w[2][0] * ro.z + w[3][0], w[0][1] * ro.x + w[1][1] * ro.y + w[2][1] * ro.z + w[3][1],
                  w[0][2] * ro.x + w[1][2] * ro.y + w[2][2] * ro.z + w[3][2]};
  LocalHit local;
  if (!RaycastLocal(o, d, maxDistance, local)) return false;
  // Normals go back with the inverse transpose; the facing side is kept (dot sign is invariant).
  const Vector3 ln = local.normal;
  Vector3 n = Vector3{w[0][0] * ln.x + w[0][1] * ln.y + w[0][2] * ln.z, w[1][0] * ln.x + w[1][1] * ln.y + w[1][2] * ln.z,
                      w[2][0] * ln.x + w[2][1] * ln.y + w[2][2] * ln.z}
                  .Normalized();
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

bool Collider::CapsuleContacts(Vector3 a, Vector3 b, float radius, std::vector<SurfaceContact>& out) const {
  if (!(radius >= 0.0f)) return false;
  for (int k = 0; k < 3; ++k) {
    if (!std::isfinite(a[k]) || !std::isfinite(b[k]) || !std::isfinite(radius)) return false;
  }
  const CachedMatrices& m = Matrices();
  // The query's box taken into local space: every face that can come within reach is in it.
  const Vector3 r{radius, radius, radius};
  const Vector3 lo = Vector3::Min(a, b) - r, hi = Vector3::Max(a, b) + r;
  Bounds local;
  for (int i = 0; i < 8; ++i) {
    local.Encapsulate(m.worldToLocal.MultiplyPoint3x4({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
  }
  // The same few ulps of slack the broad phase gives a ray.
  const Vector3 pad = (local.max - local.min) * 1e-5f + Vector3{1e-6f, 1e-6f, 1e-6f};
  local = {local.min - pad, local.max + pad};
  const glm::mat3 linear(m.localToWorld.m);
  // Under a mirroring transform the wound normal turns inside out; the front is kept.
  const float facing = glm::determinant(linear) < 0.0f ? -1.0f : 1.0f;
  const float reach2 = radius * radius;
  const size_t before = out.size();
  TrianglesNear(local, [&](int index, Vector3 la, Vector3 lb, Vector3 lc) {
    // Distances are measured in world space, so any scale or shear is exact.
    const Vector3 wa = m.localToWorld.MultiplyPoint3x4(la);
    const Vector3 wb = m.localToWorld.MultiplyPoint3x4(lb);
    const Vector3 wc = m.localToWorld.MultiplyPoint3x4(lc);
    SurfaceContact contact;
    const float d2 = ClosestPointsSegmentTriangle(a, b, wa, wb, wc, contact.queryPoint, contact.point);
    if (!(d2 <= reach2)) return;
    const Vector3 n = Vector3::Cross(wb - wa, wc - wa) * facing;
    const float length = n.Magnitude();
    contact.normal = length > 0.0f ? n * (1.0f / length) : Vector3{};
    contact.distance = std::sqrt(d2);
    contact.collider = const_cast<Collider*>(this);
    contact.triangleIndex = index;
    // Wound so the corners' cross product is the front.
    contact.corners[0] = wa;
    contact.corners[1] = facing > 0.0f ? wb : wc;
    contact.corners[2] = facing > 0.0f ? wc : wb;
    out.push_back(contact);
  });
  return out.size() > before;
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

Bounds Collider::BroadPhaseBounds() const {
  const Bounds local = RayBounds();
  if (local.IsEmpty()) return {};
  const Matrix4x4& m = Matrices().localToWorld;
  Bounds out;
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner{(i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y, (i & 4) ? local.max.z : local.min.z};
    out.Encapsulate(m.MultiplyPoint3x4(corner));
  }
  // Unbounded shapes stay finite (their boxes are still compared and measured); NaN ones
  // become everything.
  constexpr float kFar = 1e18f;
  for (int a = 0; a < 3; ++a) {
    float lo = out.min[a], hi = out.max[a];
    if (!(lo <= hi)) {
      lo = -kFar;
      hi = kFar;
    }
    // The ray reaches local space through two matrix products; a few ulps of the box's size
    // and position cover their rounding.
    const float pad = 1e-5f * ((hi - lo) + std::fabs(lo) + std::fabs(hi)) + 1e-30f;
    out.min[a] = std::clamp(lo - pad, -kFar, kFar);
    out.max[a] = std::clamp(hi + pad, -kFar, kFar);
  }
  return out;
}

void Collider::OnEnable() { Engine::Get().Service<PhysicsWorld>().Add(this); }
void Collider::OnDisable() { Engine::Get().Service<PhysicsWorld>().Remove(this); }

}  // namespace jw
