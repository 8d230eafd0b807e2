// Box collider: a box of `size` around `center`, both in the object's local space. A ray that
// starts inside the box does not hit it. No texture coordinate.
#pragma once

#include "engine/physics/Collider.h"

namespace jw {

class BoxCollider : public Collider {
 public:
  Vector3 Center() const { return center; }
  void SetCenter(Vector3 c) {
    center = c;
    ShapeChanged();
  }
  Vector3 Size() const { return size; }
  void SetSize(Vector3 s) {
    size = s;
    ShapeChanged();
  }

 protected:
  bool RaycastLocal(Vector3 origin, Vector3 direction, float maxT, LocalHit& hit) const override;
  Bounds LocalBounds() const override;
  void TrianglesNear(const Bounds& box, const TriangleVisitor& visit) const override;

 private:
  Vector3 center{};
  Vector3 size{1.0f, 1.0f, 1.0f};
};

}  // namespace jw
