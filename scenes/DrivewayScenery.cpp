#include "scenes/DrivewayScenery.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/SurfaceLooks.h"
#include "scenes/PlaceScenery.h"
#include "scenes/SceneKit.h"

using namespace jw;

namespace scenekit {

SceneObject* BuildDrivewayScenery(Transform* parent, const char* name) {
  SceneObject* place = CreateObject(name, parent);
  Transform* d = &place->GetTransform();
  const float half = 16.0f;
  MeshObject("Lawn", d, MeshBuilder::Plane(half * 2, half * 2, 6, 6), SurfaceLit(Surface::Grass, Color{0.38f, 0.56f, 0.27f, 1.0f}),
             {0, 0, 0}, {}, true);
  // Block paving from the street to the house, wide enough to walk round a caravan.
  MeshObject("Paving", d, MeshBuilder::Box({8.0f, 0.02f, 18.0f}), SurfaceLit(Surface::Paving), {0, 0.01f, -0.5f}, {}, true);
  const auto kerb = SurfaceLit(Surface::Stone, Color{0.42f, 0.42f, 0.42f, 1.0f});
  MeshObject("PavingEdgeLeft", d, MeshBuilder::BevelledBox({0.15f, 0.05f, 18.0f}, 0.015f), kerb, {-4.05f, 0.025f, -0.5f});
  MeshObject("PavingEdgeRight", d, MeshBuilder::BevelledBox({0.15f, 0.05f, 18.0f}, 0.015f), kerb, {4.05f, 0.025f, -0.5f});

  // The house front, its roof running along the street.
  const auto frame = SurfaceLit(Surface::PaintedWall, Color{0.95f, 0.95f, 0.93f, 1.0f});
  const auto glass = SurfaceLit(Surface::Glass);
  MeshObject("House", d, MeshBuilder::Box({16.0f, 5.6f, 7.0f}), SurfaceLit(Surface::PaintedWall, Color{0.88f, 0.84f, 0.76f, 1.0f}),
             {-1.0f, 2.8f, 12.0f}, {}, true);
  MeshObject("Roof", d, MeshBuilder::Wedge({7.6f, 2.6f, 16.8f}), SurfaceLit(Surface::RoofTiles, Color{0.36f, 0.24f, 0.2f, 1.0f}),
             {-1.0f, 6.9f, 12.0f}, {0, 90, 0});
  MeshObject("GarageDoor", d, MeshBuilder::Box({3.2f, 2.4f, 0.08f}), SurfaceLit(Surface::PaintedMetal, Color{0.82f, 0.84f, 0.86f, 1.0f}),
             {0.0f, 1.2f, 8.47f});
  MeshObject("FrontDoor", d, MeshBuilder::Box({1.0f, 2.1f, 0.08f}), SurfaceLit(Surface::Wood, Color{0.16f, 0.3f, 0.42f, 1.0f}),
             {-5.0f, 1.05f, 8.47f});
  MeshObject("Doorstep", d, MeshBuilder::BevelledBox({1.6f, 0.15f, 0.6f}, 0.02f), SurfaceLit(Surface::Stone, Color{0.55f, 0.55f, 0.53f, 1.0f}),
             {-5.0f, 0.075f, 8.2f});
  const float windows[][2] = {{-5.0f, 4.0f}, {0.0f, 4.0f}, {5.0f, 4.0f}, {5.0f, 1.5f}};
  for (const auto& w : windows) {
    MeshObject("WindowFrame", d, MeshBuilder::Box({1.7f, 1.3f, 0.06f}), frame, {w[0], w[1], 8.48f});
    MeshObject("WindowGlass", d, MeshBuilder::Box({1.5f, 1.1f, 0.06f}), glass, {w[0], w[1], 8.45f});
  }

  // The street side: a low wall either side of the opening, the pavement, the road.
  const auto brick = SurfaceLit(Surface::Brick);
  MeshObject("WallLeft", d, MeshBuilder::Box({10.0f, 0.7f, 0.3f}), brick, {-9.0f, 0.35f, -9.6f}, {}, true);
  MeshObject("WallRight", d, MeshBuilder::Box({10.0f, 0.7f, 0.3f}), brick, {9.0f, 0.35f, -9.6f}, {}, true);
  // The gate across the opening and the side gates by the house close the plot: the player
  // washes in the front garden and never walks out into the street or round the back.
  const auto gate = SurfaceLit(Surface::PaintedMetal, Color{0.12f, 0.14f, 0.15f, 1.0f});
  MeshObject("Gate", d, MeshBuilder::Box({8.0f, 1.1f, 0.06f}), gate, {0.0f, 0.55f, -9.6f}, {}, true);
  MeshObject("SideGateLeft", d, MeshBuilder::Box({1.6f, 1.6f, 0.08f}), SurfaceLit(Surface::Wood, Color{0.55f, 0.4f, 0.27f, 1.0f}),
             {-9.75f, 0.8f, 8.6f}, {}, true);
  MeshObject("SideGateRight", d, MeshBuilder::Box({3.4f, 1.6f, 0.08f}), SurfaceLit(Surface::Wood, Color{0.55f, 0.4f, 0.27f, 1.0f}),
             {8.6f, 0.8f, 8.6f}, {}, true);
  MeshObject("Pavement", d, MeshBuilder::Box({half * 2, 0.06f, 2.2f}), SurfaceLit(Surface::Stone, Color{0.58f, 0.58f, 0.56f, 1.0f}),
             {0, 0.03f, -11.0f});
  MeshObject("Road", d, MeshBuilder::Box({half * 2, 0.02f, 7.0f}), SurfaceLit(Surface::Asphalt), {0, 0.01f, -15.6f});

  // The sides: a hedge on the right, the neighbour's fence on the left, a lamp at the kerb.
  MeshObject("Hedge", d, MeshBuilder::RoundedBox({1.2f, 1.6f, 18.0f}, 0.4f, 2), SurfaceLit(Surface::Hedge), {9.5f, 0.8f, -0.3f}, {}, true);
  MeshObject("Fence", d, MeshBuilder::Box({0.08f, 1.4f, 18.2f}), SurfaceLit(Surface::Wood, Color{0.55f, 0.4f, 0.27f, 1.0f}),
             {-10.5f, 0.7f, -0.5f}, {}, true);
  const auto iron = SurfaceLit(Surface::PaintedMetal, Color{0.15f, 0.17f, 0.18f, 1.0f});
  MeshObject("LampPost", d, MeshBuilder::Cylinder(0.07f, 4.6f, 12), iron, {5.5f, 2.3f, -10.6f});
  MeshObject("LampHead", d, MeshBuilder::BevelledBox({0.5f, 0.18f, 0.3f}, 0.03f), SurfaceLit(Surface::LightFixture), {5.5f, 4.65f, -10.6f});
  MeshObject("Bin", d, MeshBuilder::RoundedBox({0.6f, 1.05f, 0.7f}, 0.05f, 2), SurfaceLit(Surface::Plastic, Color{0.1f, 0.35f, 0.2f, 1.0f}),
             {-7.5f, 0.525f, 7.6f}, {}, true);

  // The detail that makes them read: panels on the garage door, sills, a gutter and downpipe,
  // joints in the paving, road markings, fence posts, the bin's lid and wheels.
  Kit kit("DrivewayDetail");
  const Color white{0.95f, 0.95f, 0.93f, 1.0f};
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      kit.Bevelled(Surface::PaintedMetal, {0.7f, 0.48f, 0.02f}, 0.008f, {-1.2f + 0.8f * static_cast<float>(col), 0.35f + 0.58f * static_cast<float>(row), 8.42f},
                   {}, Color{0.86f, 0.88f, 0.9f, 1.0f});
    }
  }
  kit.Bevelled(Surface::Chrome, {0.3f, 0.04f, 0.04f}, 0.015f, {0.0f, 0.5f, 8.4f});
  kit.Box(Surface::PaintedWall, {3.5f, 0.15f, 0.1f}, {0.0f, 2.48f, 8.45f}, {}, white);
  kit.Bevelled(Surface::Chrome, {0.05f, 0.2f, 0.05f}, 0.02f, {-4.65f, 1.0f, 8.41f});
  kit.Box(Surface::Glass, {0.3f, 0.6f, 0.02f}, {-5.0f, 1.6f, 8.42f});
  for (const auto& w : windows) kit.Bevelled(Surface::Stone, {1.9f, 0.08f, 0.16f}, 0.01f, {w[0], w[1] - 0.7f, 8.42f});
  kit.Cylinder(Surface::PaintedMetal, 0.07f, 17.6f, {-1.0f, 5.5f, 8.0f}, {0, 0, 90}, white, 8);
  kit.Cylinder(Surface::PaintedMetal, 0.045f, 5.5f, {6.8f, 2.75f, 8.43f}, {}, white, 8);
  const Color joint{0.48f, 0.37f, 0.32f, 1.0f};
  for (float x = -3.6f; x < 3.9f; x += 0.8f) kit.Box(Surface::Paving, {0.012f, 0.003f, 18.0f}, {x, 0.021f, -0.5f}, {}, joint);
  for (float z = -9.2f; z < 8.4f; z += 0.4f) kit.Box(Surface::Paving, {8.0f, 0.003f, 0.012f}, {0.0f, 0.021f, z}, {}, joint);
  for (float x = -14.0f; x < 15.0f; x += 4.0f) kit.Box(Surface::PaintedWall, {2.0f, 0.004f, 0.15f}, {x, 0.021f, -15.6f}, {}, white);
  kit.Box(Surface::Stone, {half * 2, 0.14f, 0.2f}, {0.0f, 0.07f, -12.1f}, {}, Color{0.5f, 0.5f, 0.49f, 1.0f});
  for (const float x : {-9.0f, 9.0f}) kit.Box(Surface::Stone, {10.2f, 0.06f, 0.4f}, {x, 0.73f, -9.6f}, {}, Color{0.6f, 0.58f, 0.55f, 1.0f});
  for (float z = -9.0f; z < 8.0f; z += 2.0f) kit.Box(Surface::Wood, {0.12f, 1.55f, 0.12f}, {-10.4f, 0.775f, z}, {}, Color{0.45f, 0.32f, 0.21f, 1.0f});
  kit.Box(Surface::Wood, {0.06f, 0.06f, 17.0f}, {-10.43f, 1.2f, -1.0f}, {}, Color{0.45f, 0.32f, 0.21f, 1.0f});
  kit.Bevelled(Surface::Plastic, {0.64f, 0.06f, 0.76f}, 0.02f, {-7.5f, 1.08f, 7.6f}, {}, Color{0.08f, 0.3f, 0.17f, 1.0f});
  ShapeParams wheel;
  wheel.kind = ShapeKind::Tyre;
  wheel.radius = 0.1f;
  wheel.innerRadius = 0.04f;
  wheel.height = 0.05f;
  wheel.segments = 12;
  for (const float x : {-7.78f, -7.22f}) kit.Add(Surface::Tyre, wheel, {x, 0.1f, 7.95f});
  kit.Build(d);

  BuildSurroundings(d, 22.0f);
  return place;
}

}  // namespace scenekit
