/*
 * Turns cleaning events and button presses into what the play screen shows, and decides when the
 * hose is held. The constructor subscribes to the events, OnInitalize wires the buttons and writes
 * the empty state, and Show rewrites the display from the save and the hose. No separate paused
 * variable exists: the active flags of the pause panel and the help card are the state, so code
 * that flips one follows with UpdateWaterHold. OnUpdate does the per-frame work: reticle size,
 * hints for the device in hand, the help key and the loss of window focus.
 */
#include "game/ui/MenuInGame.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/RectTransform.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/cleaning/CleaningEvents.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/cleaning/LevelItemPart.h"
#include "game/model/state/TempData.h"
#include "game/flow/levels/LevelController.h"
#include "game/model/save/SaveData.h"
#include "game/flow/player/PlayerMovement.h"
#include "game/model/services/AudioController.h"
#include "game/ui/controls/ControlHints.h"
#include "game/ui/tools/MenuToolSelection.h"
#include "game/ui/MenuManager.h"
#include "game/model/state/GameEvents.h"

using namespace jetwash;

namespace {

// White at 30 % alpha, so the surface under the reticle stays visible.
constexpr jw::Color kFootprintColour{1.0f, 1.0f, 1.0f, 0.3f};
// Gold and brighter: nothing left here, move on.
constexpr jw::Color kCleanSpotColour{1.0f, 0.82f, 0.29f, 0.65f};

}  // namespace

MenuInGame::MenuInGame() {
  instance = this;
  CleaningEvents& cleaning = CleaningEvents::Current();
  listeners.push_back(jw::Listen(this, cleaning.waterChanged, [](MenuInGame& m, bool on) { m.WriteWaterButton(on); }));
  listeners.push_back(jw::Listen(this, cleaning.partSelected,
                                 [](MenuInGame& m, const std::string& name) { m.WriteSelectedPartName(name); }));
  listeners.push_back(
      jw::Listen(this, cleaning.localProgress, [](MenuInGame& m, float d) { m.WriteLocalProgress(d); }));
  listeners.push_back(
      jw::Listen(this, cleaning.totalProgress, [](MenuInGame& m, float d) { m.WriteTotalProgress(d); }));
  listeners.push_back(jw::Listen(this, cleaning.autoCompleteAvailable,
                                 [](MenuInGame& m, bool on) { m.ToggleAutoCompleteButton(on); }));
  // The event brings both changes: true tints the reticle and plays the sound, false just restores
  // the resting tint.
  listeners.push_back(jw::Listen(this, cleaning.sprayOnCleanSpot, [](MenuInGame& m, bool clean) {
    m.WriteCleanSpot(clean);
    if (clean) AudioController::PlayCleanSpot();
  }));
  // The genre's best moment gets its sound; the listener volume follows the sound switch.
  listeners.emplace_back(cleaning.partCompleted, [] { AudioController::PlayPartComplete(); });
  // With the last part clean there is nothing left to complete, so the button goes here as well as
  // on autoCompleteAvailable.
  listeners.push_back(
      jw::Listen(this, cleaning.allPartsCleaned, [](MenuInGame& m) { m.ToggleAutoCompleteButton(false); }));
  // Whatever paused the last level (a win under the panel, a pause during the end wait), the
  // next one starts unpaused.
  listeners.push_back(jw::Listen(this, GameEvents::Current().levelBuilt, [](MenuInGame& m) {
    m.HidePausePanel();
    if (jw::SceneObject* card = m.helpCard.Get()) card->SetActive(false);
    // Last, because it reads the active flags of the panel and the card that were cleared just
    // above.
    m.UpdateWaterHold();
  }));
}

// The static handle is cleared only while it still names this HUD, so destroying an old one does
// not drop a newer one that has registered since.
MenuInGame::~MenuInGame() {
  if (instance.Get() == this) instance.Reset();
}

MenuInGame* MenuInGame::Instance() { return instance.Get(); }

