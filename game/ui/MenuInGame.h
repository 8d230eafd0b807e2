// The in-game HUD: water, hose-rotation, crouch, reveal, auto-complete and tool buttons, the
// pause panel (resume, settings, home), the selected part's name and progress (a bar and a row
// of stars), the object's progress (a bar and "{0:N0}%"), the coin count and the crosshair.
// Pushed on the menu stack when a level is shown; the back button toggles the pause panel and
// never pops it, and the window losing focus during play opens the panel. Every level starts
// with the panel closed. It listens to what the cleaning code announces (CleaningEvents) and
// hosts the first-time tutorial (MenuInGameTutorial.cpp). The water is the hose's (Cleaning):
// the HUD's button turns it on and off and shows what the hose announces. Whenever it shows,
// the HUD writes the true progress: the hose's part of the current object and the object's.
// The reticle is the spray's footprint (its width to height, turned with the hose), and it
// lights up, with a squeak, while the spray sits on a spot that is already clean.
// The tutorial's hints, the key reminder line and the help card (F1, the pad's Back or the "?"
// button; the back key or the same key closes it, and it holds the hose like the pause panel)
// name the controls of the device the player used last (controlhints).
// Pause and resume leave the game state alone; the pause panel, or a menu over the HUD (the
// settings, the tool menu), pauses the hose, which holds the water until the HUD is back.
// Instance() is set when the component is created. The component must sit on an object that
// stays active while the menu is hidden: it owns the tutorial sequence. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Listen.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/model/cleaning/Cleaning.h"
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
  jw::Handle<jw::Button> pauseButton;
  jw::Handle<jw::Button> resumeButton;
  jw::Handle<jw::Button> settingsButton;
  jw::Handle<jw::Button> homeButton;
  jw::Handle<jw::Button> btnRevealDirt;
  jw::Handle<jw::Button> btnCrouch;
  jw::Handle<jw::Button> btnTutorialWash;
  jw::Handle<jw::Button> btnTutorialEye;
  jw::Handle<jw::Text> selectedPartText;
  jw::Handle<jw::Text> totalProgressText;
  jw::Handle<jw::Text> currencyText;
  // Authored, optional: the gem total beside the coins.
  jw::Handle<jw::Text> gemsText;
  jw::Handle<jw::Image> localProgressFillImage;
  jw::Handle<jw::Image> totalProgressFillImage;
  jw::Handle<jw::Image> imgTutorialBackground;
  std::vector<jw::Handle<jw::Image>> localProgressStarFillImages;
  jw::Handle<jw::SceneObject> crosshairContainer;
  // The reticle's footprint shape, a child of crosshairContainer (so it turns with the hose).
  jw::Handle<jw::Image> footprintImage;
  jw::Handle<jw::SceneObject> pauseMenu;
  jw::Handle<jw::SceneObject> tutorialHideMove;
  jw::Handle<jw::CanvasGroup> tutorialCanvas;
  jw::Handle<jw::SceneObject> movementHand;
  jw::Handle<jw::SceneObject> lookHand;
  // The tutorial's hint texts, one per step; the water step's hint object is shown with it.
  jw::Handle<jw::SceneObject> washHint;
  jw::Handle<jw::Text> washHintText;
  jw::Handle<jw::Text> moveHintText;
  jw::Handle<jw::Text> lookHintText;
  jw::Handle<jw::Text> revealHintText;
  // The one-line key reminder (hidden on touch) and the help card.
  jw::Handle<jw::Text> keyHintText;
  jw::Handle<jw::Button> helpButton;
  jw::Handle<jw::SceneObject> helpCard;
  jw::Handle<jw::Text> helpCardText;
  std::shared_ptr<jw::Sprite> buttonUnselectedSprite;
  std::shared_ptr<jw::Sprite> buttonSelectedSprite;

  // The tutorial's look step: how far the head must turn, in Euler degrees, to hide the hand.
  static constexpr float kLookTurnDegrees = 8.0f;

  void Show() override;
  void Hide() override;
  void OnUpdate() override;
  void OnBackButtonPressed() override;

  // The hose's water (off without a hose).
  bool IsWaterOn() const;
  void ToggleWater();
  void RotateHose();
  void WriteSelectedPartName(const std::string& _partName);
  // The part's cleaned fraction, 0..1, as a bar and as stars that fill one after another.
  void WriteLocalProgress(float _dirtAmount);
  // The object's cleaned fraction, 0..1, as a bar and its percentage (TotalProgressLabel).
  void WriteTotalProgress(float _dirtAmount);
  // "{0:N0}%" from 10 % up; below it one decimal, and any progress at all reads at least
  // "0.1%", so the first seconds of spraying show.
  static std::string TotalProgressLabel(float _fraction);
  // The part's bar: any progress shows at least a sliver.
  static float LocalBarFill(float _fraction);
  static constexpr float kMinLocalBarFill = 0.04f;
  // The reticle's footprint on screen for a hose of `_width` x `_height` mask pixels (unturned):
  // the same width to height, the long side `_longSide` pixels, the short side at least a
  // fifth of it so a thin jet still reads.
  static jw::Vector2 FootprintSize(int _width, int _height, float _longSide);
  static constexpr float kFootprintLongSide = 120.0f;
  // The reticle's long side in canvas units for a footprint of `_metres` at `_distance` seen
  // through a camera of that half-angle tangent and pixel height, on a canvas of that many
  // units a pixel: as large as the spray's patch on the part, within readable bounds
  // (kFootprintLongSide when any input is missing).
  static float ReticleLongSide(float _metres, float _distance, float _tanHalfHeight, float _pixelHeight,
                               float _unitsPerPixel);
  static constexpr float kFootprintMinLongSide = 96.0f;
  static constexpr float kFootprintMaxLongSide = 240.0f;
  void ToggleAutoCompleteButton(bool _state);
  void AutoCompleteOnClick();
  void OpenToolSelection();
  void PauseGame();
  void ResumeGame();
  void OpenSettings();
  void ReturnHome();
  void OnRevealDirtPressed();
  void ToggleCrouch();
  void OnTutorialWashPressed();
  void ToggleHelp();
  bool IsHelpShowing() const;
  // Whether play input reaches the level: the HUD on top of the menus, a level playing and
  // neither the pause panel nor the help card open.
  bool IsPlayInputOpen() const;
  void OnTutorialEyePressed();

  bool IsTutorialRunning() const { return tutorialRunning; }
  // Whether the current tutorial step lets the player use the button: rotate, crouch and
  // reveal wait for the tutorial's end (the reveal step has its own button over the HUD's);
  // pause and water, and everything outside the tutorial, always answer.
  bool AllowsControl(const jw::Handle<jw::Button>& _button) const;

 protected:
  void OnInitalize() override;

 private:
  jw::Coroutine ITutorialLoop();
  void Dim(jw::Color _colour);
  static void Pulse(jw::Button* _button);
  static void StopPulse(jw::Button* _button);
  void SetCrosshairRotation(bool _vertical);
  void WriteWaterButton(bool _on);
  void WriteFootprint();
  // The reticle's long side for where the camera aims now (the default off a part).
  float AimedFootprintLongSide();
  void WriteCleanSpot(bool _clean);
  // The hints and the help card for the device used last (only when it changed).
  void WriteControlHints(bool _force = false);
  // The hose's part of the current object and the object's progress, as they stand.
  void WriteCurrentProgress();
  void HidePausePanel();
  // Buttons the tutorial does not allow yet look disabled (dimmed, not interactable).
  void WriteAllowedControls();
  // The hose is paused while the panel is open or the HUD is not showing.
  void UpdateWaterHold();
  // The scene's hose, if there is one: showing the HUD must not create a hose.
  Cleaning* Hose() const;

  static inline jw::Handle<MenuInGame> instance;
  mutable jw::Handle<Cleaning> hose;
  bool tutorialRunning = false;
  bool hadFocus = true;
  int hintDevice = -1;
  jw::Vector3 rememberedHeadAngles{};
  std::vector<jw::Subscription> listeners;
};
