#include "scenes/Sandbox.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FreedMemory.h"
#include "engine/core/Handle.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SurfaceLooks.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/cleaning/LevelItemPart.h"
#include "game/model/cleaning/WatersprayController.h"
#include "game/model/state/TempData.h"
#include "game/model/services/AudioController.h"
#include "game/model/services/GameSounds.h"
#include "game/model/levels/ContentDatabase.h"
#include "game/model/levels/LevelObjectFactory.h"
#include "game/model/tools/EquippedTools.h"
#include "game/ui/controls/Joystick.h"
#include "game/ui/controls/JoystickController.h"
#include "game/flow/player/PlayerMovement.h"
#include "game/flow/tools/GunController.h"
#include "game/flow/SettingsApplier.h"
#include "game/ui/tools/MenuToolSelection.h"
#include "game/ui/MenuInGame.h"
#include "game/ui/MenuLevelEnd.h"
#include "game/ui/MenuManager.h"
#include "scenes/DrivewayScenery.h"
#include "scenes/PlaceScenery.h"
#include "scenes/PlayerRig.h"
#include "scenes/DesktopControls.h"
#include "scenes/SceneKit.h"
#include "scenes/main/HudScreen.h"

using namespace jetwash;

using namespace jw;
using namespace scenekit;

namespace {

struct SandboxState {
  SandboxOptions options;
  std::shared_ptr<LevelData> level;  // the record the hose and the object were set up from
  Handle<LevelItem> levelItem;
  Handle<MenuInGame> hud;
  Handle<MenuLevelEnd> levelEnd;
  Handle<JoystickController> controls;
  Handle<Text> percentText;
  Handle<SceneObject> toast;
  float revealTime = -1.0f;
  double lastBack = -10.0;
  bool keysWalking = false;
};

// Built on first use rather than at program start, so the sprite lookups in its initialisers do
// not run before main.
SandboxState& State() {
  static SandboxState s;
  return s;
}

void ToggleWater() {
  if (MenuInGame* hud = State().hud.Get()) hud->ToggleWater();
}
void RotateHose() {
  if (MenuInGame* hud = State().hud.Get()) hud->RotateHose();
}
void ToggleCrouch() {
  if (MenuInGame* hud = State().hud.Get()) {
    hud->ToggleCrouch();
    return;
  }
  TempData::isCrouched = !TempData::isCrouched;
  if (PlayerMovement* p = PlayerMovement::Instance()) p->SetCameraHeight(TempData::isCrouched);
}
void RevealDirt() { State().revealTime = 0.0f; }

// Script, desktop controls, the reveal animation and the HUD's extra read-outs.
class SandboxDirector : public Component {
 protected:
  // The order matters for response: the controls are dispatched before the toast and reveal steps,
  // so a back press shows its hint and a reveal key starts its animation in the same frame.
  void Update() override {
    SandboxState& s = State();
    const long long frame = Time::FrameCount();
    MenuInGame* hud = s.hud.Get();
    if (hud != nullptr) {
      // The call is a toggle, so the water's state is checked first; otherwise a script could turn
      // off water the player had already turned on.
      if (frame == s.options.sprayStartFrame && !hud->IsWaterOn()) hud->ToggleWater();
      // With a start of 30 and 60 spray frames the water goes on at frame 30 and off at frame 90.
      // The test for a negative start keeps a disabled script out: a start of -1 with 5 frames
      // would otherwise stop the player's own water at frame 4.
      if (s.options.sprayStartFrame >= 0 && frame == s.options.sprayStartFrame + s.options.sprayFrames && hud->IsWaterOn()) {
        hud->ToggleWater();
      }
    }
    if (frame == s.options.revealFrame) RevealDirt();
    if (s.options.sweep) {
      // Pixels per frame as a look drag would report them: a slow sway across the object.
      const float phase = static_cast<float>(frame) * 0.02f;
      // The sway follows the frame number, not the clock, so a scripted run turns the same way at
      // any frame rate. Sideways it repeats about every 314 frames, up and down about every 628,
      // which makes the view trace a wandering path rather than one line.
      if (PlayerMovement* p = PlayerMovement::Instance()) p->RotateCamera({std::cos(phase) * 0.75f, std::cos(phase * 0.5f) * 0.3f, 0.0f});
    }

    DesktopControlHandlers handlers;
    handlers.onMove = [&](Vector2 v) {
      // Keys and the pad feed the stick's handler; they leave it alone while only the
      // on-screen stick is in use, and send one zero when they let go.
      JoystickController* c = s.controls.Get();
      const bool active = v.x != 0.0f || v.y != 0.0f;
      // For moves of (0, 1), (0, 0), (0, 0) on successive frames, the first two are passed on and
      // the third is dropped. Without that one zero the player would not be told to stop; with
      // more, the keys would keep overriding the on-screen stick.
      if (c != nullptr && (active || s.keysWalking)) c->OnMoveDirectionUpdate(v);
      s.keysWalking = active;
    };
    handlers.onLook = [&](Vector2 v) {
      if (JoystickController* c = s.controls.Get()) c->OnLookStickUpdate(v);
    };
    handlers.onToggleWater = ToggleWater;
    handlers.onRotateHose = RotateHose;
    handlers.onCrouch = ToggleCrouch;
    handlers.onRevealDirt = RevealDirt;
    handlers.onBack = [&] {
      // No menus here yet: the back key asks once, and a second press within two seconds quits.
      const double now = Time::UnscaledTime();
      // Presses at 5.0 and 6.5 seconds quit; presses at 5.0 and 7.5 do not, and the later one
      // opens a new two-second window. Unscaled time keeps the window the same length when game
      // time is slowed or paused.
      if (now - s.lastBack < 2.0) {
        Application::Quit();
        return;
      }
      s.lastBack = now;
    };
    DispatchDesktopControls(Engine::Get().Service<jw::Input>(), handlers);

    if (SceneObject* toast = s.toast.Get()) {
      // Uses the same two-second test as the back key, so the hint is visible exactly while
      // another press would quit.
      const bool show = Time::UnscaledTime() - s.lastBack < 2.0;
      if (toast->ActiveSelf() != show) toast->SetActive(show);
    }
    if (s.revealTime >= 0.0f) {
      // Up to about half strength and back over two seconds, like the level's reveal.
      const float value = 0.5f * std::sin(std::min(s.revealTime / 2.0f, 1.0f) * 3.14159265f);
      // The strength is 0 at the start, 0.5 after one second and back to 0 after two.
      if (LevelItem* item = s.levelItem.Get()) item->SetMaterialHighlight(value);
      s.revealTime += Time::DeltaTime();
      // The last value set before the end is rarely exactly zero: at 1.98 seconds it is still
      // about 0.016. The explicit zero clears that remainder, and the negative time stops further
      // updates.
      if (s.revealTime > 2.0f) {
        s.revealTime = -1.0f;
        if (LevelItem* item = s.levelItem.Get()) item->SetMaterialHighlight(0.0f);
      }
    }
  }
};

// The furniture's boxes stay for the body; their dressing is drawn instead (scenes/PlaceScenery).
void DressedInstead(SceneObject* furniture) { furniture->GetComponent<MeshRenderer>()->SetEnabled(false); }

void BuildGarage(Transform* root, float size) {
  const float half = 6.0f * std::max(size, 0.5f);
  const auto concrete = SurfaceLit(Surface::Concrete);
  const auto wall = SurfaceLit(Surface::PaintedWall, Color{0.78f, 0.76f, 0.7f, 1.0f});
  const auto trim = SurfaceLit(Surface::PaintedMetal);
  // The furnishing before the walls and ceiling it covers: drawn first, it hides them from the
  // depth test rather than being painted over them.
  FurnishGarageWall(root, {-half, 0, 0}, Vector3::Right(), half, false);
  FurnishGarageWall(root, {half, 0, 0}, Vector3::Left(), half, false);
  FurnishGarageWall(root, {0, 0, -half}, Vector3::Forward(), half, true);
  FurnishGarageWall(root, {0, 0, half}, Vector3::Back(), half, false);
  FurnishGarageFloorAndCeiling(root, half, 3.55f);
  MeshObject("Floor", root, MeshBuilder::Plane(half * 2, half * 2, 4, 4), concrete, {0, 0, 0}, {}, true);
  MeshObject("Ceiling", root, MeshBuilder::Box({half * 2, 0.1f, half * 2}), wall, {0, 3.6f, 0});
  // Behind their panels (and the roller door) the walls are never seen.
  DressedInstead(MeshObject("WallBack", root, MeshBuilder::Box({half * 2, 3.6f, 0.2f}), wall, {0, 1.8f, half}, {}, true));
  DressedInstead(MeshObject("WallFront", root, MeshBuilder::Box({half * 2, 3.6f, 0.2f}), wall, {0, 1.8f, -half}, {}, true));
  DressedInstead(MeshObject("WallLeft", root, MeshBuilder::Box({0.2f, 3.6f, half * 2}), wall, {-half, 1.8f, 0}, {}, true));
  DressedInstead(MeshObject("WallRight", root, MeshBuilder::Box({0.2f, 3.6f, half * 2}), wall, {half, 1.8f, 0}, {}, true));
  // The player's body walks into the furniture as into the walls.
  DressedInstead(MeshObject("Shelf", root, MeshBuilder::Box({0.5f, 0.08f, 2.4f}), trim, {half - 0.35f, 1.5f, 1.0f}, {}, true));
  FurnishShelf(root, {half - 0.35f, 1.5f, 1.0f}, Vector3::Left());
  DressedInstead(MeshObject("Workbench", root, MeshBuilder::Box({0.8f, 0.9f, 2.0f}), trim, {half - 0.5f, 0.45f, -1.5f}, {}, true));
  FurnishWorkbench(root, {half - 0.5f, 0.45f, -1.5f}, Vector3::Left());
  MeshObject("Toolbox", root, MeshBuilder::RoundedBox({0.5f, 0.4f, 0.7f}, 0.04f),
             SurfaceLit(Surface::PaintedMetal, Color{0.75f, 0.12f, 0.1f, 1.0f}), {-half + 0.45f, 0.2f, 2.5f}, {}, true);
  FurnishToolChest(root, {-half + 0.45f, 0.2f, 2.5f}, Vector3::Right());
}

void BuildYard(Transform* root, float size) {
  const float half = 15.0f * std::max(size, 0.5f);
  // Its dressing before what it dresses (drawn first, it hides them from the depth test).
  FurnishYard(root, half, {-7.0f, 0.0f, 9.0f}, {8.0f, 4.0f, 6.0f}, {5.0f, 0.02f, 10.0f});
  MeshObject("Lawn", root, MeshBuilder::Plane(half * 2, half * 2, 6, 6), SurfaceLit(Surface::Grass), {0, 0, 0}, {}, true);
  MeshObject("Driveway", root, MeshBuilder::Box({5.0f, 0.02f, 10.0f}), SurfaceLit(Surface::Paving, Color{0.56f, 0.53f, 0.5f, 1.0f}),
             {0, 0.01f, 0}, {}, true);
  // Fenced all round, and the fences and the house stop the player's body.
  const auto fence = SurfaceLit(Surface::Wood, Color{0.62f, 0.45f, 0.3f, 1.0f});
  MeshObject("FenceBack", root, MeshBuilder::Box({half * 2, 1.2f, 0.08f}), fence, {0, 0.6f, half}, {}, true);
  MeshObject("FenceFront", root, MeshBuilder::Box({half * 2, 1.2f, 0.08f}), fence, {0, 0.6f, -half}, {}, true);
  MeshObject("FenceLeft", root, MeshBuilder::Box({0.08f, 1.2f, half * 2}), fence, {-half, 0.6f, 0}, {}, true);
  MeshObject("FenceRight", root, MeshBuilder::Box({0.08f, 1.2f, half * 2}), fence, {half, 0.6f, 0}, {}, true);
  MeshObject("House", root, MeshBuilder::Box({8.0f, 4.0f, 6.0f}), SurfaceLit(Surface::PaintedWall, Color{0.85f, 0.8f, 0.72f, 1.0f}),
             {-7.0f, 2.0f, 9.0f}, {}, true);
  BuildSurroundings(root, half + 1.5f);
}

void BuildHud(Transform* root) {
  SandboxState& s = State();
  SceneObject* canvasObject = CreateObject("HUD", root);
  canvasObject->SetLayer(Layers::UI);
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvasObject->AddComponent<OrientationFit>()->canvas = canvas;
  RectOf(canvasObject);
  Transform* screen = &canvasObject->GetTransform();

  SceneObject* safe = UiObject("SafeArea", screen, {0.5f, 0.5f}, {0, 0}, {});
  RectOf(safe)->Stretch();
  safe->AddComponent<SafeAreaFitter>();
  Transform* area = &safe->GetTransform();

  SceneObject* menuRoot = UiObject("InGame", area, {0.5f, 0.5f}, {0, 0}, {});
  RectOf(menuRoot)->Stretch();
  Transform* menu = &menuRoot->GetTransform();
  auto* hud = canvasObject->AddComponent<MenuInGame>();
  hud->menuRootObject = menuRoot;
  hud->menuName = "InGame";
  hud->canvasParent = canvas;
  hud->buttonUnselectedSprite = Sprite::Named("circle");
  hud->buttonSelectedSprite = Sprite::Named("circle");
  // The main scene's HUD without its menu buttons, coins, pause panel and tutorial (so the
  // top corners are free); the reveal is the sandbox's own.
  s.controls = mainscene::BuildHudSticks(canvasObject, menu, menu);
  mainscene::BuildHudPlayControls(hud, canvasObject, menu, false)->AddListener(RevealDirt);
  s.percentText = hud->totalProgressText;

  // Under the progress panel: clear of the stick and the buttons whichever way the screen is held.
  SceneObject* help = UiObject("Help", menu, {0.5f, 1.0f}, {760, 76}, {0, -226}, {0.5f, 1.0f});
  Label(help,
        "<color=#FFD24A>WASD</color> walk   <color=#FFD24A>drag</color> look   <sprite name=\"water\"> Space\n"
        "R rotate   C crouch   E reveal",
        28, TextAlignment::UpperCenter, {1, 1, 1, 0.85f});
  SceneObject* toast = UiObject("BackHint", menu, {0.5f, 0.5f}, {900, 80}, {0, -180});
  Panel(toast, {0.05f, 0.07f, 0.1f, 0.8f}, "pill");
  Label(UiObject("Label", &toast->GetTransform(), {0.5f, 0.5f}, {880, 70}, {}), "Press Esc again to quit", 40,
        TextAlignment::MiddleCenter);
  s.toast = toast;
  toast->SetActive(false);
  s.hud = hud;

  // A plain end card until the real level-end screen is in this scene: the level's own
  // completion check pushes it, as it will push the real one.
  SceneObject* endRoot = UiObject("LevelEnd", area, {0.5f, 0.5f}, {760, 220}, {0, 60});
  Panel(endRoot, {0.05f, 0.07f, 0.1f, 0.85f});
  Label(UiObject("Label", &endRoot->GetTransform(), {0.5f, 0.5f}, {720, 120}, {}), "Level complete!", 72,
        TextAlignment::MiddleCenter, {1.0f, 0.82f, 0.29f, 1.0f});
  endRoot->SetActive(false);
  auto* end = canvasObject->AddComponent<MenuLevelEnd>();
  end->menuRootObject = endRoot;
  end->menuName = "LevelEnd";
  s.levelEnd = end;
}

void BuildSandbox(const SandboxOptions& options) {
  SandboxState& s = State();
  SceneObject* world = CreateObject("Sandbox");
  world->AddComponent<SandboxDirector>();
  // The player's own view, look, highlight and volume settings hold here too.
  world->AddComponent<SettingsApplier>();
  Transform* root = &world->GetTransform();

  const std::shared_ptr<const ContentDatabase> content = ContentDatabase::Shared();
  if (!content || content->Levels().levelList.empty()) {
    Log::Error("Sandbox: no content to show (see the content errors above)");
    BuildGarage(&CreateObject("Garage", root)->GetTransform(), 1.0f);
    Engine::Get().Service<RenderWorld>().SetGlobalFloat(RenderWorld::kSkyVisible, 0.0f);
    BuildPlayer(root);
    if (options.showHud) BuildHud(root);
    return;
  }
  const LevelContainer levels = LevelObjectFactory::WithTemplates(content->Levels());
  const size_t index = std::min(static_cast<size_t>(std::max(options.levelIndex, 0)), levels.levelList.size() - 1);
  s.level = std::make_shared<LevelData>(levels.levelList[index]);
  const LevelData& level = *s.level;

  const bool garage = !options.forceOutdoor && level.Place() == LevelPlace::Garage;
  if (options.forceOutdoor || level.Place() == LevelPlace::Yard) BuildYard(&CreateObject("Yard", root)->GetTransform(), level.size);
  else if (level.Place() == LevelPlace::Driveway) BuildDrivewayScenery(root, "Driveway");
  else BuildGarage(&CreateObject("Garage", root)->GetTransform(), level.size);
  Engine::Get().Service<RenderWorld>().SetGlobalFloat(RenderWorld::kSkyVisible, garage ? 0.0f : 1.0f);
  BuildPlayer(root);
  // The sounds the hose and the menus make (no music, and no click: showing the HUD clicks,
  // and a quiet sandbox stays silent until it sprays).
  auto* audio = CreateObject("Audio", root)->AddComponent<AudioController>();
  audio->menuForward = GameSounds::MenuForward();
  audio->menuBack = GameSounds::MenuBack();
  audio->waterMid = GameSounds::WaterLoop();
  audio->waterRotate = GameSounds::HoseRotate();
  audio->cashRegister = GameSounds::CashRegister();
  SceneObject* menus = CreateObject("Menus", root);
  auto* tools = menus->AddComponent<MenuToolSelection>();
  EquippedTools::SetCatalogue(std::make_shared<const ToolDataContainer>(content->Tools()));
  if (options.showHud) BuildHud(root);

  LevelItem* item = level.levelItemTemplate.Instantiate(&CreateObject("Level", root)->GetTransform());
  if (item == nullptr) {
    Log::Error("Sandbox: the level's object could not be built");
    return;
  }
  s.levelItem = item;
  Cleaning::Instance()->Initialize(item, level);
  jw::ReleaseFreedMemory();  // what making the masks freed on their workers
  PlayerMovement* player = PlayerMovement::Instance();
  player->SetMovementSpeedMultipler(level.speedMultiplier);
  player->SetInitialPosition(level.playerStartPosition);
  player->SetInitialRotation(level.playerStartRotation + Vector3{options.extraPitch, options.extraYaw, 0.0f});
  player->SetCameraHeight(TempData::isCrouched);
  tools->ShowTools();
  if (MenuInGame* hud = s.hud.Get()) {
    auto* manager = menus->AddComponent<MenuManager>();
    manager->inGameMenu = hud;
    manager->levelEndMenu = s.levelEnd.Get();
    manager->mainMenu = hud;  // no main menu in the sandbox: the HUD is the stack's bottom
    manager->StackMenu(hud, true);  // quietly: the sandbox opens without a menu sound
  }
}

}  // namespace

