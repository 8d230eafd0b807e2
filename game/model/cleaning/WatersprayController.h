// The visible side of the water jet, on the spray object the hose shows while the water runs.
// Every frame it casts `rayCount` + 1 parallel rays along its forward from points spread over
// the scan line, and puts the splash (mesh and particles) on the nearest surface found, just
// off it, widened by a curve of the distance; with no hit the splash is hidden and its
// particles stopped. The frame's hit (its point on the spray's centre line and the surface's
// normal) stays readable for the water's look. Cleans nothing. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

class WatersprayController : public jw::Component {
 public:
  // Authored.
  jw::LayerMask layerToHit = jw::LayerMask::DefaultRaycastLayers;
  jw::AnimationCurve waterHitXScaleCurve = jw::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
  jw::Handle<jw::SceneObject> waterSprayTip;
  jw::Handle<jw::SceneObject> waterSplash;
  jw::Handle<jw::ParticleSystem> waterSplashParticle;
  jw::Handle<jw::SceneObject> raycastScanStart;
  jw::Handle<jw::SceneObject> raycastScanEnd;
  int rayCount = 5;
  // Replaced at start by the authored distance from the spray to the splash.
  float maxDistance = 10.0f;

  jw::MeshRenderer* WaterSplashMeshrenderer() const { return waterSplashMeshrenderer.Get(); }
  jw::Vector3 WaterSplashDefaultScale() const { return waterSplashDefaultScale; }
  // This frame's nearest hit, if any: where the splash sits (on the surface, not off it) and
  // the surface's normal there.
  bool HasHit() const { return hasHit; }
  jw::Vector3 HitPoint() const { return hitPoint; }
  jw::Vector3 HitNormal() const { return hitNormal; }

 protected:
  void Start() override;
  void Update() override;

 private:
  // No hit yet; a hit this far or farther never counts.
  static constexpr float kNoHit = 150.0f;

  jw::Handle<jw::MeshRenderer> waterSplashMeshrenderer;
  jw::Vector3 waterSplashDefaultScale{1.0f, 1.0f, 1.0f};
  bool hasHit = false;
  jw::Vector3 hitPoint{};
  jw::Vector3 hitNormal{0.0f, 0.0f, -1.0f};
};
