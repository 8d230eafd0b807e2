// Puts the player's settings (PlayerSettings) into effect: the main camera's field of view
// (every frame, so cameras made by a level pick it up, and so it follows the screen's shape), the highlight style, the master
// volume, the frame rate the render scale holds (a front-end that scales feeds the engine's
// RenderScaleController) and full screen (at start and whenever a setting changes). Full screen changed by the
// platform itself (a browser's Escape, a refused request) becomes the saved setting, so the
// switch shows what the screen does. Look sensitivity and inverted look are read by
// PlayerMovement itself. One per scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace jetwash {

class SettingsApplier : public jw::Component {
 public:
  static void ApplyNow();
  // The camera's vertical angle for the field-of-view setting on a screen of `aspect` (width
  // over height). The setting is the vertical angle of a 16:9 landscape view; a narrower
  // screen (4:3, a phone held upright) opens the vertical angle until it sees at least as
  // wide as that view, so the car never spills off the sides.
  static float VerticalFieldOfView(float setting, float aspect);

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  jw::ListenerId listener = 0;
  jw::ListenerId fullScreenListener = 0;
};

}  // namespace jetwash
