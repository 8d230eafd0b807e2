// The player as every play scene has it: the body and head with the main camera, the hands with
// the gun and nozzle containers (GunController) and the arms holding the gun in the chosen
// character's sleeves and gloves (CharacterArms), the spray at the nozzle's tip with its water
// jet, splash and particles (WatersprayController), and the hose (Cleaning) that shows it.
// The gun container (the tool, the arms, the spray) is shown only while the head's camera is
// the one drawing: the replay's orbiting camera sees the object without them. Scene code only.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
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

struct PlayerRig {
  jw::SceneObject* body = nullptr;
  jw::SceneObject* head = nullptr;
  jw::SceneObject* spray = nullptr;
  jw::SceneObject* hose = nullptr;
};

PlayerRig BuildPlayer(jw::Transform* root);

}  // namespace scenekit
