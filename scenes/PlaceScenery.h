// The furnishing of the places: what the garage, the yard and the driveway show beyond the
// floors, walls and fences the player's body walks against. Everything here is drawn only (no
// collider), and lies where the body cannot go: flat on the floor, flat on a wall or a fence,
// inside the box of a piece of furniture that has a collider, above the head, or outside the
// fences. Each piece of furniture is a few merged meshes, one per surface kind
// (engine/render/SurfaceLooks), built once per process and shared.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/SurfaceLooks.h"

namespace scenekit {

// Pieces of shapes gathered by surface kind and colour, built into one mesh per group: a piece
// of furniture in a handful of draw calls. Meshes are kept by the kit's name, so a second
// build of the same kit (the next scene, the sandbox) reuses them.
class Kit {
 public:
  explicit Kit(std::string name) : name(std::move(name)) {}

  void Add(jw::Surface surface, const jw::ShapeParams& shape, jw::Vector3 position, jw::Vector3 euler = {},
           std::optional<jw::Color> color = std::nullopt);
  void Box(jw::Surface surface, jw::Vector3 size, jw::Vector3 position, jw::Vector3 euler = {},
           std::optional<jw::Color> color = std::nullopt);
  // A box with its edges rounded by `bevel`.
  void Bevelled(jw::Surface surface, jw::Vector3 size, float bevel, jw::Vector3 position, jw::Vector3 euler = {},
                std::optional<jw::Color> color = std::nullopt);
  // Standing along Y.
  void Cylinder(jw::Surface surface, float radius, float height, jw::Vector3 position, jw::Vector3 euler = {},
                std::optional<jw::Color> color = std::nullopt, int segments = 12);
  void Sphere(jw::Surface surface, float radius, jw::Vector3 position, std::optional<jw::Color> color = std::nullopt,
              int segments = 10);

  // The groups under one new object at `position` / `euler` (degrees) of `parent`.
  jw::SceneObject* Build(jw::Transform* parent, jw::Vector3 position = {}, jw::Vector3 euler = {}) const;
  size_t GroupCount() const { return groups.size(); }

  // Forgets the kept meshes (tests that count what a build makes).
  static void ForgetMeshes();

 private:
  struct Group {
    jw::Surface surface;
    jw::Color color;
    jw::ShapeParams shape;  // a compound
  };
  Group& GroupFor(jw::Surface surface, std::optional<jw::Color> color);

  std::string name;
  std::vector<Group> groups;
};

// The garage's furnishing. Walls: `base` is the middle of a wall's foot (in the middle of its
// 20 cm thickness) in `parent`, `inward` the direction into the room, `halfLength` how far
// along it the panels reach from the middle; a door wall gets the roller door in its middle.
// The panels cover the face from the floor to the ceiling without a gap (the roller door over
// them), so the wall's own box need not be drawn. Returns the kit's object.
jw::SceneObject* FurnishGarageWall(jw::Transform* parent, jw::Vector3 base, jw::Vector3 inward, float halfLength,
                                   bool rollerDoor);
// The floor (stains, joints, a drain) and the ceiling (joists, lights) of a garage of half
// width `half`, the ceiling's underside at `ceiling`. Returns the floor's and the ceiling's
// kit objects.
std::vector<jw::SceneObject*> FurnishGarageFloorAndCeiling(jw::Transform* room, float half, float ceiling);

// Keeps the garage's panels, joists and floor joints as long as the room is wide: the room
// controller moves the walls out by a level's room size, and this scales the kits along (and,
// for the floor and ceiling, across) by the same size, read from `wall`'s distance from the
// middle against `rest`. Nothing is drawn past a corner, hidden behind the next wall.
class RoomFit : public jw::Component {
 public:
  struct Fit {
    jw::Handle<jw::SceneObject> object;
    bool acrossToo = false;
  };
  jw::Handle<jw::SceneObject> wall;
  float rest = 0.0f;
  std::vector<Fit> fits;

 protected:
  void LateUpdate() override;

 private:
  float fitted = 1.0f;
};
// Each dresses the box of a piece of furniture whose collider stays as it is; `centre` is that
// box's centre in `parent`, `inward` the direction from its wall into the room.
void FurnishWorkbench(jw::Transform* parent, jw::Vector3 centre, jw::Vector3 inward);
void FurnishShelf(jw::Transform* parent, jw::Vector3 centre, jw::Vector3 inward);
void FurnishToolChest(jw::Transform* parent, jw::Vector3 centre, jw::Vector3 inward);

// The yard: a fenced lawn of half width `half`; boards and posts on the fences, a hedge beyond
// them, the house (`houseCentre`, `houseSize`, a box on the floor) given a roof, windows and a
// door, joints in the paving of `pavingSize` at the centre.
void FurnishYard(jw::Transform* root, float half, jw::Vector3 houseCentre, jw::Vector3 houseSize, jw::Vector3 pavingSize);

// What lies beyond an outdoor place, from `clear` metres out: fields to the far plane, trees,
// the neighbours' roofs, low hills on the horizon and clouds in the sky.
void BuildSurroundings(jw::Transform* root, float clear);

// The emissive fittings seen as the garage's lights, and the like: a material of `surface`.
std::shared_ptr<jw::Material> SurfaceLit(jw::Surface surface, std::optional<jw::Color> color = std::nullopt);

}  // namespace scenekit
