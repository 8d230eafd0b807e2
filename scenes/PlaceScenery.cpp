#include "scenes/PlaceScenery.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshRenderer.h"

using namespace jw;

namespace scenekit {

namespace {

std::mutex& MeshesLock() {
  static std::mutex m;
  return m;
}
std::map<std::string, std::shared_ptr<Mesh>>& Meshes() {
  static std::map<std::string, std::shared_ptr<Mesh>> meshes;
  return meshes;
}

bool SameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Degrees about Y that turn +Z (a kit's front) to `inward`.
float YawFor(Vector3 inward) { return std::atan2(inward.x, inward.z) * Mathf::Rad2Deg; }

ShapeParams BoxShape(Vector3 size) {
  ShapeParams p;
  p.kind = ShapeKind::Box;
  p.size = size;
  return p;
}

// A little hash for scattering things the same way every run.
float Scatter(int i, int salt) {
  unsigned h = static_cast<unsigned>(i) * 2654435761u ^ static_cast<unsigned>(salt) * 40503u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// One of three steps round 1: variety between trees or houses without a draw call each.
float Shade(int i, int salt) { return 0.86f + 0.14f * std::floor(Scatter(i, salt) * 2.999f); }

}  // namespace

Kit::Group& Kit::GroupFor(Surface surface, std::optional<Color> color) {
  const Color c = color.value_or(LookOf(surface).color);
  for (Group& g : groups) {
    if (g.surface == surface && SameColor(g.color, c)) return g;
  }
  Group g{surface, c, {}};
  g.shape.kind = ShapeKind::Compound;
  groups.push_back(std::move(g));
  return groups.back();
}

void Kit::Add(Surface surface, const ShapeParams& shape, Vector3 position, Vector3 euler, std::optional<Color> color) {
  GroupFor(surface, color).shape.pieces.push_back({shape, position, euler});
}

void Kit::Box(Surface surface, Vector3 size, Vector3 position, Vector3 euler, std::optional<Color> color) {
  Add(surface, BoxShape(size), position, euler, color);
}

void Kit::Bevelled(Surface surface, Vector3 size, float bevel, Vector3 position, Vector3 euler, std::optional<Color> color) {
  ShapeParams p;
  p.kind = ShapeKind::RoundedBox;
  p.size = size;
  p.radius = std::clamp(bevel, 0.0f, std::min({size.x, size.y, size.z}) * 0.5f);
  p.segments = 1;
  Add(surface, p, position, euler, color);
}

void Kit::Cylinder(Surface surface, float radius, float height, Vector3 position, Vector3 euler, std::optional<Color> color,
                   int segments) {
  ShapeParams p;
  p.kind = ShapeKind::Cylinder;
  p.radius = radius;
  p.height = height;
  p.segments = segments;
  Add(surface, p, position, euler, color);
}

void Kit::Sphere(Surface surface, float radius, Vector3 position, std::optional<Color> color, int segments) {
  ShapeParams p;
  p.kind = ShapeKind::Sphere;
  p.radius = radius;
  p.segments = segments;
  Add(surface, p, position, {}, color);
}

SceneObject* Kit::Build(Transform* parent, Vector3 position, Vector3 euler) const {
  SceneObject* holder = CreateObject(name, parent);
  holder->GetTransform().SetLocalPosition(position);
  holder->GetTransform().SetLocalEulerAngles(euler);
  for (size_t i = 0; i < groups.size(); ++i) {
    const Group& g = groups[i];
    if (g.shape.pieces.empty()) continue;
    const std::string key = name + "/" + std::to_string(i) + "/" + LookOf(g.surface).name;
    std::shared_ptr<Mesh> mesh;
    {
      std::lock_guard<std::mutex> lock(MeshesLock());
      std::shared_ptr<Mesh>& kept = Meshes()[key];
      if (!kept) kept = MeshBuilder::Build(g.shape);
      mesh = kept;
    }
    SceneObject* o = CreateObject(LookOf(g.surface).name, &holder->GetTransform());
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetSharedMaterial(SurfaceLit(g.surface, g.color));
  }
  return holder;
}

void Kit::ForgetMeshes() {
  std::lock_guard<std::mutex> lock(MeshesLock());
  Meshes().clear();
}

std::shared_ptr<Material> SurfaceLit(Surface surface, std::optional<Color> color) { return SurfaceMaterial(surface, color); }

// --- The garage -------------------------------------------------------------------------------

// A kit's frame for a wall: x along the wall, y up from the floor, z into the room from the
// wall's inner face.
SceneObject* FurnishGarageWall(Transform* parent, Vector3 base, Vector3 inward, float halfLength, bool rollerDoor) {
  Kit kit(rollerDoor ? "GarageDoorWall" : "GarageWall");
  const Color panel{0.74f, 0.73f, 0.68f, 1.0f};
  const Color seam{0.42f, 0.42f, 0.4f, 1.0f};
  // The whole face from the floor to the ceiling, with no gap: skirting, a row of low panels,
  // a rail, a row of tall ones, so the wall's own box behind need not be drawn. The seams are
  // strips on the panels' face.
  const float top = 3.55f;
  const int count = std::max(1, static_cast<int>(std::round(halfLength / 1.2f)));
  const float pitch = halfLength / static_cast<float>(count);
  kit.Box(Surface::PaintedMetal, {halfLength * 2.0f, 0.14f, 0.025f}, {0, 0.07f, 0.012f}, {}, seam);
  kit.Box(Surface::PaintedWall, {halfLength * 2.0f, 1.1f, 0.015f}, {0, 0.69f, 0.008f}, {}, panel);
  kit.Box(Surface::Wood, {halfLength * 2.0f, 0.06f, 0.035f}, {0, 1.27f, 0.018f}, {}, Color{0.5f, 0.38f, 0.26f, 1.0f});
  kit.Box(Surface::PaintedWall, {halfLength * 2.0f, top - 1.3f, 0.015f}, {0, (top + 1.3f) * 0.5f, 0.008f}, {}, panel);
  for (int i = -count + 1; i < count; ++i) {
    const float x = static_cast<float>(i) * pitch;
    kit.Box(Surface::PaintedMetal, {0.012f, top - 0.14f, 0.004f}, {x, (top + 0.14f) * 0.5f, 0.017f}, {}, seam);
  }
  if (rollerDoor) {
    // The roller door: slats in guides, a drum housing above and a handle.
    const float width = 3.2f, height = 2.7f;
    const Color door{0.72f, 0.75f, 0.78f, 1.0f};
    for (int s = 0; s < 27; ++s) {
      const float y = 0.05f + static_cast<float>(s) * 0.1f;
      kit.Bevelled(Surface::PaintedMetal, {width, 0.095f, 0.03f}, 0.012f, {0, y, 0.02f}, {}, door);
    }
    kit.Box(Surface::PaintedMetal, {0.1f, height + 0.2f, 0.05f}, {-width * 0.5f - 0.05f, (height + 0.2f) * 0.5f, 0.025f}, {}, seam);
    kit.Box(Surface::PaintedMetal, {0.1f, height + 0.2f, 0.05f}, {width * 0.5f + 0.05f, (height + 0.2f) * 0.5f, 0.025f}, {}, seam);
    kit.Cylinder(Surface::PaintedMetal, 0.16f, width + 0.3f, {0, height + 0.22f, 0.12f}, {0, 0, 90}, seam, 14);
    kit.Box(Surface::Rubber, {width, 0.05f, 0.05f}, {0, 0.025f, 0.03f});
    kit.Bevelled(Surface::Chrome, {0.3f, 0.04f, 0.03f}, 0.012f, {0, 0.9f, 0.045f});
  }
  return kit.Build(parent, base + inward * 0.1f, {0, YawFor(inward), 0});
}

std::vector<SceneObject*> FurnishGarageFloorAndCeiling(Transform* room, float half, float ceiling) {
  Kit floor("GarageFloor");
  // Oil stains where cars have stood and dripped: dark overlapping blots, flat on the floor.
  const struct {
    float x, z, r;
  } stains[] = {{-2.6f, 1.8f, 0.5f}, {2.2f, -2.4f, 0.35f}, {-1.4f, -3.3f, 0.6f}, {3.0f, 2.9f, 0.3f}, {0.9f, 3.6f, 0.45f}};
  int n = 0;
  for (const auto& s : stains) {
    for (int k = 0; k < 2; ++k, ++n) {
      const float a = Scatter(n, 1) * 6.28f, d = Scatter(n, 2) * s.r * 0.7f;
      const float r = s.r * (0.35f + 0.5f * Scatter(n, 3));
      const float shade = 0.34f * Shade(n, 4);
      floor.Cylinder(Surface::Concrete, r, 0.004f + 0.001f * static_cast<float>(k), {s.x + std::cos(a) * d, 0.002f, s.z + std::sin(a) * d},
                     {}, Color{shade, shade * 0.97f, shade * 0.92f, 1.0f}, 14);
    }
  }
  // Expansion joints in the slab, and a drain with its grate.
  for (float x = -4.0f; x <= 4.01f; x += 4.0f) {
    floor.Box(Surface::Concrete, {0.02f, 0.004f, half * 2.0f}, {x, 0.002f, 0}, {}, Color{0.38f, 0.38f, 0.37f, 1.0f});
    floor.Box(Surface::Concrete, {half * 2.0f, 0.004f, 0.02f}, {0, 0.002f, x}, {}, Color{0.38f, 0.38f, 0.37f, 1.0f});
  }
  const Vector3 drain{1.8f, 0.0f, -3.4f};
  floor.Box(Surface::BareMetal, {0.5f, 0.006f, 0.5f}, {drain.x, 0.003f, drain.z}, {}, Color{0.3f, 0.31f, 0.32f, 1.0f});
  floor.Box(Surface::Rubber, {0.4f, 0.007f, 0.4f}, {drain.x, 0.0035f, drain.z}, {}, Color{0.05f, 0.05f, 0.05f, 1.0f});
  for (int i = 0; i < 7; ++i) {
    floor.Box(Surface::BareMetal, {0.025f, 0.01f, 0.42f}, {drain.x - 0.18f + 0.06f * static_cast<float>(i), 0.005f, drain.z}, {},
              Color{0.45f, 0.46f, 0.47f, 1.0f});
  }
  SceneObject* floorKit = floor.Build(room);

  // Ceiling: joists across, and three strip lights along the middle whose diffusers glow.
  Kit top("GarageCeiling");
  for (float x = -half + 0.75f; x < half; x += 1.5f) {
    top.Box(Surface::Wood, {0.12f, 0.18f, half * 2.0f}, {x, ceiling - 0.09f, 0}, {}, Color{0.55f, 0.45f, 0.33f, 1.0f});
  }
  for (const float z : {-2.6f, 0.0f, 2.6f}) {
    for (const float x : {-1.6f, 1.6f}) {
      top.Bevelled(Surface::PaintedMetal, {0.26f, 0.07f, 1.6f}, 0.02f, {x, ceiling - 0.27f, z}, {}, Color{0.85f, 0.86f, 0.86f, 1.0f});
      top.Box(Surface::LightFixture, {0.2f, 0.02f, 1.5f}, {x, ceiling - 0.31f, z});
    }
  }
  return {floorKit, top.Build(room)};
}

// Frames for furniture: x along the wall, z out into the room, y up from the floor.
void FurnishWorkbench(Transform* parent, Vector3 centre, Vector3 inward) {
  // The collider's box: 2.0 along the wall, 0.8 deep, 0.9 high.
  Kit kit("Workbench");
  const Color steel{0.24f, 0.28f, 0.34f, 1.0f};
  const float w = 2.0f, d = 0.8f, h = 0.9f;
  kit.Bevelled(Surface::Wood, {w, 0.06f, d}, 0.01f, {0, h - 0.03f, 0}, {}, Color{0.62f, 0.46f, 0.3f, 1.0f});
  for (const float x : {-w * 0.5f + 0.05f, w * 0.5f - 0.05f}) {
    for (const float z : {-d * 0.5f + 0.05f, d * 0.5f - 0.05f}) kit.Box(Surface::PaintedMetal, {0.06f, h - 0.06f, 0.06f}, {x, (h - 0.06f) * 0.5f, z}, {}, steel);
  }
  kit.Box(Surface::Wood, {w - 0.1f, 0.03f, d - 0.1f}, {0, 0.18f, 0}, {}, Color{0.62f, 0.46f, 0.3f, 1.0f});
  kit.Box(Surface::PaintedMetal, {w - 0.1f, 0.06f, 0.04f}, {0, h - 0.09f, d * 0.5f - 0.04f}, {}, steel);
  // A drawer unit under one end.
  kit.Box(Surface::PaintedMetal, {0.55f, 0.62f, d - 0.12f}, {w * 0.5f - 0.36f, 0.52f, 0}, {}, Color{0.7f, 0.14f, 0.12f, 1.0f});
  for (int i = 0; i < 3; ++i) {
    const float y = 0.32f + 0.2f * static_cast<float>(i);
    kit.Box(Surface::PaintedMetal, {0.5f, 0.17f, 0.02f}, {w * 0.5f - 0.36f, y, d * 0.5f - 0.05f}, {}, Color{0.7f, 0.14f, 0.12f, 1.0f});
    kit.Bevelled(Surface::Chrome, {0.22f, 0.025f, 0.03f}, 0.01f, {w * 0.5f - 0.36f, y + 0.04f, d * 0.5f - 0.03f});
  }
  // On the top: a vice, a hammer, a spanner, a paint tin and a drill.
  const float top = h;
  kit.Box(Surface::PaintedMetal, {0.16f, 0.12f, 0.2f}, {-0.75f, top + 0.06f, 0.22f}, {}, Color{0.2f, 0.35f, 0.55f, 1.0f});
  kit.Box(Surface::BareMetal, {0.2f, 0.06f, 0.04f}, {-0.75f, top + 0.13f, 0.33f});
  kit.Cylinder(Surface::Chrome, 0.012f, 0.22f, {-0.75f, top + 0.09f, 0.38f}, {0, 0, 90});
  kit.Cylinder(Surface::Wood, 0.016f, 0.3f, {-0.3f, top + 0.018f, 0.1f}, {0, 20, 90}, Color{0.72f, 0.6f, 0.44f, 1.0f});
  kit.Box(Surface::BareMetal, {0.04f, 0.035f, 0.11f}, {-0.44f, top + 0.02f, 0.05f}, {0, 20, 0}, Color{0.35f, 0.36f, 0.38f, 1.0f});
  kit.Box(Surface::Chrome, {0.2f, 0.008f, 0.025f}, {0.05f, top + 0.004f, 0.22f}, {0, -30, 0});
  kit.Cylinder(Surface::PaintedMetal, 0.08f, 0.12f, {0.35f, top + 0.06f, -0.15f}, {}, Color{0.2f, 0.35f, 0.55f, 1.0f});
  kit.Bevelled(Surface::Plastic, {0.07f, 0.2f, 0.06f}, 0.02f, {0.55f, top + 0.1f, 0.1f}, {}, Color{0.95f, 0.7f, 0.1f, 1.0f});
  kit.Bevelled(Surface::Plastic, {0.08f, 0.08f, 0.24f}, 0.025f, {0.55f, top + 0.24f, 0.14f}, {}, Color{0.95f, 0.7f, 0.1f, 1.0f});
  kit.Cylinder(Surface::BareMetal, 0.008f, 0.1f, {0.55f, top + 0.24f, 0.3f}, {90, 0, 0});
  // A pegboard on the wall behind, with tools hanging on it.
  const float back = -d * 0.5f + 0.012f;
  kit.Box(Surface::Wood, {w, 0.9f, 0.02f}, {0, 1.55f, back}, {}, Color{0.72f, 0.6f, 0.44f, 1.0f});
  for (int i = 0; i < 6; ++i) {
    const float x = -0.8f + 0.32f * static_cast<float>(i);
    kit.Cylinder(Surface::Wood, 0.014f, 0.28f, {x, 1.5f, back + 0.03f}, {}, Color{0.62f, 0.46f, 0.3f, 1.0f});
    kit.Box(Surface::BareMetal, {0.08f, 0.05f, 0.025f}, {x, 1.66f, back + 0.03f}, {}, Color{0.35f, 0.36f, 0.38f, 1.0f});
  }
  kit.Box(Surface::Chrome, {0.025f, 0.3f, 0.01f}, {0.85f, 1.6f, back + 0.02f}, {0, 0, 15});
  kit.Box(Surface::Chrome, {0.025f, 0.24f, 0.01f}, {0.92f, 1.6f, back + 0.02f}, {0, 0, 15});
  kit.Build(parent, {centre.x, centre.y - h * 0.5f, centre.z}, {0, YawFor(inward), 0});
}

void FurnishShelf(Transform* parent, Vector3 centre, Vector3 inward) {
  // The collider's board: 2.4 along the wall, 0.5 deep, 8 cm thick at `centre`; a second board
  // above the head, brackets on the wall and the garage's odds and ends on both.
  Kit kit("Shelf");
  const float w = 2.4f, d = 0.5f;
  const Color board{0.58f, 0.44f, 0.3f, 1.0f};
  const Color bracket{0.2f, 0.22f, 0.25f, 1.0f};
  for (const float y : {0.0f, 0.6f}) {
    kit.Bevelled(Surface::Wood, {w, 0.08f, d}, 0.012f, {0, y, 0}, {}, board);
    for (const float x : {-1.0f, 0.0f, 1.0f}) {
      kit.Box(Surface::PaintedMetal, {0.03f, 0.3f, 0.03f}, {x, y - 0.19f, -d * 0.5f + 0.015f}, {}, bracket);
      kit.Box(Surface::PaintedMetal, {0.03f, 0.03f, d - 0.05f}, {x, y - 0.055f, 0.0f}, {}, bracket);
    }
  }
  const Color tins[] = {{0.85f, 0.2f, 0.15f, 1.0f}, {0.15f, 0.35f, 0.7f, 1.0f}};
  for (int i = 0; i < 5; ++i) {
    kit.Cylinder(Surface::PaintedMetal, 0.09f, 0.18f, {-1.0f + 0.2f * static_cast<float>(i), 0.13f, 0.05f}, {}, tins[i % 2], 12);
  }
  kit.Bevelled(Surface::Plastic, {0.5f, 0.28f, 0.38f}, 0.02f, {0.5f, 0.18f, 0.0f}, {}, Color{0.2f, 0.2f, 0.22f, 1.0f});
  kit.Bevelled(Surface::Plastic, {0.48f, 0.04f, 0.36f}, 0.01f, {0.5f, 0.34f, 0.0f}, {}, Color{0.95f, 0.75f, 0.1f, 1.0f});
  for (int i = 0; i < 3; ++i) {
    kit.Bevelled(Surface::Plastic, {0.09f, 0.26f, 0.09f}, 0.03f, {0.95f + 0.1f * static_cast<float>(i), 0.17f, 0.05f}, {},
                 Color{0.95f, 0.75f, 0.1f, 1.0f});
  }
  // Up top: cardboard boxes and a coiled hose.
  kit.Box(Surface::Fabric, {0.5f, 0.35f, 0.42f}, {-0.8f, 0.8f, 0.0f}, {}, Color{0.68f, 0.52f, 0.34f, 1.0f});
  kit.Box(Surface::Fabric, {0.4f, 0.25f, 0.4f}, {-0.3f, 0.75f, 0.02f}, {0, 8, 0}, Color{0.68f, 0.52f, 0.34f, 1.0f});
  ShapeParams coil;
  coil.kind = ShapeKind::Tyre;
  coil.radius = 0.22f;
  coil.innerRadius = 0.12f;
  coil.height = 0.1f;
  coil.segments = 16;
  kit.Add(Surface::Rubber, coil, {0.6f, 0.7f, 0.0f}, {0, 0, 90}, Color{0.15f, 0.4f, 0.2f, 1.0f});
  kit.Build(parent, centre, {0, YawFor(inward), 0});
}

void FurnishToolChest(Transform* parent, Vector3 centre, Vector3 inward) {
  // The collider: 0.7 along the wall, 0.5 deep, 0.4 high, already drawn as a red rounded box;
  // drawer fronts, handles, castors and a lid line over its front.
  Kit kit("ToolChest");
  const float w = 0.7f, d = 0.5f, h = 0.4f;
  for (int i = 0; i < 3; ++i) {
    const float y = 0.07f + 0.1f * static_cast<float>(i);
    kit.Box(Surface::PaintedMetal, {w - 0.1f, 0.085f, 0.01f}, {0, y, d * 0.5f + 0.002f}, {}, Color{0.82f, 0.16f, 0.12f, 1.0f});
    kit.Bevelled(Surface::Chrome, {0.3f, 0.02f, 0.025f}, 0.008f, {0, y + 0.02f, d * 0.5f + 0.012f});
  }
  kit.Box(Surface::Rubber, {w + 0.004f, 0.015f, d + 0.004f}, {0, 0.34f, 0}, {}, Color{0.15f, 0.15f, 0.16f, 1.0f});
  kit.Bevelled(Surface::Chrome, {0.36f, 0.03f, 0.03f}, 0.01f, {0, h + 0.02f, 0});
  kit.Build(parent, {centre.x, centre.y - h * 0.5f, centre.z}, {0, YawFor(inward), 0});
}

void RoomFit::LateUpdate() {
  const SceneObject* side = wall.Get();
  if (side == nullptr || rest <= 0.0f) return;
  const float s = std::fabs(side->GetTransform().Position().x) / rest;
  if (s <= 0.0f || s == fitted) return;
  fitted = s;
  for (const Fit& f : fits) {
    if (SceneObject* o = f.object.Get()) o->GetTransform().SetLocalScale({s, 1.0f, f.acrossToo ? s : 1.0f});
  }
}

// --- The yard ---------------------------------------------------------------------------------

namespace {

// One fence side in its frame: x along it, z in towards the lawn, the boards' face at z = 0.
void FenceSide(Kit& kit, float length, float height) {
  const Color board{0.6f, 0.44f, 0.29f, 1.0f};
  const Color dark{0.46f, 0.33f, 0.22f, 1.0f};
  // Boards: alternate shades read as separate planks; posts and rails on the lawn side.
  const int boards = static_cast<int>(length / 0.3f);
  for (int i = 0; i < boards; i += 2) {
    const float x = -length * 0.5f + (static_cast<float>(i) + 0.5f) * 0.3f;
    kit.Box(Surface::Wood, {0.28f, height + 0.04f, 0.012f}, {x, (height + 0.04f) * 0.5f, 0.045f}, {}, dark);
  }
  for (float x = -length * 0.5f; x <= length * 0.5f + 0.01f; x += 2.0f) {
    kit.Box(Surface::Wood, {0.1f, height + 0.15f, 0.1f}, {x, (height + 0.15f) * 0.5f, 0.09f}, {}, dark);
    kit.Box(Surface::Wood, {0.14f, 0.04f, 0.14f}, {x, height + 0.17f, 0.09f}, {}, board);
  }
  kit.Box(Surface::Wood, {length, 0.06f, 0.04f}, {0, 0.25f, 0.06f}, {}, board);
  kit.Box(Surface::Wood, {length, 0.06f, 0.04f}, {0, height - 0.2f, 0.06f}, {}, board);
  kit.Box(Surface::Wood, {length, 0.03f, 0.14f}, {0, height + 0.015f, 0.0f}, {}, board);
}

// A hedge running along x, `length` long, on the floor at its own origin.
void HedgeRun(Kit& kit, float length, float height, float depth, int salt) {
  kit.Bevelled(Surface::Hedge, {length, height, depth}, 0.25f, {0, height * 0.5f, 0});
  // Lumps along the top and the face break the straight box.
  const int lumps = static_cast<int>(length / 1.1f);
  for (int i = 0; i < lumps; ++i) {
    const float x = -length * 0.5f + (static_cast<float>(i) + 0.5f) * length / static_cast<float>(lumps);
    const float r = depth * (0.42f + 0.12f * Scatter(i, salt));
    const float shade = Shade(i, salt + 1);
    const Color c{0.2f * shade, 0.38f * shade, 0.17f * shade, 1.0f};
    kit.Sphere(Surface::Hedge, r, {x, height - r * 0.5f, 0.0f}, c, 8);
  }
}

// A tree: trunk and a canopy of a few lumps, on the floor at `at`.
void Tree(Kit& kit, Vector3 at, float size, int salt) {
  kit.Cylinder(Surface::Bark, 0.12f * size, 2.4f * size, {at.x, 1.2f * size, at.z}, {}, std::nullopt, 7);
  const float shade = Shade(salt, 7);
  const Color leaves{0.24f * shade, 0.44f * shade, 0.19f * shade, 1.0f};
  kit.Sphere(Surface::Foliage, 1.3f * size, {at.x, 3.2f * size, at.z}, leaves, 9);
  kit.Sphere(Surface::Foliage, 0.9f * size, {at.x + 0.8f * size, 2.8f * size, at.z + 0.3f * size}, leaves, 8);
  kit.Sphere(Surface::Foliage, 0.85f * size, {at.x - 0.6f * size, 3.0f * size, at.z - 0.6f * size}, leaves, 8);
}

// A plain house: walls, a gable roof, windows and a door facing +z, on the floor at `at`.
void House(Kit& kit, Vector3 at, Vector3 size, Color walls, int salt) {
  kit.Box(Surface::PaintedWall, size, {at.x, size.y * 0.5f, at.z}, {}, walls);
  ShapeParams roof;
  roof.kind = ShapeKind::Wedge;
  roof.size = {size.z + 0.6f, size.y * 0.45f, size.x + 0.6f};
  const float shade = Shade(salt, 3);
  kit.Add(Surface::RoofTiles, roof, {at.x, size.y + roof.size.y * 0.5f, at.z}, {0, 90, 0},
          Color{0.42f * shade, 0.24f * shade, 0.2f * shade, 1.0f});
  for (int i = 0; i < 2; ++i) {
    const float x = at.x + (i == 0 ? -0.25f : 0.25f) * size.x;
    kit.Box(Surface::Glass, {1.1f, 0.9f, 0.04f}, {x, size.y * 0.7f, at.z + size.z * 0.5f + 0.01f});
  }
}

}  // namespace

void FurnishYard(Transform* root, float half, Vector3 houseCentre, Vector3 houseSize, Vector3 pavingSize) {
  {
    // Each fence is built in its own frame and turned to face the lawn.
    Kit fence("YardFence");
    FenceSide(fence, half * 2.0f, 1.2f);
    const float face = 0.04f;  // half the fence board's thickness
    fence.Build(root, {0, 0, half - face}, {0, 180, 0});
    fence.Build(root, {0, 0, -half + face}, {0, 0, 0});
    fence.Build(root, {-half + face, 0, 0}, {0, 90, 0});
    fence.Build(root, {half - face, 0, 0}, {0, -90, 0});
  }
  {
    Kit hedge("YardHedge");
    HedgeRun(hedge, half * 2.0f + 2.0f, 1.9f, 1.0f, 11);
    hedge.Build(root, {0, 0, half + 0.7f}, {});
    hedge.Build(root, {0, 0, -half - 0.7f}, {});
    hedge.Build(root, {-half - 0.7f, 0, 0}, {0, 90, 0});
    hedge.Build(root, {half + 0.7f, 0, 0}, {0, 90, 0});
  }
  {
    // The house: its front (towards the lawn, -z) gets windows, a back door and a step; a roof
    // over all, a gutter and a downpipe. Everything lies on or above its walls' faces.
    Kit house("YardHouse");
    const Vector3 c = houseCentre, s = houseSize;
    const float front = c.z - s.z * 0.5f;
    ShapeParams roof;
    roof.kind = ShapeKind::Wedge;
    roof.size = {s.z + 0.8f, 1.8f, s.x + 0.8f};
    house.Add(Surface::RoofTiles, roof, {c.x, s.y + 0.9f, c.z}, {0, 90, 0});
    house.Box(Surface::PaintedWall, {s.x + 0.8f, 0.12f, s.z + 0.8f}, {c.x, s.y + 0.06f, c.z}, {}, Color{0.92f, 0.92f, 0.9f, 1.0f});
    house.Cylinder(Surface::PaintedMetal, 0.06f, s.x + 0.8f, {c.x, s.y - 0.02f, front - 0.46f}, {0, 0, 90}, Color{0.9f, 0.9f, 0.9f, 1.0f}, 8);
    house.Cylinder(Surface::PaintedMetal, 0.04f, s.y, {c.x + s.x * 0.5f - 0.2f, s.y * 0.5f, front - 0.05f}, {}, Color{0.9f, 0.9f, 0.9f, 1.0f}, 8);
    const Color frame{0.96f, 0.96f, 0.94f, 1.0f};
    for (const float x : {c.x - 2.4f, c.x + 2.2f}) {
      house.Box(Surface::PaintedWall, {1.5f, 1.25f, 0.06f}, {x, 2.0f, front - 0.03f}, {}, frame);
      house.Box(Surface::Glass, {1.3f, 1.05f, 0.02f}, {x, 2.0f, front - 0.065f});
      house.Box(Surface::PaintedWall, {0.05f, 1.05f, 0.03f}, {x, 2.0f, front - 0.08f}, {}, frame);
      house.Box(Surface::Stone, {1.7f, 0.07f, 0.14f}, {x, 1.35f, front - 0.07f});
    }
    house.Box(Surface::PaintedWall, {1.1f, 2.2f, 0.06f}, {c.x, 1.1f, front - 0.03f}, {}, frame);
    house.Box(Surface::Wood, {0.9f, 2.05f, 0.04f}, {c.x, 1.03f, front - 0.06f}, {}, Color{0.25f, 0.38f, 0.3f, 1.0f});
    house.Box(Surface::Glass, {0.5f, 0.6f, 0.02f}, {c.x, 1.55f, front - 0.085f});
    house.Bevelled(Surface::Chrome, {0.14f, 0.03f, 0.04f}, 0.01f, {c.x + 0.32f, 1.0f, front - 0.1f});
    house.Box(Surface::Brick, {s.x, 0.4f, 0.03f}, {c.x, 0.2f, front - 0.015f});
    house.Build(root);
  }
  {
    // Joints between the slabs of the paving, and a border round it.
    Kit paving("YardPaving");
    const Color joint{0.4f, 0.39f, 0.37f, 1.0f};
    const float top = 0.021f;
    for (float x = -pavingSize.x * 0.5f + 0.6f; x < pavingSize.x * 0.5f - 0.1f; x += 0.6f) {
      paving.Box(Surface::Paving, {0.015f, 0.003f, pavingSize.z}, {x, top, 0}, {}, joint);
    }
    for (float z = -pavingSize.z * 0.5f + 0.6f; z < pavingSize.z * 0.5f - 0.1f; z += 0.6f) {
      paving.Box(Surface::Paving, {pavingSize.x, 0.003f, 0.015f}, {0, top, z}, {}, joint);
    }
    for (const float x : {-pavingSize.x * 0.5f - 0.06f, pavingSize.x * 0.5f + 0.06f}) {
      paving.Box(Surface::Stone, {0.12f, 0.03f, pavingSize.z + 0.24f}, {x, 0.015f, 0}, {}, Color{0.5f, 0.5f, 0.48f, 1.0f});
    }
    for (const float z : {-pavingSize.z * 0.5f - 0.06f, pavingSize.z * 0.5f + 0.06f}) {
      paving.Box(Surface::Stone, {pavingSize.x, 0.03f, 0.12f}, {0, 0.015f, z}, {}, Color{0.5f, 0.5f, 0.48f, 1.0f});
    }
    // Flower beds against the fences' feet (flat, so nothing to walk into).
    for (int i = 0; i < 6; ++i) {
      const float z = -half + 3.0f + static_cast<float>(i) * (half * 2.0f - 6.0f) / 5.0f;
      paving.Box(Surface::Soil, {0.5f, 0.012f, 1.6f}, {half - 0.4f, 0.006f, z});
      paving.Box(Surface::Soil, {1.6f, 0.012f, 0.5f}, {-half + 3.0f + static_cast<float>(i) * 2.6f, 0.006f, -half + 0.4f});
    }
    paving.Build(root);
  }
}

void BuildSurroundings(Transform* root, float clear) {
  Kit far("Surroundings");
  // Fields out to near the camera's far plane, a little below the lawn.
  // A ring: nothing drawn twice under the place's own ground.
  ShapeParams ground;
  ground.kind = ShapeKind::Tube;
  ground.radius = 150.0f;
  ground.innerRadius = std::max(1.0f, clear - 2.0f);
  ground.height = 0.02f;
  ground.segments = 40;
  far.Add(Surface::Grass, ground, {0, -0.03f, 0}, {}, Color{0.4f, 0.55f, 0.28f, 1.0f});
  // Trees in a broken ring, and the neighbours' houses between them.
  int n = 0;
  for (int ring = 0; ring < 3; ++ring) {
    const float radius = clear + 6.0f + static_cast<float>(ring) * 9.0f;
    const int count = 12 + ring * 3;
    for (int i = 0; i < count; ++i, ++n) {
      const float a = (static_cast<float>(i) + Scatter(n, 5) * 0.6f) / static_cast<float>(count) * 6.2832f;
      const float r = radius + Scatter(n, 6) * 4.0f;
      const Vector3 at{std::cos(a) * r, 0, std::sin(a) * r};
      if (ring == 1 && i % 3 == 0) {
        const float tone = Shade(n, 8);
        const Color walls{0.9f * tone, 0.82f * tone, 0.7f * std::min(1.2f, tone * tone), 1.0f};
        House(far, at, {7.0f, 5.0f, 6.0f}, walls, n);
      } else {
        Tree(far, at, 1.0f + Scatter(n, 4) * 0.8f + static_cast<float>(ring) * 0.3f, n);
      }
    }
  }
  // Low hills on the horizon, hiding where the fields stop: ridges round a ring (no lathe, whose
  // end discs would be drawn under the whole place), two rows of different heights.
  for (int row = 0; row < 2; ++row) {
    const int count = 24;
    for (int i = 0; i < count; ++i) {
      const float a = (static_cast<float>(i) + 0.5f * static_cast<float>(row)) / static_cast<float>(count) * 6.2832f;
      const float r = 128.0f + 14.0f * static_cast<float>(row);
      const float height = (row == 0 ? 7.0f : 12.0f) + 5.0f * Scatter(i, 20 + row);
      ShapeParams ridge;
      ridge.kind = ShapeKind::Wedge;
      ridge.size = {30.0f + 10.0f * static_cast<float>(row), height, 2.0f * 3.1416f * r / static_cast<float>(count) * 1.25f};
      ridge.apex = Scatter(i, 22 + row) - 0.5f;
      const Color green = row == 0 ? Color{0.36f, 0.5f, 0.3f, 1.0f} : Color{0.3f, 0.43f, 0.27f, 1.0f};
      far.Add(Surface::Grass, ridge, {std::cos(a) * r, height * 0.5f - 0.6f, std::sin(a) * r}, {0, -a * Mathf::Rad2Deg, 0}, green);
    }
  }
  far.Build(root);

  // Clouds: clusters of lumps, flattened, high and far off.
  Kit clouds("Clouds");
  const struct {
    float a, r, y, s;
  } where[] = {{0.3f, 120.0f, 30.0f, 1.0f}, {1.4f, 135.0f, 38.0f, 1.4f}, {2.5f, 110.0f, 26.0f, 0.8f},
               {3.6f, 125.0f, 34.0f, 1.2f}, {4.5f, 140.0f, 42.0f, 1.5f}, {5.4f, 115.0f, 28.0f, 1.0f}};
  int k = 0;
  for (const auto& w : where) {
    const Vector3 c{std::cos(w.a) * w.r, w.y, std::sin(w.a) * w.r};
    for (int i = 0; i < 4; ++i, ++k) {
      const float size = w.s * (5.0f + 3.0f * Scatter(k, 12));
      const Vector3 off{(static_cast<float>(i) - 1.5f) * 6.0f * w.s, Scatter(k, 13) * 2.0f * w.s, (Scatter(k, 14) - 0.5f) * 6.0f * w.s};
      clouds.Sphere(Surface::Cloud, size, {c.x + off.x, (c.y + off.y) / 0.4f, c.z + off.z}, std::nullopt, 8);
    }
  }
  SceneObject* sky = clouds.Build(root);
  sky->GetTransform().SetLocalScale({1.0f, 0.4f, 1.0f});
}

}  // namespace scenekit
