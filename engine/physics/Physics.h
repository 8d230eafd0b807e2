// Ray casts against the colliders of the current engine (its PhysicsWorld service).
// Raycast returns the nearest hit within maxDistance among enabled colliders on active
// objects whose layer is in `layerMask`; a zero direction, a negative or NaN distance hits
// nothing. The direction need not be unit length (it is normalised).
#pragma once

#include <limits>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace jw {

struct Physics {
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr int AllLayers = LayerMask::AllLayers;
  static constexpr int IgnoreRaycastLayer = LayerMask::IgnoreRaycastLayer;
  static constexpr int DefaultRaycastLayers = LayerMask::DefaultRaycastLayers;

  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& out);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& out, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers) {
    return Raycast(origin, direction, maxDistance, layerMask, out);
  }
  static bool Raycast(const Ray& ray, RaycastHit& out, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, out);
  }
  // Every hit within maxDistance, nearest first.
  static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                            int layerMask = DefaultRaycastLayers);
};

}  // namespace jw
