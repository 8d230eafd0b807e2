// The in-game HUD: water, hose-rotation, crouch, reveal, auto-complete and tool buttons, the
// pause panel, the selected part's name and progress (a bar and a row of stars), the object's
// progress (a bar and a percentage), the coin count and the crosshair. Pushed on the menu
// stack when a level is shown. The cleaning code writes its progress here; those calls are
// notifications and cost little, since the auto-complete toggle arrives every physics step.
// Main thread only. Instance() is set when the component is created.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/MenuBase.h"

class MenuInGame : public MenuBase {
 public:
  MenuInGame();
  ~MenuInGame() override;

  static MenuInGame* Instance();

  // Authored.
  jw::Handle<jw::Button> toolMenuButton;
  jw::Handle<jw::Button> waterToggleButton;
  jw::Handle<jw::Button> hoseRotationButton;
  jw::Handle<jw::Button> autoCompleteButton;
  jw::Handle<jw::Text> selectedPartText;
  jw::Handle<jw::Text> totalProgressText;
  jw::Handle<jw::Image> localProgressFillImage;
  jw::Handle<jw::Image> totalProgressFillImage;
  std::vector<jw::Handle<jw::Image>> localProgressStarFillImages;
  jw::Handle<jw::SceneObject> crosshairContainer;
  std::shared_ptr<jw::Sprite> buttonUnselectedSprite;
  std::shared_ptr<jw::Sprite> buttonSelectedSprite;

  bool IsWaterOn() const { return isWaterOn; }
  void ToggleWater();
  void RotateHose();
  void WriteSelectedPartName(const std::string& _partName);
  // The part's cleaned fraction, 0..1, as a bar and as stars that fill one after another.
  void WriteLocalProgress(float _dirtAmount);
  // The object's cleaned fraction, 0..1, as a bar and "{0:N0}%".
  void WriteTotalProgress(float _dirtAmount);
  void ToggleAutoCompleteButton(bool _state);
  void AutoCompleteOnClick();

 protected:
  void OnInitalize() override;

 private:
  static inline jw::Handle<MenuInGame> instance;
  bool isWaterOn = false;
};