void MenuInGame::OnInitalize() {
  // Ties one optional button to one member function. An unset button is skipped, and the click
  // goes through a handle, so it does nothing once the HUD is gone.
  const auto bind = [this](const jw::Handle<jw::Button>& button, void (MenuInGame::*action)()) {
    jw::Button* b = button.Get();
    if (b == nullptr) return;
    const jw::Handle<MenuInGame> self(this);
    b->AddListener([self, action] {
      if (MenuInGame* hud = self.Get()) (hud->*action)();
    });
  };
  bind(waterToggleButton, &MenuInGame::ToggleWater);
  bind(hoseRotationButton, &MenuInGame::RotateHose);
  bind(autoCompleteButton, &MenuInGame::AutoCompleteOnClick);
  bind(toolMenuButton, &MenuInGame::OpenToolSelection);
  bind(pauseButton, &MenuInGame::PauseGame);
  bind(resumeButton, &MenuInGame::ResumeGame);
  bind(settingsButton, &MenuInGame::OpenSettings);
  bind(homeButton, &MenuInGame::ReturnHome);
  bind(btnRevealDirt, &MenuInGame::OnRevealDirtPressed);
  bind(btnTutorialWash, &MenuInGame::OnTutorialWashPressed);
  bind(btnTutorialEye, &MenuInGame::OnTutorialEyePressed);
  bind(btnCrouch, &MenuInGame::ToggleCrouch);
  bind(helpButton, &MenuInGame::ToggleHelp);
  ToggleAutoCompleteButton(false);
  WriteLocalProgress(0.0f);
  WriteTotalProgress(0.0f);
  // Closes the panel and recomputes the hold; the hose stays held if the HUD is not showing yet.
  ResumeGame();
}

// Rewrites the balances, progress, hints and button looks from their sources instead of relying on
// what the last events left, because the level, the hose or the save may have changed while
// another menu was up.
void MenuInGame::Show() {
  MenuBase::Show();
  if (jw::Text* t = currencyText.Get()) t->SetText(std::to_string(SaveData::Coins()));
  if (jw::Text* t = gemsText.Get()) t->SetText(std::to_string(SaveData::Gems()));
  WriteCurrentProgress();
  WriteControlHints(true);
  // One tutorial at a time: a level closed mid-tutorial leaves its sequence waiting.
  if (!SaveData::HasCompletedTutorial() && !tutorialRunning) StartCoroutine(ITutorialLoop());
  const Cleaning* h = Hose();
  // Without a hose the crosshair lies unturned and the water button shows off.
  SetCrosshairRotation(h != nullptr && h->IsHoseVertical());
  WriteWaterButton(h != nullptr && h->IsWaterOn());
  if (jw::Button* b = toolMenuButton.Get()) b->GetSceneObject()->SetActive(SaveData::HasCompletedTutorial());
  WriteAllowedControls();
  // Follows the base call, since the hold depends on IsMenuShowing.
  UpdateWaterHold();
}

// Works as a deny list: during the tutorial the three buttons named below are refused, and any
// other button, or an unset handle, is allowed. A further button to lock must be added here and to
// the list in WriteAllowedControls.
bool MenuInGame::AllowsControl(const jw::Handle<jw::Button>& _button) const {
  // A HUD without the overlay (the sandbox) shows no tutorial to wait for.
  if (!tutorialRunning || !tutorialCanvas) return true;
  const jw::Button* b = _button.Get();
  return b == nullptr || (b != hoseRotationButton.Get() && b != btnCrouch.Get() && b != btnRevealDirt.Get());
}

// Applies AllowsControl to the buttons it can refuse. The tutorial calls this right after it sets
// or clears tutorialRunning; without that call the buttons would keep their previous look.
void MenuInGame::WriteAllowedControls() {
  constexpr float kDisabledAlpha = 0.35f;
  for (const jw::Handle<jw::Button>* handle : {&hoseRotationButton, &btnCrouch, &btnRevealDirt}) {
    jw::Button* b = handle->Get();
    if (b == nullptr) continue;
    const bool allowed = AllowsControl(*handle);
    b->SetInteractable(allowed);
    // A group dims the icon too, whatever colour the button's own look gives its image.
    jw::CanvasGroup* group = b->GetComponent<jw::CanvasGroup>();
    // Added the first time it is needed, so the buttons need no authored group; later calls find
    // the same one.
    if (group == nullptr) group = b->GetSceneObject()->AddComponent<jw::CanvasGroup>();
    group->SetAlpha(allowed ? 1.0f : kDisabledAlpha);
  }
}

// The base call goes first, so that UpdateWaterHold finds the HUD no longer showing and pauses the
// hose.
void MenuInGame::Hide() {
  MenuBase::Hide();
  UpdateWaterHold();
}

