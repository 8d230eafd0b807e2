// Puts the player's settings (PlayerSettings) into effect: the main camera's field of view
// (every frame, so cameras made by a level pick it up), the highlight style, the master
// volume and full screen (at start and whenever a setting changes). Full screen changed by the
// platform itself (a browser's Escape, a refused request) becomes the saved setting, so the
// switch shows what the screen does. Look sensitivity and inverted look are read by
// PlayerMovement itself. One per scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class SettingsApplier : public jw::Component {
 public:
  static void ApplyNow();

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  jw::ListenerId listener = 0;
  jw::ListenerId fullScreenListener = 0;
};
