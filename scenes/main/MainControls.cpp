// Desktop keys and a gamepad, fed into the handlers the touch controls and the HUD's buttons
// drive (the back key reaches the menus through the menu manager). They act only while the
// HUD is the current menu and a level is playing; during the tutorial, water and reveal press
// the tutorial's own buttons when those are up, so the tutorial moves on as with a touch; a
// key whose button the tutorial does not allow yet does nothing, as the button does.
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
    MenuManager* menus = MenuManager::Instance();
    MenuInGame* hud = MenuInGame::Instance();
    JoystickController* controls = hud != nullptr ? hud->GetComponent<JoystickController>() : nullptr;
    const bool playing = hud != nullptr && menus != nullptr && menus->Top() == hud &&
                         TempData::currentGameState == GameState::Playing && hud->pauseMenu.Get() != nullptr &&
                         !hud->pauseMenu->ActiveSelf();
    if (!playing) {
      if (keysWalking && controls != nullptr) controls->OnMoveDirectionUpdate({});
      keysWalking = false;
      return;
    }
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
    DispatchDesktopControls(Engine::Get().Service<Input>(), handlers);
  }

 private:
  bool keysWalking = false;
};

}  // namespace

void BuildDesktopControls(Transform* root) { CreateObject("DesktopControls", root)->AddComponent<MainDesktopControls>(); }

void BuildGameController(Transform* root) {
  CreateObject("GameController", root)->AddComponent<GameController>();
}

}  // namespace mainscene
