// The player's first-person body and head. Walks the body in the horizontal plane from a stick
// vector, turns the body (yaw) and tilts the head (pitch, within `angleLimit` of the level's
// start pitch) from look deltas, keeps the body 1 unit above the ground with a downward ray
// every physics step, and sets the eye height for crouching. Reads no input itself: the touch
// controls feed it, the level controller places it, the HUD crouches it.
// The body is an upright capsule of kBodyRadius from just above the ground up to the eye (the
// camera is the centre of its top): a walk slides along whatever the colliders on `bodyMask`
// put in its way and never enters it, at any frame time and speed. The camera's near plane
// stays inside that capsule at any window shape, so it never cuts into a mesh.
// Scene singleton; main thread only.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SurfaceContact.h"
#include "game/model/state/PlayerBody.h"
#include "game/model/util/Singleton.h"

class PlayerMovement : public Singleton<PlayerMovement> {
 public:
  static constexpr float kBodyHeightAboveGround = jetwash::PlayerBody::kBodyHeightAboveGround;
  static constexpr float kStandingHeadOffset = jetwash::PlayerBody::kStandingHeadOffset;
  static constexpr float kCrouchedHeadOffset = jetwash::PlayerBody::kCrouchedHeadOffset;
  static constexpr float EyeHeight(bool _isCrouched) { return jetwash::PlayerBody::EyeHeight(_isCrouched); }
  static constexpr float kBodyRadius = jetwash::PlayerBody::kBodyRadius;
  // The capsule's lowest point stands this far above the ground: lower things are stepped over
  // (the ground ray starts here, so it never lands on anything the body could not walk onto).
  static constexpr float kFootClearance = 0.1f;
  // A walk is cut into steps no longer than this, each settled before the next: a quarter of
  // the radius cannot carry the body past any face it could reach.
  static constexpr float kMaxStep = kBodyRadius * 0.25f;
  // More steps than this in one frame (a very long frame at a high speed) drop the rest.
  static constexpr int kMaxSteps = 64;
  // Walking into a face within this angle of head-on stops the body instead of sliding it:
  // pressing against the object or a wall holds still (a slide would be slow and drift anyway).
  static constexpr float kHoldAngle = 20.0f;
  // The near plane's corners stay within this distance of the eye (half the radius).
  static constexpr float kNearReach = kBodyRadius * 0.5f;
  static constexpr float kNearClip = 0.05f;
  // The near distance whose plane corners lie within kNearReach of the eye, at most kNearClip.
  static float NearClipFor(float verticalFovDegrees, float aspect);

  // The body's object: position and yaw (local Euler y). Authored.
  jw::Handle<jw::SceneObject> playerTransform;
  // Layers the ground ray may hit. Authored.
  jw::LayerMask groundMask = jw::LayerMask::DefaultRaycastLayers;
  // The head's object, a child of the body: pitch (local Euler x) and eye height. Authored.
  jw::Handle<jw::SceneObject> playerHeadTransform;
  // Layers the body cannot enter (the room, its furniture, the object).
  jw::LayerMask bodyMask = jw::LayerMask::DefaultRaycastLayers;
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

  // The captured mouse turns this many degrees per count at look speed 1: at a common 800
  // counts per inch, a 20 cm hand move is about 6300 counts and turns about 90 degrees.
  static constexpr float kMouseDegreesPerCount = 0.0143f;

  // Every frame from the stick: x sideways, y forwards.
  void MoveCamera(jw::Vector3 _direction);
  // On every look drag, in screen pixels: x turns, y tilts. The angle depends on the pixels only.
  void RotateCamera(jw::Vector3 _touchDistance);
  // Every frame a look stick is held, -1..1 per axis: turns at a rate, so by the frame's time.
  void RotateCameraWithStick(jw::Vector2 _stick);
  // The captured mouse moved by `_counts` (x right, y up): kMouseDegreesPerCount each, scaled
  // and flipped by the player's look settings like a drag.
  void RotateCameraWithMouse(jw::Vector2 _counts);
  void SetInitialPosition(jw::Vector3 _position);
  void SetInitialRotation(jw::Vector3 _rotation);
  void SetInitialAngle();
  // Crouching is at once; standing up waits until the body has room for it (under something
  // low, the eye stays down until the body has walked out).
  void SetCameraHeight(bool _isCrouched);
  void SetMovementSpeedMultipler(float _multipler);

  jw::Transform* Body() const;
  jw::Transform* Head() const;
  // Whether the body overlaps nothing on bodyMask (within a millimetre) where it stands.
  bool BodyIsClear() const;

 protected:
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  // The capsule's axis at body position `p` with the head at its offset `head`.
  struct Axis {
    jw::Vector3 bottom, top;
  };
  Axis AxisAt(jw::Vector3 p, float head) const;
  float HeadOffset() const;
  // Moves the body by a horizontal offset, sliding along what is in the way.
  void Walk(jw::Vector3 offset);
  // Pushes `p` out of everything it overlaps, sideways only; false when it cannot get clear.
  bool Settle(jw::Vector3& p, jw::Vector3 direction);
  bool ClearAt(jw::Vector3 p, float head, float tolerance) const;
  void TryToStand();

  bool standWanted = false;
  std::vector<jw::SurfaceContact> contacts;  // reused by Settle
};
