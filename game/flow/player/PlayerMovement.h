// The player's first-person body and head. Walks the body in the horizontal plane from a stick
// vector, turns the body (yaw) and tilts the head (pitch, within `angleLimit` of the level's
// start pitch) from look deltas, keeps the body 1 unit above the ground with a downward ray
// every physics step, and sets the eye height for crouching. Reads no input itself: the touch
// controls feed it, the level controller places it, the HUD crouches it.
// Scene singleton; main thread only. Walking does not collide with anything.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "game/model/state/PlayerBody.h"
#include "game/model/util/Singleton.h"

class PlayerMovement : public Singleton<PlayerMovement> {
 public:
  static constexpr float kBodyHeightAboveGround = PlayerBody::kBodyHeightAboveGround;
  static constexpr float kStandingHeadOffset = PlayerBody::kStandingHeadOffset;
  static constexpr float kCrouchedHeadOffset = PlayerBody::kCrouchedHeadOffset;
  static constexpr float EyeHeight(bool _isCrouched) { return PlayerBody::EyeHeight(_isCrouched); }

  // The body's object: position and yaw (local Euler y). Authored.
  jw::Handle<jw::SceneObject> playerTransform;
  // Layers the ground ray may hit. Authored.
  jw::LayerMask groundMask = jw::LayerMask::DefaultRaycastLayers;
  // The head's object, a child of the body: pitch (local Euler x) and eye height. Authored.
  jw::Handle<jw::SceneObject> playerHeadTransform;
  float maxMoveSpeed = 5.0f;
  float maxRotationSpeed = 100.0f;
  float rotationSensivity = 40.0f;
  float angleLimit = 45.0f;
  // Authored but consulted by nothing: the pitch limit is angleLimit both ways.
  float angleLimitDown = 60.0f;
  float xMove = 0.0f;
  float yMove = 0.0f;
  float xRotation = 0.0f;
  float yRotation = 0.0f;
  // The level's speed multiplier; 0 until a level sets it, so the body cannot walk before.
  float multipler = 0.0f;
  // Authored but consulted by nothing: dragging up always looks up.
  bool invertYAxis = false;
  jw::Vector3 initialEulerAngles{};
  jw::Vector3 initialHeadEulerAngles{};

  // A look drag turns rotationSensivity x this degrees per pixel (the turn it gave at 60
  // frames a second when it was scaled by the frame time).
  static constexpr float kLookFrameTime = 1.0f / 60.0f;
  // A stick held fully over turns like a drag of this many pixels every 1/60 s.
  static constexpr float kStickPixelsPerFrame = 14.0f;

  // Every frame from the stick: x sideways, y forwards.
  void MoveCamera(jw::Vector3 _direction);
  // On every look drag, in screen pixels: x turns, y tilts. The angle depends on the pixels only.
  void RotateCamera(jw::Vector3 _touchDistance);
  // Every frame a look stick is held, -1..1 per axis: turns at a rate, so by the frame's time.
  void RotateCameraWithStick(jw::Vector2 _stick);
  void SetInitialPosition(jw::Vector3 _position);
  void SetInitialRotation(jw::Vector3 _rotation);
  void SetInitialAngle();
  void SetCameraHeight(bool _isCrouched);
  void SetMovementSpeedMultipler(float _multipler);

  jw::Transform* Body() const;
  jw::Transform* Head() const;

 protected:
  void FixedUpdate() override;
};
