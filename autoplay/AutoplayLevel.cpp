/*
 * Builds a small playable scene in code under one root object and starts a level in it. Components
 * are created first and then joined through their public fields: the movement gets the body and
 * head, the controls get the pad and stick, and the menu manager gets the HUD and the end screen.
 * The level's object comes last, because starting it needs the hose and the player's movement
 * already in place. The pointer returned belongs to an object inside that scene.
 */
#include "autoplay/AutoplayLevel.h"

#include <algorithm>

#include "autoplay/AimMath.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/player/PlayerMovement.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/levels/LevelData.h"
#include "game/model/tools/EquippedTools.h"
#include "game/model/state/TempData.h"
#include "game/ui/MenuInGame.h"
#include "game/ui/MenuLevelEnd.h"
#include "game/ui/MenuManager.h"
#include "game/ui/controls/Joystick.h"
#include "game/ui/controls/JoystickController.h"
#include "game/ui/controls/LookPad.h"
#include "game/ui/tools/MenuToolSelection.h"
#include "scenes/SceneKit.h"

using namespace jetwash;

LevelItem* BuildAutoplayLevel(const LevelData& level, std::shared_ptr<const ToolDataContainer> tools) {
  jw::SceneObject* world = jw::CreateObject("AutoplayWorld");
  jw::Transform* root = &world->GetTransform();
  // Half the floor's side, with sizes below 0.5 raised to 0.5: a level of size 2 gets a 24 by 24
  // floor, and one of size 0 still gets 6 by 6.
  const float half = 6.0f * std::max(level.size, 0.5f);
  jw::SceneObject* floor = jw::CreateObject("Floor", root);
  const auto floorMesh = jw::MeshBuilder::Plane(half * 2.0f, half * 2.0f, 4, 4);
  floor->AddComponent<jw::MeshRenderer>()->SetMesh(floorMesh);
  // The collider shares the drawn mesh, so what is seen and what is hit agree.
  floor->AddComponent<jw::MeshCollider>()->SetSharedMesh(floorMesh);

  jw::SceneObject* body = jw::CreateObject("Player", root);
  jw::SceneObject* head = jw::CreateObject("Main Camera", &body->GetTransform());
  // The head is a child of the body, so this is a height above the body and follows it as it
  // moves.
  head->GetTransform().SetLocalPosition({0.0f, autoplay::kHeadStanding, 0.0f});
  head->AddComponent<jw::Camera>()->SetMainCamera(true);
  auto* movement = body->AddComponent<PlayerMovement>();
  movement->playerTransform = body;
  movement->playerHeadTransform = head;
  jw::CreateObject("Hose", root)->AddComponent<Cleaning>()->playerBody = body;

  // The look pad over the whole screen, as in the game, for the bot's thumb.
  jw::SceneObject* screen = jw::CreateObject("Controls", root);
  screen->AddComponent<jw::Canvas>();
  jw::RectOf(screen);
  jw::SceneObject* padObject = scenekit::UiObject("LookPad", &screen->GetTransform(), {0.5f, 0.5f}, {0, 0}, {});
  jw::RectOf(padObject)->Stretch();
  scenekit::Panel(padObject, jw::Color::Clear(), "rounded:0");
  // Only the HUD's pad and stick are set here, not the tutorial pair;
  // AutoplaySession::FollowTutorial skips controls that are null.
  auto* controls = screen->AddComponent<JoystickController>();
  controls->lookJoystick = padObject->AddComponent<LookPad>();
  // The movement stick in the lower left corner over the pad, as on the HUD.
  jw::SceneObject* stickObject = scenekit::UiObject("Joystick", &screen->GetTransform(), {0.0f, 0.0f}, {260, 260}, {230, 230});
  jw::Image* ring = scenekit::Panel(stickObject, {1, 1, 1, 0.18f}, "circle");
  jw::SceneObject* knob = scenekit::UiObject("Knob", &stickObject->GetTransform(), {0.5f, 0.5f}, {110, 110}, {});
  jw::Image* knobImage = scenekit::Panel(knob, {1, 1, 1, 0.55f}, "circle");
  // The knob lies over the ring, so it must let touches through to the object that carries the
  // Joystick.
  knobImage->SetRaycastTarget(false);
  auto* joystick = stickObject->AddComponent<Joystick>();
  joystick->imgOuterCircle = ring;
  joystick->imgInnerCircle = knobImage;
  joystick->staticPosition = true;
  controls->hudJoystick = joystick;

  jw::SceneObject* menus = jw::CreateObject("Menus", root);
  menus->AddComponent<MenuToolSelection>();
  // The pointer is given away here, so `tools` must not be read further down.
  EquippedTools::SetCatalogue(std::move(tools));
  auto* manager = menus->AddComponent<MenuManager>();
  jw::SceneObject* hudObject = jw::CreateObject("MenuInGame", &menus->GetTransform());
  auto* hud = hudObject->AddComponent<MenuInGame>();
  jw::SceneObject* hudRoot = jw::CreateObject("Root", &hudObject->GetTransform());
  hud->menuRootObject = hudRoot;
  jw::SceneObject* water = jw::CreateObject("Water", &hudRoot->GetTransform());
  water->AddComponent<jw::Image>();
  hud->waterToggleButton = water->AddComponent<jw::Button>();
  jw::SceneObject* rotate = jw::CreateObject("Rotate", &hudRoot->GetTransform());
  rotate->AddComponent<jw::Image>();
  hud->hoseRotationButton = rotate->AddComponent<jw::Button>();
  jw::SceneObject* autoComplete = jw::CreateObject("AutoComplete", &hudRoot->GetTransform());
  autoComplete->AddComponent<jw::Image>();
  hud->autoCompleteButton = autoComplete->AddComponent<jw::Button>();
  jw::SceneObject* endObject = jw::CreateObject("MenuLevelEnd", &menus->GetTransform());
  auto* end = endObject->AddComponent<MenuLevelEnd>();
  jw::SceneObject* endRoot = jw::CreateObject("Root", &endObject->GetTransform());
  // The root and the panel inside it are both switched off, so the success panel shows only once
  // both have been activated.
  endRoot->SetActive(false);
  end->menuRootObject = endRoot;
  jw::SceneObject* panel = jw::CreateObject("SuccessPanel", &endRoot->GetTransform());
  panel->SetActive(false);
  end->levelSuccessPanel = panel;
  manager->inGameMenu = hud;
  manager->levelEndMenu = end;
  manager->mainMenu = hud;  // no main menu in this scene: the HUD is the stack's bottom
  // Pushed after its root and buttons are linked. AutoplaySession looks for the level-end menu in
  // this same stack to tell that a level has ended.
  manager->PushMenu(hud);

  LevelItem* item = level.levelItemTemplate.Instantiate(&jw::CreateObject("Level", root)->GetTransform());
  // The scene built so far stays, with an empty "Level" object, but no level is initialised and
  // the player is not placed.
  if (item == nullptr) return nullptr;
  Cleaning::Instance()->Initialize(item, level);
  movement->SetMovementSpeedMultipler(level.speedMultiplier);
  movement->SetInitialPosition(level.playerStartPosition);
  movement->SetInitialRotation(level.playerStartRotation);
  // The flag is static and outlives a scene, so a level left while crouched would otherwise pass
  // it on to the next one.
  TempData::isCrouched = false;
  movement->SetCameraHeight(false);
  return item;
}
