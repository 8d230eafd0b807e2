// A perspective camera on a scene object: looks along its transform's forward (+Z), up along
// its up. Enabled cameras on active objects are listed in the RenderWorld service.
//
// Camera::Main(): the first listed camera marked as main camera (SetMainCamera(true)); when
// none is marked, the first listed camera; none when there is no camera.
// Screen points are pixels with the origin at the bottom-left of the window (as pointer
// events); the screen size comes from the engine's Input service unless set on the camera.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace jw {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  static Camera* Main();

  bool IsMainCamera() const { return mainCamera; }
  void SetMainCamera(bool value) { mainCamera = value; }

  // Vertical field of view in degrees.
  float FieldOfView() const { return fieldOfView; }
  void SetFieldOfView(float degrees) { fieldOfView = degrees; }
  float NearClipPlane() const { return nearClip; }
  void SetNearClipPlane(float d) { nearClip = d; }
  float FarClipPlane() const { return farClip; }
  void SetFarClipPlane(float d) { farClip = d; }
  // Draw order: lower first.
  float Depth() const { return depth; }
  void SetDepth(float d) { depth = d; }
  CameraClearFlags ClearFlags() const { return clearFlags; }
  void SetClearFlags(CameraClearFlags f) { clearFlags = f; }
  Color BackgroundColor() const { return backgroundColor; }
  void SetBackgroundColor(Color c) { backgroundColor = c; }
  // Layers drawn (bit per layer).
  int CullingMask() const { return cullingMask; }
  void SetCullingMask(int mask) { cullingMask = mask; }

  // Pixel size of the view: the override when set (> 0), else the Input service's screen.
  int PixelWidth() const;
  int PixelHeight() const;
  void SetPixelSizeOverride(int width, int height) {
    overrideWidth = width;
    overrideHeight = height;
  }
  float Aspect() const;

  // Ray from the camera's position through a screen pixel (z is ignored).
  Ray ScreenPointToRay(Vector3 screenPoint) const;
  Ray ScreenPointToRay(Vector2 screenPoint) const { return ScreenPointToRay(Vector3{screenPoint.x, screenPoint.y, 0.0f}); }
  // Viewport: (0, 0) bottom-left to (1, 1) top-right.
  Ray ViewportPointToRay(Vector3 viewportPoint) const;
  // x, y in pixels; z the distance in front of the camera along its forward.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;

  // For the drawing backend: world to camera space (camera forward is +Z, left-handed) and
  // camera space to OpenGL clip space (depth -1..1), from the field of view, aspect and planes.
  Matrix4x4 WorldToCameraMatrix() const;
  Matrix4x4 ProjectionMatrix() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool mainCamera = false;
  float fieldOfView = 60.0f;
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  float depth = 0.0f;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  int cullingMask = ~0;
  int overrideWidth = 0;
  int overrideHeight = 0;
};

}  // namespace jw