void RegisterSandboxScene(SceneManager& scenes, const SandboxOptions& options) {
  // The state is reset before building, so a reload keeps no handle, reveal or back press from the
  // previous level. The options go in next because the director reads them from there. The crouch
  // flag lives outside the state and needs its own reset, or a new level would start crouched.
  scenes.RegisterScene({kSandboxSceneIndex, "Sandbox", {}, [options](Scene&) {
                          State() = SandboxState{};
                          State().options = options;
                          TempData::isCrouched = false;
                          BuildSandbox(options);
                        }});
}

// Can be called at any time, even before a sandbox exists: whatever is not found leaves its field
// at the default. `progress` therefore means something only when `built` is true.
SandboxStatus GetSandboxStatus() {
  const SandboxState& s = State();
  SandboxStatus out;
  const LevelItem* item = s.levelItem.Get();
  out.built = item != nullptr;
  if (item != nullptr) out.progress = item->GetTotalCleanedPercentile();
  if (const MenuInGame* hud = s.hud.Get()) out.waterOn = hud->IsWaterOn();
  // The hose and player are looked up in the running scene rather than taken from the state, which
  // holds no handle to them, so they are reported even when the level object failed to build.
  if (Cleaning* hose = Engine::Get().FindObjectOfType<Cleaning>()) {
    out.hoseVertical = hose->IsHoseVertical();
    if (const LevelItemPart* part = hose->SelectedPart()) out.selectedPart = part->PartName();
  }
  out.crouched = TempData::isCrouched;
  if (PlayerMovement* p = Engine::Get().FindObjectOfType<PlayerMovement>()) {
    if (const Transform* body = p->Body()) {
      out.playerX = body->Position().x;
      out.playerZ = body->Position().z;
      out.playerYaw = body->EulerAngles().y;
    }
  }
  if (const Text* t = s.percentText.Get()) out.shownProgressText = t->GetText();
  return out;
}
