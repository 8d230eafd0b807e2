// Desktop keys, the mouse and a gamepad, fed into the handlers the touch controls and the HUD's
// buttons drive (the back key reaches the menus through the menu manager). They act only while
// the HUD is the current menu, a level is playing and no panel or card is open; during the
// tutorial, water and reveal press the tutorial's own buttons when those are up, so the
// tutorial moves on as with a touch, and a key whose button the tutorial does not allow yet
// does nothing, as the button does. Exactly then, unless the player is on a touch screen, the
// game wants the pointer captured (mouse look without a button); any menu, the pause panel,
// the help card or a lost focus lets it go. A look by mouse or stick that stops counts as a
// look pad let go (the tutorial's look step).
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "game/flow/GameController.h"
#include "game/model/state/TempData.h"
#include "game/ui/controls/JoystickController.h"
#include "game/ui/MenuInGame.h"
#include "game/ui/MenuManager.h"
#include "scenes/DesktopControls.h"
#include "scenes/main/MainSceneParts.h"

using namespace jw;

namespace mainscene {
namespace {

bool Shown(const Handle<Button>& b) {
  const Button* button = b.Get();
  return button != nullptr && button->GetSceneObject()->ActiveInHierarchy();
}

class MainDesktopControls : public Component {
 protected:
  void Update() override {
    MenuInGame* hud = MenuInGame::Instance();
    JoystickController* controls = hud != nullptr ? hud->GetComponent<JoystickController>() : nullptr;
    Input& input = Engine::Get().Service<Input>();
    const bool playing = hud != nullptr && hud->IsPlayInputOpen();
    input.SetPointerCaptureWanted(playing && input.HasFocus() && input.LastDevice() != InputDevice::Touch);
    if (!playing) {
      if (keysWalking && controls != nullptr) controls->OnMoveDirectionUpdate({});
      keysWalking = false;
      looking = false;
      return;
    }
    bool lookedNow = false;
    DesktopControlHandlers handlers;
    handlers.onMove = [&](Vector2 v) {
      // Keys leave the on-screen stick alone while only it is in use, and send one zero when
      // they let go.
      const bool active = v.x != 0.0f || v.y != 0.0f;
      if (controls != nullptr && (active || keysWalking)) controls->OnMoveDirectionUpdate(v);
      keysWalking = active;
    };
    handlers.onLook = [&](Vector2 v) {
      if (controls != nullptr) controls->OnLookStickUpdate(v);
      lookedNow = true;
    };
    handlers.onMouseLook = [&](Vector2 counts) {
      if (controls != nullptr) controls->OnMouseLookUpdate(counts);
      lookedNow = true;
    };
    handlers.onToggleWater = [hud] {
      if (Shown(hud->btnTutorialWash)) {
        hud->OnTutorialWashPressed();
      } else {
        hud->ToggleWater();
      }
    };
    handlers.onRotateHose = [hud] {
      if (hud->AllowsControl(hud->hoseRotationButton)) hud->RotateHose();
    };
    handlers.onCrouch = [hud] {
      if (hud->AllowsControl(hud->btnCrouch)) hud->ToggleCrouch();
    };
    handlers.onRevealDirt = [hud] {
      if (Shown(hud->btnTutorialEye)) {
        hud->OnTutorialEyePressed();
      } else if (hud->AllowsControl(hud->btnRevealDirt)) {
        hud->OnRevealDirtPressed();
      }
    };
    DispatchDesktopControls(input, handlers);
    if (looking && !lookedNow && controls != nullptr) controls->OnLookDirectionRelease();
    looking = lookedNow;
  }

 private:
  bool keysWalking = false;
  bool looking = false;
};

}  // namespace

void BuildDesktopControls(Transform* root) { CreateObject("DesktopControls", root)->AddComponent<MainDesktopControls>(); }

void BuildGameController(Transform* root) {
  CreateObject("GameController", root)->AddComponent<GameController>();
}

}  // namespace mainscene
