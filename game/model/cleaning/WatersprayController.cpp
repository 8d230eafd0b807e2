/*
 * Sweeps a fan of parallel rays each frame and moves the splash to the closest surface they meet.
 * Start has to measure the authored splash before the first Update moves and rescales it, since
 * those measurements set the ray length and the base scale. Update then keeps the best hit as it
 * goes, applying each improvement at once, and hides the splash if none came.
 */
#include "game/model/cleaning/WatersprayController.h"

#include "engine/physics/Physics.h"

void WatersprayController::Start() {
  jw::SceneObject* splash = waterSplash.Get();
  if (splash != nullptr) {
    maxDistance = jw::Vector3::Distance(GetTransform().Position(), splash->GetTransform().Position());
    // Each frame scales from this stored value; scaling the current one instead would compound the
    // width from frame to frame.
    waterSplashDefaultScale = splash->GetTransform().LocalScale();
    waterSplashMeshrenderer = splash->GetComponent<jw::MeshRenderer>();
  }
  if (jw::MeshRenderer* r = waterSplashMeshrenderer.Get()) r->SetEnabled(false);
  if (jw::ParticleSystem* p = waterSplashParticle.Get()) p->Stop();
}

void WatersprayController::Update() {
  const jw::SceneObject* startObject = raycastScanStart.Get();
  const jw::SceneObject* endObject = raycastScanEnd.Get();
  const jw::Vector3 s = startObject != nullptr ? startObject->GetTransform().Position() : GetTransform().Position();
  // Without an end object the scan line shrinks to a point, and all rays start at s.
  const jw::Vector3 e = endObject != nullptr ? endObject->GetTransform().Position() : s;
  const float length = (e - s).Magnitude();
  const jw::Vector3 direction = length > 0.00001f ? (e - s) / length : jw::Vector3::Zero();
  // A rayCount of 0 would divide by zero: all rays then start at S.
  const jw::Vector3 step = rayCount > 0 ? direction * (length / static_cast<float>(rayCount)) : jw::Vector3::Zero();

  const jw::Transform& self = GetTransform();
  const jw::Vector3 forward = self.Forward();
  float best = kNoHit;
  for (int i = 0; i <= rayCount; ++i) {
    jw::RaycastHit hit;
    if (!jw::Physics::Raycast(s + step * static_cast<float>(i), forward, maxDistance, layerToHit, hit)) continue;
    // The comparison is strict, so of two equally near hits the earlier ray keeps the splash.
    if (!(hit.distance < best)) continue;
    if (jw::MeshRenderer* r = waterSplashMeshrenderer.Get()) r->SetEnabled(true);
    if (jw::SceneObject* splash = waterSplash.Get()) {
      // On the line of the spray's own centre, whichever ray found the surface.
      splash->GetTransform().SetPosition(self.Position() + forward * hit.distance + hit.normal * 0.01f);
      // The curve is read at the share of the reach, so a hit at 2.5 of 10 evaluates it at 0.25.
      // Only the x scale changes.
      const float w = waterHitXScaleCurve.Evaluate(maxDistance > 0.0f ? hit.distance / maxDistance : 0.0f);
      splash->GetTransform().SetLocalScale(
          {w * waterSplashDefaultScale.x, waterSplashDefaultScale.y, waterSplashDefaultScale.z});
    }
    if (jw::ParticleSystem* p = waterSplashParticle.Get()) {
      if (!p->IsPlaying()) p->Play();
    }
    best = hit.distance;
    hitPoint = self.Position() + forward * hit.distance;
    hitNormal = hit.normal;
  }
  // `best` changes only when a hit is accepted, so the exact comparison is reliable. On a miss
  // hitPoint and hitNormal keep their older values, so readers need to check HasHit() first.
  hasHit = best != kNoHit;
  if (!hasHit) {
    if (jw::ParticleSystem* p = waterSplashParticle.Get()) p->Stop();
    if (jw::MeshRenderer* r = waterSplashMeshrenderer.Get()) r->SetEnabled(false);
  }
}
