/*
 * Carries stick and look events to PlayerMovement. Walking is a held state: the last vector is
 * stored in moveDirection and sent again by Update each frame until a zero report replaces it.
 * Looking is not stored: each change is passed on when it arrives. The same handlers mark the
 * tutorial steps in SaveData.
 */
#include "game/ui/controls/JoystickController.h"

#include "game/model/save/SaveData.h"
#include "game/flow/player/PlayerMovement.h"

namespace {

// Tutorial steps are flushed when done: a kill must not show a finished step again.
void CompleteLookAround() {
  // Leaves before the flush, so later releases do not write the save again.
  if (SaveData::HasCompletedLookAround()) return;
  SaveData::SetHasCompletedLookAround(true);
  SaveData::SaveAll();
}

}  // namespace

void JoystickController::Start() {
  // The subscriptions are not removed here; the handle lets a callback do nothing once this
  // component is gone.
  const jw::Handle<JoystickController> self(this);
  auto move = [self](jw::Vector2 v) {
    if (JoystickController* c = self.Get()) c->OnMoveDirectionUpdate(v);
  };
  auto look = [self](jw::Vector2 v) {
    if (JoystickController* c = self.Get()) c->OnLookDirectionUpdate(v);
  };
  // Both sticks write the same moveDirection, so the latest report wins.
  if (Joystick* j = hudJoystick.Get()) j->onDrag.Subscribe(move);
  if (Joystick* j = hudTutorialJoystick.Get()) j->onDrag.Subscribe(move);
  if (LookPad* p = lookJoystick.Get()) {
    p->onDrag.Subscribe(look);
    p->onEnd.Subscribe([self] {
      if (JoystickController* c = self.Get()) c->OnLookDirectionRelease();
    });
  }
  if (LookPad* p = lookTutorialJoystick.Get()) {
    p->onDrag.Subscribe(look);
    p->onEnd.Subscribe([self] {
      if (JoystickController* c = self.Get()) c->OnLookDirectionReleaseTutorial();
    });
  }
}

void JoystickController::Update() { PlayerMovement::Instance()->MoveCamera({moveDirection.x, moveDirection.y, 0.0f}); }

// A reset stick reports zero, which clears moveDirection and stops the walk that Update would
// otherwise keep sending.
void JoystickController::OnLevelEnded() {
  if (Joystick* j = hudJoystick.Get()) j->OnReset();
  if (Joystick* j = hudTutorialJoystick.Get()) j->OnReset();
  if (LookPad* p = lookJoystick.Get()) p->OnReset();
  if (LookPad* p = lookTutorialJoystick.Get()) p->OnReset();
}

void JoystickController::OnMoveDirectionUpdate(jw::Vector2 _moveDirection) {
  moveDirection = _moveDirection;
  if (!SaveData::HasCompletedMovement()) {
    SaveData::SetHasCompletedMovement(true);
    SaveData::SaveAll();
  }
}

void JoystickController::OnLookDirectionUpdate(jw::Vector2 _lookDirection) {
  PlayerMovement::Instance()->RotateCamera({_lookDirection.x, _lookDirection.y, 0.0f});
}

// Stick and mouse looking go straight to the player and leave the tutorial steps untouched.
void JoystickController::OnLookStickUpdate(jw::Vector2 _stick) { PlayerMovement::Instance()->RotateCameraWithStick(_stick); }

void JoystickController::OnMouseLookUpdate(jw::Vector2 _counts) {
  PlayerMovement::Instance()->RotateCameraWithMouse(_counts);
}

// On the HUD pad a release counts only after the movement step is done, which keeps the steps in
// order; the tutorial pad's release counts at once.
void JoystickController::OnLookDirectionRelease() {
  if (SaveData::HasCompletedMovement()) CompleteLookAround();
}

void JoystickController::OnLookDirectionReleaseTutorial() { CompleteLookAround(); }
