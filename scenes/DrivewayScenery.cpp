#include "scenes/DrivewayScenery.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshBuilder.h"
#include "scenes/SceneKit.h"

using namespace jw;

namespace scenekit {

SceneObject* BuildDrivewayScenery(Transform* parent, const char* name) {
  SceneObject* place = CreateObject(name, parent);
  Transform* d = &place->GetTransform();
  const float half = 16.0f;
  MeshObject("Lawn", d, MeshBuilder::Plane(half * 2, half * 2, 6, 6), Lit({0.38f, 0.56f, 0.27f, 1.0f}, "foliage"), {0, 0, 0}, {}, true);
  // Block paving from the street to the house, wide enough to walk round a caravan.
  MeshObject("Paving", d, MeshBuilder::Box({8.0f, 0.02f, 18.0f}), Lit({0.6f, 0.47f, 0.4f, 1.0f}, "brick"), {0, 0.01f, -0.5f}, {},
             true);
  MeshObject("PavingEdgeLeft", d, MeshBuilder::Box({0.15f, 0.05f, 18.0f}), Lit({0.42f, 0.42f, 0.42f, 1.0f}, "concrete"),
             {-4.05f, 0.025f, -0.5f});
  MeshObject("PavingEdgeRight", d, MeshBuilder::Box({0.15f, 0.05f, 18.0f}), Lit({0.42f, 0.42f, 0.42f, 1.0f}, "concrete"),
             {4.05f, 0.025f, -0.5f});

  // The house front, its roof running along the street.
  const auto render = Lit({0.88f, 0.84f, 0.76f, 1.0f}, "brick");
  const auto frame = Lit({0.95f, 0.95f, 0.93f, 1.0f}, "plastic");
  // Opaque: the wall is right behind it; smooth, so it reflects the sky as a window does.
  const auto glass = Lit({0.2f, 0.27f, 0.34f, 1.0f}, 0.95f);
  MeshObject("House", d, MeshBuilder::Box({16.0f, 5.6f, 7.0f}), render, {-1.0f, 2.8f, 12.0f});
  MeshObject("Roof", d, MeshBuilder::Wedge({7.6f, 2.6f, 16.8f}), Lit({0.36f, 0.24f, 0.2f, 1.0f}, "ceramic"), {-1.0f, 6.9f, 12.0f},
             {0, 90, 0});
  MeshObject("GarageDoor", d, MeshBuilder::Box({3.2f, 2.4f, 0.08f}), Lit({0.82f, 0.84f, 0.86f, 1.0f}, "paintedMetal"), {0.0f, 1.2f, 8.47f});
  MeshObject("FrontDoor", d, MeshBuilder::Box({1.0f, 2.1f, 0.08f}), Lit({0.16f, 0.3f, 0.42f, 1.0f}, "varnishedWood"), {-5.0f, 1.05f, 8.47f});
  MeshObject("Doorstep", d, MeshBuilder::Box({1.6f, 0.15f, 0.6f}), Lit({0.55f, 0.55f, 0.53f, 1.0f}, "stone"), {-5.0f, 0.075f, 8.2f});
  const float windows[][2] = {{-5.0f, 4.0f}, {0.0f, 4.0f}, {5.0f, 4.0f}, {5.0f, 1.5f}};
  for (const auto& w : windows) {
    MeshObject("WindowFrame", d, MeshBuilder::Box({1.7f, 1.3f, 0.06f}), frame, {w[0], w[1], 8.48f});
    MeshObject("WindowGlass", d, MeshBuilder::Box({1.5f, 1.1f, 0.06f}), glass, {w[0], w[1], 8.45f});
  }

  // The street side: a low wall either side of the opening, the pavement, the road.
  const auto brick = Lit({0.62f, 0.33f, 0.25f, 1.0f}, "brick");
  MeshObject("WallLeft", d, MeshBuilder::Box({10.0f, 0.7f, 0.3f}), brick, {-9.0f, 0.35f, -9.6f});
  MeshObject("WallRight", d, MeshBuilder::Box({10.0f, 0.7f, 0.3f}), brick, {9.0f, 0.35f, -9.6f});
  MeshObject("Pavement", d, MeshBuilder::Box({half * 2, 0.06f, 2.2f}), Lit({0.58f, 0.58f, 0.56f, 1.0f}, "concrete"), {0, 0.03f, -11.0f});
  MeshObject("Road", d, MeshBuilder::Box({half * 2, 0.02f, 7.0f}), Lit({0.2f, 0.21f, 0.22f, 1.0f}, "concrete"), {0, 0.01f, -15.6f});

  // The sides: a hedge on the right, the neighbour's fence on the left, a lamp at the kerb.
  MeshObject("Hedge", d, MeshBuilder::RoundedBox({1.2f, 1.6f, 16.0f}, 0.4f, 2), Lit({0.2f, 0.38f, 0.17f, 1.0f}, "foliage"),
             {9.5f, 0.8f, -0.5f});
  MeshObject("Fence", d, MeshBuilder::Box({0.08f, 1.4f, 17.0f}), Lit({0.55f, 0.4f, 0.27f, 1.0f}, "wood"), {-10.5f, 0.7f, -1.0f});
  const auto iron = Lit({0.15f, 0.17f, 0.18f, 1.0f}, "paintedMetal");
  MeshObject("LampPost", d, MeshBuilder::Cylinder(0.07f, 4.6f, 12), iron, {5.5f, 2.3f, -10.6f});
  MeshObject("LampHead", d, MeshBuilder::Box({0.5f, 0.18f, 0.3f}), Lit({1.0f, 0.95f, 0.8f, 1.0f}, 0.2f), {5.5f, 4.65f, -10.6f});
  MeshObject("Bin", d, MeshBuilder::RoundedBox({0.6f, 1.05f, 0.7f}, 0.05f, 2), Lit({0.1f, 0.35f, 0.2f, 1.0f}, "plastic"),
             {-7.5f, 0.525f, 7.6f});
  return place;
}

}  // namespace scenekit
