// The in-game HUD's play controls, as the main scene builds them and the sandbox borrows them:
// the touch controls and the read-outs and buttons a level is played with. The main scene's
// HUD adds the menu buttons, the coin count, the pause panel and the tutorial's overlay.
// Scene code only; main thread.
#pragma once

class JoystickController;
class MenuInGame;

namespace jw {
class Button;
class SceneObject;
class Text;
class Transform;
}

namespace mainscene {

// The look pad, filling `padParent`, and the movement stick in the lower left corner of
// `stickParent`, driven by a JoystickController on `holder`.
JoystickController* BuildHudSticks(jw::SceneObject* holder, jw::Transform* padParent, jw::Transform* stickParent);
// Under `menu`, wired into `hud`: the progress panel (the part's name, stars and bar, the
// object's bar and percentage), the crosshair, the water, rotate and crouch buttons (lit by
// tints on `holder` while on), the reveal button and the auto-complete button. With
// `belowTopButtons` the panel moves down while the screen is upright, clear of buttons in the
// top corners. Returns the reveal button, which the scene wires to its own reveal.
jw::Button* BuildHudPlayControls(MenuInGame* hud, jw::SceneObject* holder, jw::Transform* menu, bool belowTopButtons);
// The compact key reminder under the progress panel (lower while upright with
// `belowTopButtons`), written for the keyboard until the HUD writes it for the device in hand.
jw::Text* BuildKeyHintLine(jw::Transform* menu, bool belowTopButtons);

}  // namespace mainscene
