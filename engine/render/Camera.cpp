/*
 * Maps between world positions, the 0 to 1 viewport and screen pixels for a perspective camera,
 * and picks the main one from the cameras listed in RenderWorld. Both directions share one scale:
 * at depth 1 the half-height is the tangent of half the field of view, and the half-width is that
 * times the aspect, so a change to one must be mirrored in the other.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderWorld.h"

namespace jw {

Camera* Camera::Main() {
  if (!Engine::HasCurrent()) return nullptr;
  const auto& cameras = Engine::Get().Service<RenderWorld>().Cameras();
  for (Camera* c : cameras) {
    if (c->mainCamera && !c->IsDestroyRequested()) return c;
  }
  for (Camera* c : cameras) {
    if (!c->IsDestroyRequested()) return c;
  }
  return nullptr;
}

int Camera::PixelWidth() const {
  if (overrideWidth > 0) return overrideWidth;
  // The floor of 1 keeps the aspect from dividing by zero when the input reports no size.
  return std::max(1, Engine::Get().Service<Input>().ScreenWidth());
}

int Camera::PixelHeight() const {
  if (overrideHeight > 0) return overrideHeight;
  return std::max(1, Engine::Get().Service<Input>().ScreenHeight());
}

float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const {
  return ViewportPointToRay({screenPoint.x / static_cast<float>(PixelWidth()),
                             screenPoint.y / static_cast<float>(PixelHeight()), 0.0f});
}

Ray Camera::ViewportPointToRay(Vector3 vp) const {
  const Transform& t = GetTransform();
  const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  // With a 90 degree field and aspect 2, viewport (0.75, 0.5) gives x = 0.5 * 1 * 2 = 1 and y = 0,
  // so the local direction is (1, 0, 1).
  const float x = (vp.x * 2.0f - 1.0f) * tanHalf * Aspect();
  const float y = (vp.y * 2.0f - 1.0f) * tanHalf;
  const Quaternion r = t.Rotation();
  const Vector3 dir = r * Vector3{x, y, 1.0f};
  return Ray(t.Position(), dir);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Transform& t = GetTransform();
  const Vector3 local = Quaternion::Inverse(t.Rotation()) * (world - t.Position());
  const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  // A point level with the camera would divide by almost zero, so it gets the viewport centre.
  // Points behind keep a negative z, which callers must check because their x and y come out
  // mirrored.
  if (std::fabs(local.z) < 1.0e-12f) return {0.5f, 0.5f, local.z};
  const float x = local.x / (local.z * tanHalf * Aspect());
  const float y = local.y / (local.z * tanHalf);
  return {(x + 1.0f) * 0.5f, (y + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector3 vp = WorldToViewportPoint(world);
  return {vp.x * static_cast<float>(PixelWidth()), vp.y * static_cast<float>(PixelHeight()), vp.z};
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
  const Transform& t = GetTransform();
  return Matrix4x4::LookAtView(t.Position(), t.Rotation());
}

Matrix4x4 Camera::ProjectionMatrix() const { return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClip, farClip); }

void Camera::OnEnable() { Engine::Get().Service<RenderWorld>().Add(this); }
void Camera::OnDisable() { Engine::Get().Service<RenderWorld>().Remove(this); }

}  // namespace jw
