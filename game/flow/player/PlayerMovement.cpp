#include "game/flow/player/PlayerMovement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/ClosestPoints.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/model/save/PlayerSettings.h"

jw::Transform* PlayerMovement::Body() const {
  jw::SceneObject* o = playerTransform.Get();
  return o != nullptr ? &o->GetTransform() : nullptr;
}

jw::Transform* PlayerMovement::Head() const {
  jw::SceneObject* o = playerHeadTransform.Get();
  return o != nullptr ? &o->GetTransform() : nullptr;
}

namespace {

// Contacts nearer than this count as touching, not overlapping.
constexpr float kSkin = 1e-4f;
// A body overlapping something by more than this after settling has not got clear.
constexpr float kTolerance = 1e-3f;
constexpr int kSettleRounds = 8;
constexpr float kDegToRad = 0.017453292519943295f;

}  // namespace

float PlayerMovement::NearClipFor(float verticalFovDegrees, float aspect) {
  const float t = std::tan(std::clamp(verticalFovDegrees, 1.0f, 179.0f) * 0.5f * kDegToRad);
  const float a = std::isfinite(aspect) && aspect > 0.0f ? aspect : 1.0f;
  // A corner of the near plane at distance n lies n * sqrt(1 + t^2 + (t a)^2) from the eye.
  const float corner = std::sqrt(1.0f + t * t + t * t * a * a);
  return std::min(kNearClip, kNearReach / corner);
}

float PlayerMovement::HeadOffset() const {
  const jw::Transform* head = Head();
  return head != nullptr ? head->LocalPosition().y : kStandingHeadOffset;
}

PlayerMovement::Axis PlayerMovement::AxisAt(jw::Vector3 p, float head) const {
  // The body floats kBodyHeightAboveGround over the ground; the axis runs from a radius above
  // the foot clearance to the eye.
  const float bottom = p.y - kBodyHeightAboveGround + kFootClearance + kBodyRadius;
  return {{p.x, std::min(bottom, p.y + head), p.z}, {p.x, p.y + head, p.z}};
}

bool PlayerMovement::ClearAt(jw::Vector3 p, float head, float tolerance) const {
  const Axis axis = AxisAt(p, head);
  return !jw::Physics::CheckCapsule(axis.bottom, axis.top, kBodyRadius - tolerance, bodyMask);
}

bool PlayerMovement::BodyIsClear() const {
  const jw::Transform* body = Body();
  return body == nullptr || ClearAt(body->Position(), HeadOffset(), kTolerance);
}

// Sideways only: the ground decides the height. For an upright axis the distance to a point c
// is sqrt(h^2 + v^2), with h across and v above or below the axis's ends, and v does not change
// as the body moves sideways; so each contact asks for h >= sqrt(r^2 - v^2), which one push
// along the ground gives exactly. Pushes are applied one after another and repeated, which
// settles corners too.
bool PlayerMovement::Settle(jw::Vector3& p, jw::Vector3 direction) {
  const float head = HeadOffset();
  const float r = kBodyRadius;
  const float hold = std::cos(kHoldAngle * kDegToRad);
  for (int round = 0; round < kSettleRounds; ++round) {
    const Axis axis = AxisAt(p, head);
    contacts.clear();
    if (!jw::Physics::CapsuleContacts(axis.bottom, axis.top, r, bodyMask, contacts)) return true;
    bool pushed = false;
    float worst = 0.0f;
    for (const jw::SurfaceContact& contact : contacts) {
      // Measured again from where the pushes so far have put the body: the face's nearest
      // point moves with it (a wall's along the wall).
      const Axis now = AxisAt(p, head);
      jw::Vector3 onAxis, point;
      jw::ClosestPointsSegmentTriangle(now.bottom, now.top, contact.corners[0], contact.corners[1], contact.corners[2],
                                       onAxis, point);
      const float v = std::max({0.0f, now.bottom.y - point.y, point.y - now.top.y});
      if (v >= r) continue;
      const float reach = std::sqrt(r * r - v * v);
      const float wx = p.x - point.x, wz = p.z - point.z;
      const float across = std::sqrt(wx * wx + wz * wz);
      const float depth = reach - across;
      if (depth <= kSkin) continue;
      float nx, nz;
      if (across > 1e-6f) {
        nx = wx / across;
        nz = wz / across;
      } else {
        // On the axis: out through the face's front, if it has a side to push to.
        const jw::Vector3 n = contact.normal;
        const float length = std::sqrt(n.x * n.x + n.z * n.z);
        if (length < 1e-3f) continue;
        nx = n.x / length;
        nz = n.z / length;
      }
      worst = std::max(worst, depth);
      pushed = true;
      const float towards = -(nx * direction.x + nz * direction.z);
      if (towards > hold) {
        // Nearly head-on: back the way it came, to just touching, rather than sideways.
        const float along = wx * direction.x + wz * direction.z;
        const float back = along + std::sqrt(std::max(0.0f, along * along + reach * reach - across * across));
        p.x -= direction.x * back;
        p.z -= direction.z * back;
      } else {
        p.x += nx * depth;
        p.z += nz * depth;
      }
    }
    // Nothing left to push; what could not be pushed (a face right over the head) still counts.
    if (!pushed || (worst <= kTolerance && round > 0)) break;
  }
  return ClearAt(p, head, kTolerance);
}

