// Connects the two sticks and two look pads (HUD and tutorial overlay) to the player: the
// latest stick vector goes to PlayerMovement::MoveCamera every frame (in every game state; it
// is zero whenever no stick is held), every look delta to RotateCamera. It also records the
// movement and look-around tutorial steps, and resets the controls when a level ends.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "game/ui/controls/Joystick.h"
#include "game/ui/controls/LookPad.h"
#include "engine/core/Listen.h"
#include "game/model/state/GameEvents.h"

class JoystickController : public jw::Component {
 public:
  jw::Handle<Joystick> hudJoystick;
  jw::Handle<Joystick> hudTutorialJoystick;
  jw::Handle<LookPad> lookJoystick;
  jw::Handle<LookPad> lookTutorialJoystick;
  jw::Vector2 moveDirection{};

  // GameController::EndGame: frees every control, in a fixed order.
  void OnLevelEnded();

  void OnMoveDirectionUpdate(jw::Vector2 _moveDirection);
  void OnLookDirectionUpdate(jw::Vector2 _lookDirection);
  // A held look stick (-1..1 per axis), every frame it is off centre.
  void OnLookStickUpdate(jw::Vector2 _stick);
  // The captured mouse moved (counts, x right, y up).
  void OnMouseLookUpdate(jw::Vector2 _counts);
  void OnLookDirectionRelease();
  void OnLookDirectionReleaseTutorial();

 protected:
  void Start() override;
  void Update() override;
 private:
  jw::Subscription onGameEnded = jw::Listen(this, jetwash::GameEvents::Current().gameEnded, [](JoystickController& c) { c.OnLevelEnded(); });
};
