// The player as every play scene has it: the body and head with the main camera, the hands with
// the gun and nozzle containers (GunController) and the arms holding the gun in the chosen
// character's sleeves and gloves (CharacterArms), the spray at the nozzle's tip with its water
// jet, splash and particles (WatersprayController finds the hit, look::WaterJetLook draws the
// water), and the hose (Cleaning) that shows it. The gun container (the tool, the arms, the
// spray) is shown only while the head's camera is the one drawing: the replay's orbiting camera
// sees the object without them. Scene code only.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/model/economy/CharacterIds.h"

namespace scenekit {

// Shows the arms while a gun is held and dresses them as the selected character
// (SaveData::CharacterSelected, looked up in CharacterData::Instance()); without a catalogue
// they keep their own colours.
class CharacterArms : public jw::Component {
 public:
  jw::Handle<jw::SceneObject> arms;
  std::shared_ptr<jw::Material> sleeve;
  std::shared_ptr<jw::Material> glove;

 protected:
  void LateUpdate() override;

 private:
  bool dressed = false;
  CharacterIds::Ids dressedAs = CharacterIds::Ids::Character1;
};

// Places the held tool (the gun container under the camera, with the arms) per screen shape, so
// it never lies over the HUD's play buttons (a block of `clearRight` x `clearBottom` canvas
// units at the safe area's lower right, the short side being 1080 units) nor the stick at the
// lower left: on a wide screen it sits at the lower right as first-person games hold it; as the
// buttons take more of the width (4:3, a notch, upright) it moves in towards the middle, and
// upright, where the view is tall, a little lower, so the forearms run out under the screen.
class HeldToolPlacement : public jw::Component {
 public:
  jw::Handle<jw::Camera> camera;
  float clearRight = 400.0f;
  float clearBottom = 410.0f;

  struct Pose {
    jw::Vector3 position;
    float scale = 1.0f;
  };
  // The container's local position and scale for a view with these tangents of its half
  // angles, the buttons' left edge at `clearLeft` (a viewport fraction, 0..1).
  static Pose PoseFor(float tanHalfWidth, float tanHalfHeight, float clearLeft);

 protected:
  void LateUpdate() override;
};

struct PlayerRig {
  jw::SceneObject* body = nullptr;
  jw::SceneObject* head = nullptr;
  jw::SceneObject* spray = nullptr;
  jw::SceneObject* hose = nullptr;
};

PlayerRig BuildPlayer(jw::Transform* root);

}  // namespace scenekit