void PlayerMovement::Walk(jw::Vector3 offset) {
  jw::Transform* body = Body();
  if (body == nullptr) return;
  const float length = std::sqrt(offset.x * offset.x + offset.z * offset.z);
  if (!(length > 0.0f) || !std::isfinite(length)) return;
  jw::Vector3 p = body->Position();
  if (Head() == nullptr) return;
  if (!ClearAt(p, HeadOffset(), kTolerance)) {
    // Put where it overlaps something (placed there, not walked): pushed out when a push frees
    // it, else it walks freely until it is out.
    jw::Vector3 freed = p;
    if (!Settle(freed, {})) {
      body->SetPosition(p + jw::Vector3{offset.x, 0.0f, offset.z});
      return;
    }
    p = freed;
  }
  const jw::Vector3 direction{offset.x / length, 0.0f, offset.z / length};
  const int steps = std::min(kMaxSteps, static_cast<int>(std::ceil(length / kMaxStep)));
  const float stepLength = std::min(length / static_cast<float>(steps), kMaxStep);
  for (int i = 0; i < steps; ++i) {
    jw::Vector3 next = p + direction * stepLength;
    if (!Settle(next, direction)) break;
    p = next;
  }
  body->SetPosition(p);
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
  Walk(offset);
  TryToStand();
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

void PlayerMovement::RotateCameraWithMouse(jw::Vector2 _counts) {
  if (rotationSensivity <= 0.0f) return;
  // As the drag's pixels that turn the same angle, so settings and limits apply alike.
  const float pixelsPerCount = kMouseDegreesPerCount / (rotationSensivity * kLookFrameTime);
  RotateCamera({_counts.x * pixelsPerCount, _counts.y * pixelsPerCount, 0.0f});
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
  jw::Transform* head = Head();
  if (head == nullptr) return;
  standWanted = !_isCrouched;
  if (_isCrouched) {
    // A shorter body overlaps nothing the taller one did not.
    head->SetLocalPosition({0.0f, kCrouchedHeadOffset, 0.0f});
    return;
  }
  TryToStand();
}

void PlayerMovement::TryToStand() {
  if (!standWanted) return;
  jw::Transform* head = Head();
  const jw::Transform* body = Body();
  if (head == nullptr || body == nullptr) return;
  if (ClearAt(body->Position(), kStandingHeadOffset, kTolerance) || !ClearAt(body->Position(), HeadOffset(), kTolerance)) {
    head->SetLocalPosition({0.0f, kStandingHeadOffset, 0.0f});
    standWanted = false;
  }
}

void PlayerMovement::SetMovementSpeedMultipler(float _multipler) { multipler = _multipler; }

void PlayerMovement::FixedUpdate() {
  jw::Transform* body = Body();
  jw::Transform* head = Head();
  if (body == nullptr || head == nullptr) return;
  // From the body's foot clearance down to 8 units below the eye: the ray never starts above
  // anything (the object's roof, a shelf over a crouched body), so it only finds what the body
  // could step onto.
  const jw::Vector3 p = body->Position();
  const jw::Vector3 origin{p.x, p.y - kBodyHeightAboveGround + kFootClearance, p.z};
  const float length = origin.y - (head->Position().y - 8.0f);
  jw::RaycastHit hit;
  if (length > 0.0f && jw::Physics::Raycast(origin, jw::Vector3::Down(), length, groundMask, hit)) {
    body->SetPosition({p.x, hit.point.y + kBodyHeightAboveGround, p.z});
  }
  TryToStand();
}

void PlayerMovement::LateUpdate() {
  const jw::Transform* head = Head();
  if (head == nullptr) return;
  if (auto* camera = head->GetSceneObject()->GetComponent<jw::Camera>()) {
    camera->SetNearClipPlane(NearClipFor(camera->FieldOfView(), camera->Aspect()));
  }
}