// Searches the scene only while the cached handle yields nothing, which covers both the first call
// and a hose that has since been destroyed. Null is a normal answer that callers must check. The
// cache is mutable so that const methods can fill it.
Cleaning* MenuInGame::Hose() const {
  if (!hose) hose = jw::Engine::Get().FindObjectOfType<Cleaning>();
  return hose.Get();
}

bool MenuInGame::IsWaterOn() const {
  const Cleaning* h = Hose();
  return h != nullptr && h->IsWaterOn();
}

void MenuInGame::WriteCurrentProgress() {
  const Cleaning* h = Hose();
  const LevelItem* level = h != nullptr ? h->CurrentLevelItem() : nullptr;
  // An object whose destruction is already requested can still be reached through the hose, so it
  // counts as no level and both progress values go to zero.
  if (level != nullptr && level->GetSceneObject()->IsDestroyRequested()) level = nullptr;
  // The hose keeps its last part after a level closes; only a part of this object counts.
  const LevelItemPart* part = h != nullptr ? h->SelectedPart() : nullptr;
  // With no level any part is stale, and with one, a part attached to another object is. The name
  // then goes blank and the local bar to 0, while the total still shows the current level's value.
  if (part != nullptr && (level == nullptr || part->AttachedLevelItem() != level)) part = nullptr;
  WriteSelectedPartName(part != nullptr ? part->PartName() : std::string());
  WriteLocalProgress(part != nullptr ? part->LocalProgress() : 0.0f);
  WriteTotalProgress(level != nullptr ? level->GetTotalCleanedPercentile() : 0.0f);
}

// Works the hold out afresh from three conditions instead of counting pauses, so repeated calls do
// no harm, and closing the help card cannot release a hose that the pause panel still holds.
void MenuInGame::UpdateWaterHold() {
  Cleaning* h = Hose();
  if (h == nullptr) return;
  const jw::SceneObject* panel = pauseMenu.Get();
  h->SetPaused(!IsMenuShowing() || (panel != nullptr && panel->ActiveSelf()) || IsHelpShowing());
}

bool MenuInGame::IsHelpShowing() const {
  const jw::SceneObject* card = helpCard.Get();
  return card != nullptr && card->ActiveSelf();
}

// Without a card nothing happens, not even the click. The texts are written by force so that the
// card opens with the words for the current device, and the hold is updated after the flag has
// flipped.
void MenuInGame::ToggleHelp() {
  jw::SceneObject* card = helpCard.Get();
  if (card == nullptr) return;
  AudioController::PlayButtonClick();
  card->SetActive(!card->ActiveSelf());
  WriteControlHints(true);
  UpdateWaterHold();
}

bool MenuInGame::IsPlayInputOpen() const {
  const MenuManager* menus = MenuManager::Instance();
  const jw::SceneObject* panel = pauseMenu.Get();
  // Stricter than the water hold: the HUD must also be on top and the state must be Playing. A HUD
  // with no pause panel answers false here, whereas UpdateWaterHold takes a missing panel as not
  // paused.
  return menus != nullptr && menus->Top() == this && TempData::currentGameState == GameState::Playing &&
         panel != nullptr && !panel->ActiveSelf() && !IsHelpShowing();
}

void MenuInGame::WriteControlHints(bool _force) {
  const jw::InputDevice device = jw::Engine::Get().Service<jw::Input>().LastDevice();
  // This runs every frame, so the texts are rewritten only when the device differs from the one
  // remembered. hintDevice starts at -1, and Show and ToggleHelp force a rewrite.
  if (!_force && hintDevice == static_cast<int>(device)) return;
  hintDevice = static_cast<int>(device);
  const auto write = [](const jw::Handle<jw::Text>& text, const std::string& words) {
    if (jw::Text* t = text.Get()) t->SetText(words);
  };
  write(washHintText, controlhints::Spray(device));
  write(moveHintText, controlhints::Move(device));
  write(lookHintText, controlhints::Look(device));
  write(revealHintText, controlhints::Reveal(device));
  write(helpCardText, controlhints::HelpCard(device));
  const std::string line = controlhints::KeyLine(device);
  write(keyHintText, line);
  // A device with no key line hides the whole object rather than leaving an empty text on screen.
  if (jw::Text* t = keyHintText.Get()) t->GetSceneObject()->SetActive(!line.empty());
}

