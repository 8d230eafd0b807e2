// The first-time tutorial on the HUD: water, movement, look around, reveal, each with a hint in
// the words of the device in hand (the HUD writes them). Each step has its
// own saved flag, so a player who quits halfway resumes at the first step not yet done.
#include "engine/math/Vector3.h"
#include "engine/ui/UiTweens.h"
#include "game/model/save/SaveData.h"
#include "game/flow/player/PlayerMovement.h"
#include "game/ui/MenuInGame.h"

namespace {

constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.5f;
constexpr float kDimSeconds = 0.5f;
constexpr float kFadeSeconds = 1.0f;
// Only the last component differs. The light one backs the movement and look steps, the dark one
// the reveal step.
constexpr jw::Color kDimLight{0.1f, 0.1f, 0.1f, 0.1f};
constexpr jw::Color kDimDark{0.1f, 0.1f, 0.1f, 0.9f};

void SetActive(const jw::Handle<jw::SceneObject>& o, bool active) {
  if (jw::SceneObject* object = o.Get()) object->SetActive(active);
}

void SetButtonActive(const jw::Handle<jw::Button>& b, bool active) {
  if (jw::Button* button = b.Get()) button->GetSceneObject()->SetActive(active);
}

// The zero vector stands in for a missing head, so with none the measured turn stays 0.
jw::Vector3 HeadAngles() {
  const jw::Transform* head = PlayerMovement::Instance()->Head();
  return head != nullptr ? head->EulerAngles() : jw::Vector3{};
}

}  // namespace

// Each step done is flushed at once: a kill must not show a finished step again.
void MenuInGame::OnTutorialWashPressed() {
  SaveData::SetHasCompletedTurnOnWater(true);
  SaveData::SaveAll();
  ToggleWater();
}

void MenuInGame::OnTutorialEyePressed() {
  SaveData::SetHasCompletedEye(true);
  SaveData::SaveAll();
  OnRevealDirtPressed();
}

void MenuInGame::Dim(jw::Color _colour) {
  if (jw::Image* back = imgTutorialBackground.Get()) jw::Tweens::ColorTo(*back, _colour, kDimSeconds)->SetUpdate(true);
}

void MenuInGame::Pulse(jw::Button* _button) {
  if (_button == nullptr) return;
  // The pulse does not end by itself. StopPulse kills it by transform, so it must be given the
  // same button.
  jw::Tweens::Scale(_button->GetTransform(), kPulseScale, kPulseSeconds)->SetLoops(-1, jw::LoopType::Yoyo);
}

void MenuInGame::StopPulse(jw::Button* _button) {
  if (_button != nullptr) jw::Tweens::Kill(&_button->GetTransform(), false);
}

jw::Coroutine MenuInGame::ITutorialLoop() {
  tutorialRunning = true;
  WriteAllowedControls();
  if (jw::CanvasGroup* group = tutorialCanvas.Get()) {
    group->GetSceneObject()->SetActive(true);
    jw::Tweens::Fade(*group, 1.0f, kFadeSeconds);
  }

  if (!SaveData::HasCompletedTurnOnWater()) {
    SetButtonActive(btnTutorialWash, true);
    SetActive(washHint, true);
    Pulse(btnTutorialWash.Get());
    co_await jw::WaitUntil{[] { return SaveData::HasCompletedTurnOnWater(); }};
    StopPulse(btnTutorialWash.Get());
    SetButtonActive(btnTutorialWash, false);
    SetActive(washHint, false);
  }

  if (!SaveData::HasCompletedMovement()) {
    Dim(kDimLight);
    SetActive(movementHand, true);
    co_await jw::WaitUntil{[] { return SaveData::HasCompletedMovement(); }};
    SetActive(movementHand, false);
  }

  if (!SaveData::HasCompletedLookAround()) {
    Dim(kDimLight);
    SetActive(lookHand, true);
    rememberedHeadAngles = HeadAngles();
    // Euler angles as plain vectors: a wrap across 0/360 counts as a large turn.
    co_await jw::WaitUntil{
        [this] { return jw::Vector3::Distance(rememberedHeadAngles, HeadAngles()) >= kLookTurnDegrees; }};
    if (jw::SceneObject* hand = lookHand.Get(); hand != nullptr && hand->GetTransform().ChildCount() > 0) {
      hand->GetTransform().GetChild(0)->GetSceneObject()->SetActive(false);
    }
    co_await jw::WaitUntil{[] { return SaveData::HasCompletedLookAround(); }};
    SetActive(lookHand, false);
    rememberedHeadAngles = {};
  }

  SetActive(movementHand, false);
  SetActive(tutorialHideMove, true);

  if (!SaveData::HasCompletedEye()) {
    Dim(kDimDark);
    SetButtonActive(btnTutorialEye, true);
    Pulse(btnTutorialEye.Get());
    co_await jw::WaitUntil{[] { return SaveData::HasCompletedEye(); }};
    StopPulse(btnTutorialEye.Get());
    SetButtonActive(btnTutorialEye, false);
  }

  SaveData::SetHasCompletedTutorial(true);
  SaveData::SaveAll();
  tutorialRunning = false;
  WriteAllowedControls();
  if (jw::CanvasGroup* group = tutorialCanvas.Get()) {
    const jw::Handle<jw::CanvasGroup> handle(group);
    jw::Tweens::Fade(*group, 0.0f, kFadeSeconds)->OnComplete([handle] {
      if (jw::CanvasGroup* g = handle.Get()) g->GetSceneObject()->SetActive(false);
    });
  }
}
