// The world of the main scene: the garage (floor, ceiling, four walls the room controller
// scales, a workbench and shelves, furnished by scenes/PlaceScenery), the outdoor yard, the driveway in front of the house, the
// player with the hose, the level controller with the container the level's object is built
// under, the showroom behind the menus, and the loading cover.
#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SurfaceLooks.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/levels/LevelController.h"
#include "game/flow/levels/RoomController.h"
#include "scenes/DrivewayScenery.h"
#include "scenes/PlaceScenery.h"
#include "scenes/PlayerRig.h"
#include "scenes/SceneKit.h"
#include "scenes/Showroom.h"
#include "scenes/main/MainSceneParts.h"

using namespace jw;
using namespace scenekit;

namespace mainscene {
namespace {

constexpr float kHalf = 6.0f;         // the garage's half width at room size 1
constexpr float kWallHeight = 3.6f;
// Walls reach well past the corners, so a room scaled up by its level stays closed.
constexpr float kWallLength = kHalf * 6.0f;

// The furniture's own boxes stay for the player's body to walk against; their dressing
// (scenes/PlaceScenery) is drawn in their place.
void DressedInstead(SceneObject* furniture) { furniture->GetComponent<MeshRenderer>()->SetEnabled(false); }

// A wall's object stands on the floor at its place; its mesh rises from there, so scaling the
// wall's position by the room size moves it out without lifting it off the floor. Its panels
// come first (`furnish`): drawn before the wall behind them, they hide it from the depth test
// rather than being painted over it.
SceneObject* Wall(Transform* root, const char* name, Vector3 place, bool alongX, const std::shared_ptr<Material>& m,
                  Vector3 inward, bool rollerDoor, RoomFit* fit) {
  SceneObject* wall = CreateObject(name, root);
  wall->GetTransform().SetLocalPosition(place);
  fit->fits.push_back({FurnishGarageWall(&wall->GetTransform(), {}, inward, kHalf, rollerDoor), false});
  const Vector3 size = alongX ? Vector3{kWallLength, kWallHeight, 0.2f} : Vector3{0.2f, kWallHeight, kWallLength};
  SceneObject* box = MeshObject("Mesh", &wall->GetTransform(), MeshBuilder::Box(size), m, {0, kWallHeight * 0.5f, 0}, {}, true);
  // Behind its panels (and the roller door) a wall is never seen.
  DressedInstead(box);
  return wall;
}

SceneObject* BuildGarage(Transform* root, RoomController* room) {
  SceneObject* garage = CreateObject("IndoorEnvironment", root);
  Transform* g = &garage->GetTransform();
  const auto concrete = SurfaceLit(Surface::Concrete);
  const auto wall = SurfaceLit(Surface::PaintedWall, Color{0.78f, 0.76f, 0.7f, 1.0f});
  const auto trim = SurfaceLit(Surface::PaintedMetal);
  // The ceiling's joists and lights before the ceiling, as the panels before their walls; all
  // of it as long as the room is wide.
  auto* fit = garage->AddComponent<RoomFit>();
  fit->rest = kHalf;
  for (SceneObject* kit : FurnishGarageFloorAndCeiling(g, kHalf, kWallHeight - 0.05f)) fit->fits.push_back({kit, true});
  MeshObject("Floor", g, MeshBuilder::Plane(kWallLength, kWallLength, 6, 6), concrete, {0, 0, 0}, {}, true);
  MeshObject("Ceiling", g, MeshBuilder::Box({kWallLength, 0.1f, kWallLength}), wall, {0, kWallHeight, 0});
  // Panels and the roller door on the walls move out with them; the largest room (1.4) still
  // shows panels to its corners.
  room->leftWallTransform = Wall(g, "WallLeft", {-kHalf, 0, 0}, false, wall, Vector3::Right(), false, fit);
  room->rightWallTransform = Wall(g, "WallRight", {kHalf, 0, 0}, false, wall, Vector3::Left(), false, fit);
  room->frontWallTransform = Wall(g, "WallFront", {0, 0, -kHalf}, true, wall, Vector3::Forward(), true, fit);
  room->backWallTransform = Wall(g, "WallBack", {0, 0, kHalf}, true, wall, Vector3::Back(), false, fit);
  fit->wall = room->rightWallTransform;
  // Furniture hangs on the walls, so it moves out with them; the player's body walks into it
  // as into the walls.
  Transform* right = &room->rightWallTransform->GetTransform();
  Transform* left = &room->leftWallTransform->GetTransform();
  DressedInstead(MeshObject("Shelf", right, MeshBuilder::Box({0.5f, 0.08f, 2.4f}), trim, {-0.35f, 1.5f, 1.0f}, {}, true));
  FurnishShelf(right, {-0.35f, 1.5f, 1.0f}, Vector3::Left());
  DressedInstead(MeshObject("Workbench", right, MeshBuilder::Box({0.8f, 0.9f, 2.0f}), trim, {-0.5f, 0.45f, -1.5f}, {}, true));
  FurnishWorkbench(right, {-0.5f, 0.45f, -1.5f}, Vector3::Left());
  MeshObject("Toolbox", left, MeshBuilder::RoundedBox({0.5f, 0.4f, 0.7f}, 0.04f),
             SurfaceLit(Surface::PaintedMetal, Color{0.75f, 0.12f, 0.1f, 1.0f}), {0.45f, 0.2f, 2.5f}, {}, true);
  FurnishToolChest(left, {0.45f, 0.2f, 2.5f}, Vector3::Right());
  return garage;
}

SceneObject* BuildYard(Transform* root) {
  SceneObject* yard = CreateObject("OutdoorEnvironment", root);
  Transform* y = &yard->GetTransform();
  const float half = 15.0f;
  // Its dressing before what it dresses (drawn first, it hides them from the depth test).
  FurnishYard(y, half, {-7.0f, 0.0f, 9.0f}, {8.0f, 4.0f, 6.0f}, {5.0f, 0.02f, 10.0f});
  MeshObject("Lawn", y, MeshBuilder::Plane(half * 2, half * 2, 6, 6), SurfaceLit(Surface::Grass), {0, 0, 0}, {}, true);
  MeshObject("Driveway", y, MeshBuilder::Box({5.0f, 0.02f, 10.0f}), SurfaceLit(Surface::Paving, Color{0.56f, 0.53f, 0.5f, 1.0f}),
             {0, 0.01f, 0}, {}, true);
  // Fenced all round, and the fences and the house stop the player's body.
  const auto fence = SurfaceLit(Surface::Wood, Color{0.62f, 0.45f, 0.3f, 1.0f});
  MeshObject("FenceBack", y, MeshBuilder::Box({half * 2, 1.2f, 0.08f}), fence, {0, 0.6f, half}, {}, true);
  MeshObject("FenceFront", y, MeshBuilder::Box({half * 2, 1.2f, 0.08f}), fence, {0, 0.6f, -half}, {}, true);
  MeshObject("FenceLeft", y, MeshBuilder::Box({0.08f, 1.2f, half * 2}), fence, {-half, 0.6f, 0}, {}, true);
  MeshObject("FenceRight", y, MeshBuilder::Box({0.08f, 1.2f, half * 2}), fence, {half, 0.6f, 0}, {}, true);
  MeshObject("House", y, MeshBuilder::Box({8.0f, 4.0f, 6.0f}), SurfaceLit(Surface::PaintedWall, Color{0.85f, 0.8f, 0.72f, 1.0f}),
             {-7.0f, 2.0f, 9.0f}, {}, true);
  BuildSurroundings(y, half + 1.5f);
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
  controller->levelDataContainer = levels;
  controller->levelContainer = container;
  controller->indoorEnvironment = indoor;
  controller->outdoorEnvironment = outdoor;
  controller->drivewayEnvironment = driveway;
  controller->loadingScreen = BuildLoadingCover(ui);
  // Behind the menus the showroom shows the garage; a level then picks its own place.
  indoor->SetActive(false);
  outdoor->SetActive(false);
  driveway->SetActive(false);
  BuildShowroom(w, indoor, std::move(levels));
}

}  // namespace mainscene
