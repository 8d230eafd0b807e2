// Ray casts against the colliders of the current engine (its PhysicsWorld service).
// Raycast returns the nearest hit within maxDistance among enabled colliders on active
// objects whose layer is in `layerMask`; a zero direction, a negative or NaN distance hits
// nothing. The direction need not be unit length (it is normalised).
// CapsuleContacts finds the faces within a capsule (a segment and a radius; a sphere when the
// ends meet), each with its nearest points: the ground for moving a body without letting it
// into anything. Faces count from both sides.
#pragma once

#include <limits>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SurfaceContact.h"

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
  // Appends one contact per face within `radius` of segment a-b; returns whether any.
  static bool CapsuleContacts(Vector3 a, Vector3 b, float radius, int layerMask, std::vector<SurfaceContact>& out);
  static std::vector<SurfaceContact> CapsuleContacts(Vector3 a, Vector3 b, float radius,
                                                     int layerMask = DefaultRaycastLayers) {
    std::vector<SurfaceContact> out;
    CapsuleContacts(a, b, radius, layerMask, out);
    return out;
  }
  // Whether anything lies within the capsule (or sphere).
  static bool CheckCapsule(Vector3 a, Vector3 b, float radius, int layerMask = DefaultRaycastLayers);
  static bool CheckSphere(Vector3 center, float radius, int layerMask = DefaultRaycastLayers) {
    return CheckCapsule(center, center, radius, layerMask);
  }
  // Every hit within maxDistance, nearest first.
  static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                            int layerMask = DefaultRaycastLayers);
};

}  // namespace jw
