// What a ray cast found. `collider` is valid until the end of the frame (objects are freed
// there); keep a Handle if you need it longer. Mesh hits carry the hit triangle, its
// barycentric weights and the texture coordinate interpolated from the mesh's first UV set;
// box and plane hits have triangleIndex -1 and a texture coordinate of (0, 0).
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace jw {

class Collider;
class Transform;

struct RaycastHit {
  Vector3 point{};
  Vector3 normal{};     // world space, unit length, facing the ray
  float distance = 0.0f;
  Collider* collider = nullptr;
  int triangleIndex = -1;
  Vector3 barycentricCoordinate{};  // weights of the triangle's three corners
  Vector2 textureCoord{};

  Transform* GetTransform() const;
};

}  // namespace jw