// The reticle, the hints and the help key are handled in any game state; the focus check below the
// early return runs only during play.
void MenuInGame::OnUpdate() {
  WriteFootprint();
  WriteControlHints();
  const jw::Input& input = jw::Engine::Get().Service<jw::Input>();
  const jw::SceneObject* panel = pauseMenu.Get();
  const bool paused = panel != nullptr && panel->ActiveSelf();
  // Ignored while the pause panel is open, so these keys cannot bring up the card over it.
  if (!paused && (input.GetKeyDown(jw::Key::F1) || input.GetButtonDown(jw::GamepadButton::Back))) ToggleHelp();
  // Losing the window mid-level opens the pause panel, as a phone's home button would. Only
  // play counts: a focus lost while the level is built pauses it as it starts.
  if (TempData::currentGameState != GameState::Playing) return;
  const bool focused = jw::Engine::Get().Service<jw::Input>().HasFocus();
  // Reacts to the change from focused to unfocused, not to the unfocused state. While the window
  // stays away hadFocus is already false, so the panel is not opened again each frame.
  if (hadFocus && !focused) {
    const jw::SceneObject* panel = pauseMenu.Get();
    if (panel != nullptr && !panel->ActiveInHierarchy()) PauseGame();
  }
  hadFocus = focused;
}

// Each press undoes one layer. With the card and the panel both open, the first press closes the
// card, the second resumes, and a third pauses again.
void MenuInGame::OnBackButtonPressed() {
  if (IsHelpShowing()) {
    ToggleHelp();
    return;
  }
  const jw::SceneObject* panel = pauseMenu.Get();
  if (panel != nullptr && panel->ActiveInHierarchy()) {
    ResumeGame();
  } else {
    PauseGame();
  }
}

// Needs a hose in the scene. The button's look is not touched here; it follows when the hose
// announces waterChanged, so it changes the same way whoever switched the water.
void MenuInGame::ToggleWater() {
  Cleaning* h = Cleaning::Instance();
  h->ToggleCleaning(!h->IsWaterOn());
}

void MenuInGame::WriteWaterButton(bool _on) {
  if (jw::Button* b = waterToggleButton.Get()) {
    if (jw::Image* image = b->GetImage()) image->SetSprite(_on ? buttonSelectedSprite : buttonUnselectedSprite);
  }
}

// Turns the container, and the footprint inside it turns along, which is why FootprintSize works
// with the unturned width and height.
void MenuInGame::SetCrosshairRotation(bool _vertical) {
  if (jw::SceneObject* crosshair = crosshairContainer.Get()) {
    crosshair->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, _vertical ? 90.0f : 0.0f});
  }
}

// Scales the longer side to _longSide and keeps the ratio until the shorter side would fall below
// a fifth. For 200 x 10 and a long side of 120 the scale is 0.6, giving 120 x 6, which is raised
// to 120 x 24. A zero or negative size gives a square.
jw::Vector2 MenuInGame::FootprintSize(int _width, int _height, float _longSide) {
  if (_width <= 0 || _height <= 0) return {_longSide, _longSide};
  const float w = static_cast<float>(_width);
  const float h = static_cast<float>(_height);
  const float scale = _longSide / std::max(w, h);
  const float minSide = _longSide / 5.0f;
  return {std::max(w * scale, minSide), std::max(h * scale, minSide)};
}

float MenuInGame::ReticleLongSide(float _metres, float _distance, float _tanHalfHeight, float _pixelHeight,
                                  float _unitsPerPixel) {
  // Written as !(x > 0) so that NaN is rejected along with zero and negative values. Infinity
  // would pass those tests, hence the separate finite checks.
  if (!(_metres > 0.0f) || !(_distance > 0.0f) || !(_tanHalfHeight > 0.0f) || !(_unitsPerPixel > 0.0f) ||
      !std::isfinite(_metres) || !std::isfinite(_distance)) {
    return kFootprintLongSide;
  }
  // Perspective projection: size over distance, times half the screen height over the half-angle
  // tangent. With 0.2 m at 2 m, a tangent of 0.5, 1000 pixels and one unit a pixel this gives 0.1
  // * 500 / 0.5 = 100 units. At 1 m it gives 200, and at 0.5 m 400, which is clamped to 240.
  const float pixels = _metres / _distance * (_pixelHeight * 0.5f) / _tanHalfHeight;
  const float units = pixels * _unitsPerPixel;
  // std::clamp would let NaN through, so a result that is not finite is replaced before it.
  if (!std::isfinite(units)) return kFootprintLongSide;
  return std::clamp(units, kFootprintMinLongSide, kFootprintMaxLongSide);
}

