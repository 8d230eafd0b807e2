#include "game/flow/player/PlayerMovement.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/model/save/PlayerSettings.h"

jw::Transform* PlayerMovement::Body() const {
  jw::SceneObject* o = playerTransform.Get();
  return o != nullptr ? &o->GetTransform() : nullptr;
}

jw::Transform* PlayerMovement::Head() const {
  jw::SceneObject* o = playerHeadTransform.Get();
  return o != nullptr ? &o->GetTransform() : nullptr;
}

void PlayerMovement::MoveCamera(jw::Vector3 _direction) {
  jw::Transform* body = Body();
  if (body == nullptr) return;
  const jw::Vector3 right = body->Right();
  const jw::Vector3 forward = body->Forward();
  const float s = maxMoveSpeed * multipler;
  const float dt = jw::Time::DeltaTime();
  // Unnormalised and without a vertical part: the body never pitches, so this stays level.
  const jw::Vector3 offset{dt * s * (forward.x * _direction.y + right.x * _direction.x), 0.0f,
                           dt * s * (forward.z * _direction.y + right.z * _direction.x)};
  body->SetPosition(body->Position() + offset);
}

void PlayerMovement::RotateCamera(jw::Vector3 _touchDistance) {
  // A drag is a distance, not a speed: the same pixels turn the view the same angle at any frame
  // rate (as they did at kLookFrameTime a frame), so a slow frame does not swing the view further.
  // The player's own look settings scale and flip the authored sensitivity.
  const float sensitivity = rotationSensivity * PlayerSettings::LookSensitivity();
  const float pitchSign = PlayerSettings::InvertLook() ? -1.0f : 1.0f;
  xMove = std::clamp(sensitivity * _touchDistance.x * kLookFrameTime, -maxRotationSpeed, maxRotationSpeed);
  yRotation += xMove;
  yMove = std::clamp(pitchSign * sensitivity * _touchDistance.y * kLookFrameTime, -maxRotationSpeed, maxRotationSpeed);
  xRotation = std::clamp(xRotation - yMove, -angleLimit, angleLimit);
  if (jw::Transform* body = Body()) {
    body->SetLocalEulerAngles({initialEulerAngles.x, initialEulerAngles.y + yRotation, initialEulerAngles.z});
  }
  if (jw::Transform* head = Head()) {
    // Euler angles read back in [0, 360): a start pitch of -10 comes back as 350.
    float p = xRotation + initialHeadEulerAngles.x;
    if (p > 180.0f) p -= 360.0f;
    head->SetLocalEulerAngles({p, initialHeadEulerAngles.y, initialHeadEulerAngles.z});
  }
}

void PlayerMovement::RotateCameraWithStick(jw::Vector2 _stick) {
  // A held stick is a speed: its turn grows with the frame's time.
  const float frames = jw::Time::DeltaTime() / kLookFrameTime;
  RotateCamera({_stick.x * kStickPixelsPerFrame * frames, _stick.y * kStickPixelsPerFrame * frames, 0.0f});
}

void PlayerMovement::SetInitialPosition(jw::Vector3 _position) {
  if (jw::Transform* body = Body()) body->SetPosition(_position);
}

void PlayerMovement::SetInitialRotation(jw::Vector3 _rotation) {
  if (jw::Transform* body = Body()) {
    const jw::Vector3 e = body->LocalEulerAngles();
    body->SetLocalEulerAngles({e.x, _rotation.y, e.z});
  }
  if (jw::Transform* head = Head()) {
    const jw::Vector3 e = head->LocalEulerAngles();
    head->SetLocalEulerAngles({_rotation.x, e.y, e.z});
  }
  SetInitialAngle();
}

void PlayerMovement::SetInitialAngle() {
  xRotation = 0.0f;
  yRotation = 0.0f;
  if (jw::Transform* body = Body()) initialEulerAngles = body->LocalEulerAngles();
  if (jw::Transform* head = Head()) initialHeadEulerAngles = head->LocalEulerAngles();
}

void PlayerMovement::SetCameraHeight(bool _isCrouched) {
  if (jw::Transform* head = Head()) {
    head->SetLocalPosition({0.0f, _isCrouched ? kCrouchedHeadOffset : kStandingHeadOffset, 0.0f});
  }
}

void PlayerMovement::SetMovementSpeedMultipler(float _multipler) { multipler = _multipler; }

void PlayerMovement::FixedUpdate() {
  jw::Transform* body = Body();
  jw::Transform* head = Head();
  if (body == nullptr || head == nullptr) return;
  const jw::Vector3 origin = head->Position() + jw::Vector3{0.0f, 2.0f, 0.0f};
  jw::RaycastHit hit;
  if (jw::Physics::Raycast(origin, jw::Vector3::Down(), 10.0f, groundMask, hit)) {
    const jw::Vector3 p = body->Position();
    body->SetPosition({p.x, hit.point.y + kBodyHeightAboveGround, p.z});
  }
}
