#include "autoplay/Fingers.h"

#include <algorithm>
#include <cmath>

#include "autoplay/AimMath.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/player/PlayerMovement.h"
#include "game/model/save/PlayerSettings.h"
#include "game/ui/MenuInGame.h"
#include "game/ui/controls/Joystick.h"
#include "game/ui/controls/LookPad.h"

namespace autoplay {
namespace {

// Puts `finger` down on the first shown control of type C, at the first of `places` (fractions
// of its rectangle) where a press lands on the control itself and not on a button over it.
// Null when there is none, or when another finger holds it (the tutorial's, say: let go, wait).
template <class C, size_t N>
C* PressShownControl(int finger, const float (&places)[N][2], jw::Vector2& at, jw::Rect& area) {
  jw::EventSystem& events = jw::UiSystem::Get().Events();
  for (C* candidate : jw::Engine::Get().FindObjectsOfType<C>()) {
    jw::SceneObject* o = candidate->GetSceneObject();
    const jw::RectTransform* rect = jw::RectOf(o);
    if (!candidate->Enabled() || !o->ActiveInHierarchy() || rect == nullptr) continue;
    const jw::Rect r = rect->WorldRect();
    for (const auto& place : places) {
      const jw::Vector2 point{r.x + r.width * place[0], r.y + r.height * place[1]};
      if (events.PressTargetAt(point) != o) continue;
      events.Process(jw::PointerEvent{finger, jw::PointerPhase::Press, point});
      if (candidate->dragID != finger) {
        events.Process(jw::PointerEvent{finger, jw::PointerPhase::Release, point});
        return nullptr;
      }
      at = point;
      area = r;
      return candidate;
    }
  }
  return nullptr;
}

}  // namespace

bool Fingers::PressLookPad() {
  static constexpr float kPlaces[][2] = {{0.5f, 0.5f}, {0.4f, 0.5f}, {0.6f, 0.5f}, {0.5f, 0.4f},
                                         {0.3f, 0.6f}, {0.7f, 0.6f}, {0.5f, 0.7f}, {0.3f, 0.3f}};
  jw::Vector2 at;
  jw::Rect r;
  LookPad* pressed = PressShownControl<LookPad>(kLookFinger, kPlaces, at, r);
  if (pressed == nullptr) return false;
  pad = pressed;
  fingerDown = true;
  fingerAt = fingerAnchor = at;
  // A thumb stays on the screen: it moves a third of the pad's short side at most from
  // where it went down before it lifts and goes down there again.
  thumbReach = std::max(8.0f, std::min(r.width, r.height) / 3.0f);
  return true;
}

void Fingers::LiftLookFinger() {
  if (!fingerDown) return;
  fingerDown = false;
  jw::UiSystem::Get().Events().Process(jw::PointerEvent{kLookFinger, jw::PointerPhase::Release, fingerAt});
}

bool Fingers::Look(PlayerMovement* p, float yaw, float pitch, float dt) {
  lookedThisFrame = true;
  const jw::Camera* cam = jw::Camera::Main();
  if (p == nullptr || cam == nullptr || dt <= 0.0f) return false;
  const LookPad* held = pad.Get();
  if (!fingerDown || held == nullptr || held->dragID != kLookFinger) {
    // First touch, or the pad let go of us (the level ended, the pad was hidden).
    LiftLookFinger();
    if (!PressLookPad()) return false;
  }
  if (!gainMeasured) {
    // Until a drag has been seen to turn the camera: the game's look scaling as it stands,
    // tried with short drags only, in case it scales differently.
    const float guess = std::max(1e-3f, p->rotationSensivity * PlayerSettings::LookSensitivity() * PlayerMovement::kLookFrameTime);
    yawPerPixel = guess;
    pitchPerPixel = PlayerSettings::InvertLook() ? guess : -guess;
  }
  // Pixels a thumb moves in one frame at most. Even the last hundredths of a degree are sent:
  // the footprint's centre is the spot.
  const float maxStep = gainMeasured ? thumbReach : 4.0f;
  const jw::Vector2 drag{std::clamp(yaw / yawPerPixel, -maxStep, maxStep),
                         std::clamp(pitch / pitchPerPixel, -maxStep, maxStep)};
  jw::EventSystem& events = jw::UiSystem::Get().Events();
  if ((fingerAt + drag - fingerAnchor).Magnitude() > thumbReach) {
    events.Process(jw::PointerEvent{kLookFinger, jw::PointerPhase::Release, fingerAt});
    fingerDown = false;
    if (!PressLookPad()) return false;
  }
  const jw::Vector3 before = cam->GetTransform().Forward();
  fingerAt = fingerAt + drag;
  events.Process(jw::PointerEvent{kLookFinger, jw::PointerPhase::Drag, fingerAt});
  ++lookDrags;
  // What the drag really did: the next one is sized from it.
  const jw::Vector3 after = cam->GetTransform().Forward();
  const float turned = WrapDegrees(YawOf(after) - YawOf(before));
  const float tilted = PitchOf(after) - PitchOf(before);
  const auto plausible = [](float perPixel) { return std::fabs(perPixel) > 1e-4f && std::fabs(perPixel) < 50.0f; };
  if (std::fabs(drag.x) >= 0.5f && plausible(turned / drag.x) && turned / drag.x > 0.0f) {
    yawPerPixel = turned / drag.x;
    gainMeasured = true;
  }
  // Not at the head's tilt limit, where a drag turns less than it would.
  if (std::fabs(drag.y) >= 0.5f && std::fabs(p->xRotation) < p->angleLimit - 0.5f && plausible(tilted / drag.y)) {
    pitchPerPixel = tilted / drag.y;
  }
  return true;
}

void Fingers::EndFrame() {
  if (!lookedThisFrame) LiftLookFinger();
  if (!walkedThisFrame) LiftWalkFinger();
}

bool Fingers::Press(const std::function<bool(jw::Button*)>& tap, jw::Button* button, void (MenuInGame::*handler)()) {
  if (tap && button != nullptr) return tap(button);
  MenuInGame* hud = MenuInGame::Instance();
  if (hud == nullptr) return false;
  (hud->*handler)();  // a HUD with no buttons on a screen (tests, benchmarks)
  return true;
}

bool Fingers::PressStick() {
  // The middle of a shown stick, or another point of its ring where a press lands on it.
  static constexpr float kPlaces[][2] = {{0.5f, 0.5f}, {0.4f, 0.5f}, {0.6f, 0.5f}, {0.5f, 0.4f}, {0.5f, 0.6f}};
  jw::Vector2 at;
  jw::Rect r;
  Joystick* pressed = PressShownControl<Joystick>(kWalkFinger, kPlaces, at, r);
  if (pressed == nullptr) return false;
  stick = pressed;
  walkFingerDown = true;
  walkPressAt = at;
  stickRing = std::max(8.0f, std::min(r.width, r.height) * 0.5f);
  if (pushLimit <= 0.0f) pushLimit = stickRing * 2.0f;
  return true;
}

void Fingers::LiftWalkFinger() {
  lastPushPixels = 0.0f;
  if (!walkFingerDown) return;
  walkFingerDown = false;
  jw::UiSystem::Get().Events().Process(jw::PointerEvent{kWalkFinger, jw::PointerPhase::Release, walkPressAt});
}

void Fingers::ReadBackPush(const PlayerMovement* p, float dt) {
  // The body moved since the last update by what the push then in effect gave, over the last
  // frame step or this one (whether the controls ran before or after the bot's update). Only
  // steps alike enough count; their mean is then near enough either way.
  const float pixels = lastPushPixels;
  lastPushPixels = 0.0f;
  const jw::Transform* body = p != nullptr ? p->Body() : nullptr;
  if (pixels < 1.0f || body == nullptr || lastPushDt <= 0.0f || std::fabs(dt - lastPushDt) > 0.1f * lastPushDt) return;
  const float speed = Flat(body->Position() - lastPushFrom).Magnitude() / ((dt + lastPushDt) * 0.5f);
  if (speed <= 1e-4f) return;
  const float perPixel = speed / pixels;
  // Within the ring the speed follows the push; beyond it, it stops growing, so a reading
  // clearly below the best one is a push past the ring's edge.
  if (!speedMeasured || perPixel > speedPerPixel) {
    speedPerPixel = perPixel;
    speedMeasured = true;
  }
  topSpeed = std::max(topSpeed, speed);
  if (perPixel < speedPerPixel * 0.9f) {
    stickFullPush = topSpeed / speedPerPixel;
  } else if (stickFullPush <= 0.0f && pixels >= pushLimit * 0.99f) {
    // The longest push so far still gave more: the edge lies further out (the stick may count
    // the drag in other units than it is drawn in).
    pushLimit = std::min(pushLimit * 1.25f, 4096.0f);
  }
}

bool Fingers::Push(PlayerMovement* p, jw::Vector3 velocity, float dt) {
  walkedThisFrame = true;
  const jw::Transform* body = p != nullptr ? p->Body() : nullptr;
  if (body == nullptr || dt <= 0.0f) return false;
  const Joystick* held = stick.Get();
  if (!walkFingerDown || held == nullptr || held->dragID != kWalkFinger) {
    // First touch, or the stick let go of us (the level ended, the stick was hidden).
    LiftWalkFinger();
    if (!PressStick()) return false;
  }
  // Sideways is right on the screen, forwards is up.
  const jw::Vector2 wanted{jw::Vector3::Dot(velocity, body->Right()), jw::Vector3::Dot(velocity, body->Forward())};
  const float speed = wanted.Magnitude();
  float pixels = 0.0f;
  if (speed > 1e-6f) {
    float perPixel = speedPerPixel;
    float limit = stickFullPush > 0.0f ? stickFullPush * 1.02f : pushLimit;
    if (!speedMeasured) {
      // Until a push has been seen to move the body: the game's walking speed over the shown
      // ring as a guess, with a short push that cannot reach past any ring.
      perPixel = std::max(1e-4f, p->maxMoveSpeed * p->multipler / stickRing);
      limit = stickRing * 0.25f;
    }
    pixels = std::min(speed / perPixel, limit);
  }
  const jw::Vector2 at = speed > 1e-6f ? walkPressAt + wanted * (pixels / speed) : walkPressAt;
  jw::UiSystem::Get().Events().Process(jw::PointerEvent{kWalkFinger, jw::PointerPhase::Drag, at});
  ++stickDrags;
  lastPushPixels = pixels;
  lastPushDt = dt;
  lastPushFrom = body->Position();
  return true;
}

}  // namespace autoplay