float MenuInGame::AimedFootprintLongSide() {
  Cleaning* h = Hose();
  const jw::Camera* camera = jw::Camera::Main();
  const jw::Canvas* canvas = canvasParent.Get();
  float metres = 0.0f, distance = 0.0f;
  // AimedFootprint fills metres and distance and is called last, once the pointers are known to be
  // set. If it returns false the reticle takes its default size.
  if (h == nullptr || camera == nullptr || canvas == nullptr || !h->AimedFootprint(metres, distance)) {
    return kFootprintLongSide;
  }
  // Half the field of view, turned from degrees to radians: 60 degrees gives tan 30, about 0.577.
  const float tanHalf = std::tan(camera->FieldOfView() * 0.5f * 3.14159265f / 180.0f);
  // The scale factor is pixels per canvas unit, so its inverse is units per pixel; the small floor
  // prevents a division by zero.
  return ReticleLongSide(metres, distance, tanHalf, static_cast<float>(camera->PixelHeight()),
                         1.0f / std::max(canvas->ScaleFactor(), 1.0e-6f));
}

// Runs every frame because the apparent size changes with the distance to the aimed surface.
// Without an image or a hose the last size stays.
void MenuInGame::WriteFootprint() {
  jw::Image* image = footprintImage.Get();
  const Cleaning* h = Hose();
  if (image == nullptr || h == nullptr) return;
  const jw::Vector2 size = FootprintSize(h->StartHoseWidth(), h->StartHoseHeight(), AimedFootprintLongSide());
  if (auto* rect = image->GetSceneObject()->GetComponent<jw::RectTransform>()) rect->SetSizeDelta(size);
  // Its first child, if any, is the line along the long side.
  jw::Transform& t = image->GetTransform();
  if (t.ChildCount() > 0) {
    if (auto* axis = t.GetChild(0)->GetSceneObject()->GetComponent<jw::RectTransform>()) {
      // The line covers 80 % of the longer side and is 3 units thick: a 120 x 24 footprint gets 96
      // x 3. A square counts as wide.
      axis->SetSizeDelta(size.x >= size.y ? jw::Vector2{size.x * 0.8f, 3.0f} : jw::Vector2{3.0f, size.y * 0.8f});
    }
  }
}

void MenuInGame::WriteCleanSpot(bool _clean) {
  if (jw::Image* image = footprintImage.Get()) image->SetColor(_clean ? kCleanSpotColour : kFootprintColour);
}

// Turns the crosshair itself, since the HUD subscribes to no rotation event, and reads the
// direction back from the hose after the toggle. Needs a hose in the scene.
void MenuInGame::RotateHose() {
  Cleaning* hose = Cleaning::Instance();
  hose->ToggleHoseRotation();
  SetCrosshairRotation(hose->IsHoseVertical());
}

void MenuInGame::WriteSelectedPartName(const std::string& _partName) {
  if (jw::Text* t = selectedPartText.Get()) t->SetText(_partName);
}

void MenuInGame::WriteLocalProgress(float _dirtAmount) {
  const int n = static_cast<int>(localProgressStarFillImages.size());
  if (n > 0) {
    const float nf = static_cast<float>(n);
    const float scaled = std::floor(nf * _dirtAmount);
    // The limits are tested as floats before the cast, because casting NaN or a value outside
    // int's range is undefined. NaN and negative values select the first star, values of one or
    // more the last.
    int i = scaled > static_cast<float>(n - 1) ? n - 1 : (scaled < 0.0f || !(scaled == scaled) ? 0 : static_cast<int>(scaled));
    for (int k = 0; k < n; ++k) {
      jw::Image* star = localProgressStarFillImages[static_cast<size_t>(k)].Get();
      if (star == nullptr) continue;
      if (k < i) {
        star->SetFillAmount(1.0f);
      } else if (k > i) {
        star->SetFillAmount(0.0f);
      } else {
        star->SetFillAmount(std::fmod(_dirtAmount, 1.0f / nf) * nf);
      }
    }
  }
  if (jw::Image* bar = localProgressFillImage.Get()) bar->SetFillAmount(LocalBarFill(_dirtAmount));
}

