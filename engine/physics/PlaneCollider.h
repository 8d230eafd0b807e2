// Plane collider: a flat rectangle in the object's local XZ plane through `center`, `size`
// wide (x) and deep (z), facing local +Y. Hit from both sides; the hit normal faces the ray.
// A size of 0 on both axes makes it unbounded. No texture coordinate.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/physics/Collider.h"

namespace jw {

class PlaneCollider : public Collider {
 public:
  Vector3 Center() const { return center; }
  void SetCenter(Vector3 c) {
    center = c;
    ShapeChanged();
  }
  Vector2 Size() const { return size; }
  void SetSize(Vector2 s) {
    size = s;
    ShapeChanged();
  }
  bool Unbounded() const { return size.x <= 0.0f && size.y <= 0.0f; }

 protected:
  bool RaycastLocal(Vector3 origin, Vector3 direction, float maxT, LocalHit& hit) const override;
  Bounds LocalBounds() const override;
  void TrianglesNear(const Bounds& box, const TriangleVisitor& visit) const override;

 private:
  Vector3 center{};
  Vector2 size{10.0f, 10.0f};
};

}  // namespace jw
