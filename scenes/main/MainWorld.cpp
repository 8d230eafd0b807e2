// The world of the main scene: the garage (floor, ceiling, four walls the room controller
// scales, a workbench and shelves), the outdoor yard, the driveway in front of the house, the
// player with the hose, the level controller with the container the level's object is built
// under, and the loading cover.
#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/MeshBuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/levels/LevelController.h"
#include "game/flow/levels/RoomController.h"
#include "scenes/DrivewayScenery.h"
#include "scenes/PlayerRig.h"
#include "scenes/SceneKit.h"
#include "scenes/main/MainSceneParts.h"

using namespace jw;
using namespace scenekit;

namespace mainscene {
namespace {

constexpr float kHalf = 6.0f;         // the garage's half width at room size 1
constexpr float kWallHeight = 3.6f;
// Walls reach well past the corners, so a room scaled up by its level stays closed.
constexpr float kWallLength = kHalf * 6.0f;

// A wall's object stands on the floor at its place; its mesh rises from there, so scaling the
// wall's position by the room size moves it out without lifting it off the floor.
SceneObject* Wall(Transform* root, const char* name, Vector3 place, bool alongX, const std::shared_ptr<Material>& m) {
  SceneObject* wall = CreateObject(name, root);
  wall->GetTransform().SetLocalPosition(place);
  const Vector3 size = alongX ? Vector3{kWallLength, kWallHeight, 0.2f} : Vector3{0.2f, kWallHeight, kWallLength};
  MeshObject("Mesh", &wall->GetTransform(), MeshBuilder::Box(size), m, {0, kWallHeight * 0.5f, 0}, {}, true);
  return wall;
}

SceneObject* BuildGarage(Transform* root, RoomController* room) {
  SceneObject* garage = CreateObject("IndoorEnvironment", root);
  Transform* g = &garage->GetTransform();
  const auto concrete = Lit({0.56f, 0.56f, 0.54f, 1.0f}, "concrete");
  const auto wall = Lit({0.78f, 0.76f, 0.7f, 1.0f}, "brick");
  const auto trim = Lit({0.3f, 0.33f, 0.38f, 1.0f}, "paintedMetal");
  MeshObject("Floor", g, MeshBuilder::Plane(kWallLength, kWallLength, 6, 6), concrete, {0, 0, 0}, {}, true);
  MeshObject("Ceiling", g, MeshBuilder::Box({kWallLength, 0.1f, kWallLength}), wall, {0, kWallHeight, 0});
  room->leftWallTransform = Wall(g, "WallLeft", {-kHalf, 0, 0}, false, wall);
  room->rightWallTransform = Wall(g, "WallRight", {kHalf, 0, 0}, false, wall);
  room->frontWallTransform = Wall(g, "WallFront", {0, 0, -kHalf}, true, wall);
  room->backWallTransform = Wall(g, "WallBack", {0, 0, kHalf}, true, wall);
  // Furniture hangs on the walls, so it moves out with them; the player's body walks into it
  // as into the walls.
  Transform* right = &room->rightWallTransform->GetTransform();
  MeshObject("Shelf", right, MeshBuilder::Box({0.5f, 0.08f, 2.4f}), trim, {-0.35f, 1.5f, 1.0f}, {}, true);
  MeshObject("Workbench", right, MeshBuilder::Box({0.8f, 0.9f, 2.0f}), trim, {-0.5f, 0.45f, -1.5f}, {}, true);
  MeshObject("Toolbox", &room->leftWallTransform->GetTransform(), MeshBuilder::RoundedBox({0.5f, 0.4f, 0.7f}, 0.04f),
             Lit({0.75f, 0.12f, 0.1f, 1.0f}, "paintedMetal"), {0.45f, 0.2f, 2.5f}, {}, true);
  MeshObject("LampPanel", g, MeshBuilder::Box({0.4f, 0.04f, 1.6f}), Lit({1.0f, 1.0f, 0.95f, 1.0f}, 0.0f),
             {0, kWallHeight - 0.07f, 0});
  return garage;
}

SceneObject* BuildYard(Transform* root) {
  SceneObject* yard = CreateObject("OutdoorEnvironment", root);
  Transform* y = &yard->GetTransform();
  const float half = 15.0f;
  MeshObject("Lawn", y, MeshBuilder::Plane(half * 2, half * 2, 6, 6), Lit({0.36f, 0.55f, 0.25f, 1.0f}, "foliage"), {0, 0, 0}, {},
             true);
  MeshObject("Driveway", y, MeshBuilder::Box({5.0f, 0.02f, 10.0f}), Lit({0.52f, 0.5f, 0.48f, 1.0f}, "concrete"), {0, 0.01f, 0}, {},
             true);
  // Fenced all round, and the fences and the house stop the player's body.
  const auto fence = Lit({0.62f, 0.45f, 0.3f, 1.0f}, "wood");
  MeshObject("FenceBack", y, MeshBuilder::Box({half * 2, 1.2f, 0.08f}), fence, {0, 0.6f, half}, {}, true);
  MeshObject("FenceFront", y, MeshBuilder::Box({half * 2, 1.2f, 0.08f}), fence, {0, 0.6f, -half}, {}, true);
  MeshObject("FenceLeft", y, MeshBuilder::Box({0.08f, 1.2f, half * 2}), fence, {-half, 0.6f, 0}, {}, true);
  MeshObject("FenceRight", y, MeshBuilder::Box({0.08f, 1.2f, half * 2}), fence, {half, 0.6f, 0}, {}, true);
  MeshObject("House", y, MeshBuilder::Box({8.0f, 4.0f, 6.0f}), Lit({0.85f, 0.8f, 0.72f, 1.0f}, "brick"), {-7.0f, 2.0f, 9.0f}, {},
             true);
  return yard;
}

SceneObject* BuildLoadingCover(const Interface& ui) {
  SceneObject* cover = UiObject("LoadingScreen", ui.screen, {0.5f, 0.5f}, {0, 0}, {});
  RectOf(cover)->Stretch();
  Panel(cover, {0.05f, 0.07f, 0.1f, 1.0f}, "rounded:0");
  Label(UiObject("Label", &cover->GetTransform(), {0.5f, 0.5f}, {900, 100}, {}), "Getting the hose ready…", 56,
        TextAlignment::MiddleCenter, kGold);
  cover->SetActive(false);
  return cover;
}

}  // namespace

void BuildWorld(Transform* root, std::shared_ptr<const LevelContainer> levels, const Interface& ui) {
  SceneObject* world = CreateObject("World", root);
  Transform* w = &world->GetTransform();
  // On its own object: the garage is hidden in the yard, and a hidden singleton is not found.
  auto* room = CreateObject("RoomController", w)->AddComponent<RoomController>();
  SceneObject* indoor = BuildGarage(w, room);
  SceneObject* outdoor = BuildYard(w);
  SceneObject* driveway = BuildDrivewayScenery(w);
  BuildPlayer(w);
  SceneObject* container = CreateObject("LevelContainer", w);

  SceneObject* controllerObject = CreateObject("LevelController", root);
  auto* controller = controllerObject->AddComponent<LevelController>();
  controller->levelDataContainer = std::move(levels);
  controller->levelContainer = container;
  controller->indoorEnvironment = indoor;
  controller->outdoorEnvironment = outdoor;
  controller->drivewayEnvironment = driveway;
  controller->loadingScreen = BuildLoadingCover(ui);
  // Nothing is shown behind the main menu until a level picks its environment.
  indoor->SetActive(false);
  outdoor->SetActive(false);
  driveway->SetActive(false);
}

}  // namespace mainscene