// Uses whole numbers from 9.95 on, because one decimal would round that to 10.0: 0.094 reads 9.4%
// and 0.0996 reads 10%. A fraction of 0.0002 is 0.02 percent and is lifted to 0.1%. NaN passes the
// clamp but fails the test for progress, so it reads 0%.
std::string MenuInGame::TotalProgressLabel(float _fraction) {
  const float percent = std::clamp(_fraction, 0.0f, 1.0f) * 100.0f;
  if (!(percent > 0.0f)) return "0%";
  if (percent >= 9.95f) return jw::Format("{0:N0}%", percent);
  return jw::Format("{0:N1}%", std::max(percent, 0.1f));
}

// A fraction of 0.01 is drawn as 0.04, while zero, negative values and NaN leave the bar empty.
float MenuInGame::LocalBarFill(float _fraction) {
  if (!(_fraction > 0.0f)) return 0.0f;
  return std::clamp(_fraction, kMinLocalBarFill, 1.0f);
}

// The bar gets the fraction as it is, without LocalBarFill's minimum; small progress is lifted
// only in the label.
void MenuInGame::WriteTotalProgress(float _dirtAmount) {
  if (jw::Image* bar = totalProgressFillImage.Get()) bar->SetFillAmount(_dirtAmount);
  if (jw::Text* t = totalProgressText.Get()) t->SetText(TotalProgressLabel(_dirtAmount));
}

void MenuInGame::ToggleAutoCompleteButton(bool _state) {
  jw::Button* b = autoCompleteButton.Get();
  if (b == nullptr) return;
  if (b->GetSceneObject()->ActiveSelf() != _state) b->GetSceneObject()->SetActive(_state);
}

// Hides the button at once instead of waiting for an event; a later autoCompleteAvailable can show
// it again. Needs a hose in the scene.
void MenuInGame::AutoCompleteOnClick() {
  Cleaning::Instance()->AutoCompletePart();
  ToggleAutoCompleteButton(false);
}

// Does nothing without a menu manager. The push comes before HideAllButtons, so the buttons are
// hidden on a menu that is already on the stack.
void MenuInGame::OpenToolSelection() {
  MenuManager* menus = MenuManager::Instance();
  if (menus == nullptr) return;
  menus->PushMenu(menus->toolSelectionMenu.Get());
  // In a level the tool menu only equips and buys: no way on to another level.
  if (MenuToolSelection* tools = MenuToolSelection::Instance()) tools->HideAllButtons();
}

// Shared by the pause button, the back key and the loss of focus. The panel is opened before the
// hold is worked out, since the hold reads the panel's flag.
void MenuInGame::PauseGame() {
  AudioController::PlayButtonClick();
  if (jw::SceneObject* panel = pauseMenu.Get()) panel->SetActive(true);
  UpdateWaterHold();
}

void MenuInGame::ResumeGame() {
  AudioController::PlayButtonClick();
  HidePausePanel();
  UpdateWaterHold();
}

// Closes the panel with no click sound and no change to the hold, so that a level start can use it
// silently. Callers must follow with UpdateWaterHold.
void MenuInGame::HidePausePanel() {
  if (jw::SceneObject* panel = pauseMenu.Get()) panel->SetActive(false);
}

// Straight on from the panel, which stays open under the settings: closing them comes back to
// it, and the water stays held all the way.
void MenuInGame::OpenSettings() {
  AudioController::PlayButtonClick();
  if (MenuManager* menus = MenuManager::Instance()) menus->PushMenu(menus->settingsMenu.Get());
  UpdateWaterHold();
}

// The panel is closed before leaving so that it is not still open when the HUD next shows. The
// hold is worked out last, after the menu stack has changed.
void MenuInGame::ReturnHome() {
  AudioController::PlayButtonClick();
  HidePausePanel();
  LevelController::Instance()->CloseLevel();
  if (MenuManager* menus = MenuManager::Instance()) menus->ClearToMainMenu(true);
  UpdateWaterHold();
}

// Reached from the HUD's own button and from the tutorial's, which saves its step before calling.
void MenuInGame::OnRevealDirtPressed() { LevelController::Instance()->PlayRevealDirtAnim(); }

// The flag lives in TempData, not in the HUD, and is flipped first; the sprite and the camera
// height are then both set from the new value so that they agree.
void MenuInGame::ToggleCrouch() {
  TempData::isCrouched = !TempData::isCrouched;
  if (jw::Button* b = btnCrouch.Get()) {
    if (jw::Image* image = b->GetImage()) {
      image->SetSprite(TempData::isCrouched ? buttonSelectedSprite : buttonUnselectedSprite);
    }
  }
  PlayerMovement::Instance()->SetCameraHeight(TempData::isCrouched);
}
