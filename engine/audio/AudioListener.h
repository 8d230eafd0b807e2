// The ear of the scene, usually on the camera: its transform places the listener that 3D sources
// fade towards. The last listener enabled (or moved) is the one heard. The global volume is
// static and belongs to the current engine's mixer, with or without a listener component.
#pragma once

#include "engine/core/Component.h"

namespace jw {

class AudioListener : public Component {
 public:
  // Master volume applied after the mix, in [0, 1]: 0 silences everything, 1 leaves it as is.
  static float Volume();
  static void SetVolume(float volume);

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void PushPose();
};

}  // namespace jw
