// Base of the physics shapes ray casts can hit. A collider follows its object's transform
// (position, rotation and scale, also non-uniform); rays are taken into the collider's local
// space, so distances stay world distances. Enabled colliders on active objects are listed in
// the engine's PhysicsWorld service; disabling the component or its object removes it from
// ray casts. The object's layer decides which masks see it. Shape queries (CapsuleContacts)
// see the collider's surface from both sides, whatever side ray casts hit.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SurfaceContact.h"

namespace jw {

class Collider : public Component {
 public:
  // Nearest hit of this collider alone, within maxDistance (world units). Fills `hit` only
  // on a hit.
  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;

  // Appends one contact for every face of this collider that comes within `radius` of the
  // segment a-b (world space; a == b for a sphere). Exact for any transform, non-uniform scale
  // and mirroring included. Returns whether it appended any.
  bool CapsuleContacts(Vector3 a, Vector3 b, float radius, std::vector<SurfaceContact>& out) const;

  // World-space box around the collider.
  Bounds WorldBounds() const;
  // The box the physics world's tree tests before this collider: around everything a ray can
  // hit here, widened for the rounding of the ray's trip into local space.
  Bounds BroadPhaseBounds() const;

  // Changes of any collider's shape so far (the broad phase refreshes its boxes when it moves).
  static uint64_t ShapeChangeCount();

 protected:
  // In local space: origin and direction already transformed (direction not normalised, so
  // the parameter t is the world distance). Return the nearest t in [0, maxT] with the local
  // normal, triangle index and uv; false when nothing is hit.
  struct LocalHit {
    float t = 0.0f;
    Vector3 normal{};
    int triangleIndex = -1;
    Vector3 barycentric{};
    Vector2 uv{};
  };
  virtual bool RaycastLocal(Vector3 origin, Vector3 direction, float maxT, LocalHit& hit) const = 0;
  virtual Bounds LocalBounds() const = 0;
  // Local box of what RaycastLocal can hit (LocalBounds unless a shape knows better).
  virtual Bounds RayBounds() const { return LocalBounds(); }
  // The shape's faces as triangles in local space, at least those whose boxes meet `box`
  // (local space too), with their triangle index (-1 where the shape has none).
  using TriangleVisitor = std::function<void(int index, Vector3 a, Vector3 b, Vector3 c)>;
  virtual void TrianglesNear(const Bounds& box, const TriangleVisitor& visit) const = 0;
  // Setters that change RayBounds call this.
  static void ShapeChanged();

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct CachedMatrices {
    unsigned transformVersion = 0;
    Matrix4x4 localToWorld{};
    Matrix4x4 worldToLocal{};
  };
  const CachedMatrices& Matrices() const;
  mutable CachedMatrices cache;
};

}  // namespace jw
