// Scene pieces for the cleaning tests: unit quads with a dirt mask, a collider and a part, a
// level object over them, a main camera that aims at a chosen mask pixel, a HUD and a hose.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/cleaning/LevelItemPart.h"

namespace cleaningtest {

// A 1 x 1 quad in the local XY plane, facing -Z, with uv = (x, y).
inline std::shared_ptr<jw::Mesh> UnitQuad() {
  auto mesh = std::make_shared<jw::Mesh>("quad");
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  mesh->SetUv({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  mesh->SetTriangles({0, 2, 1, 2, 3, 1});
  mesh->RecalculateNormals();
  return mesh;
}

inline std::shared_ptr<jw::Texture2D> Mask(int w, int h, float red) {
  return jw::Texture2D::Create(w, h, jw::Color(red, 0.0f, 0.0f, 1.0f));
}

struct PartSetup {
  std::string name = "Part";
  std::shared_ptr<jw::Texture2D> mask;
  float successCondition = 1.0f;
  bool flip = false;
  jw::Vector3 position{};
  jw::Quaternion rotation = jw::Quaternion::Identity();
};

// A part object (renderer, material with the mask, collider, LevelItemPart) under `parent`.
inline LevelItemPart* AddPart(jw::Transform* parent, const PartSetup& setup) {
  jw::SceneObject* o = jw::CreateObject(setup.name, parent);
  o->GetTransform().SetLocalPosition(setup.position);
  o->GetTransform().SetLocalRotation(setup.rotation);
  auto mesh = UnitQuad();
  auto* renderer = o->AddComponent<jw::MeshRenderer>();
  renderer->SetMesh(mesh);
  auto material = jw::Material::Create("Dirt");
  material->SetTexture("_DirtMask", setup.mask);
  renderer->SetSharedMaterials({material});
  auto* collider = o->AddComponent<jw::MeshCollider>();
  collider->SetSharedMesh(mesh);
  collider->SetTwoSided(true);
  auto* part = o->AddComponent<LevelItemPart>();
  part->_partName = setup.name;
  part->successCondition = setup.successCondition;
  part->flip = setup.flip;
  return part;
}

// A level object with one child part per setup; not initialised.
inline LevelItem* BuildLevel(const std::vector<PartSetup>& parts) {
  jw::SceneObject* root = jw::CreateObject("LevelObject");
  auto* level = root->AddComponent<LevelItem>();
  for (const PartSetup& setup : parts) AddPart(&root->GetTransform(), setup);
  return level;
}

// The main camera, looking along +Z.
inline jw::Camera* AddMainCamera() {
  jw::SceneObject* o = jw::CreateObject("Main Camera");
  auto* cam = o->AddComponent<jw::Camera>();
  cam->SetMainCamera(true);
  return cam;
}

// Puts the camera 5 units in front of the part, aimed at the middle of mask pixel (px, py).
inline void AimAtPixel(jw::Camera* cam, const LevelItemPart* part, int px, int py) {
  const float u = (static_cast<float>(px) + 0.5f) / static_cast<float>(part->textureWidth);
  const float v = (static_cast<float>(py) + 0.5f) / static_cast<float>(part->textureHeight);
  const jw::Transform& t = part->GetTransform();
  const jw::Vector3 target = t.TransformPoint({u, v, 0.0f});
  const jw::Vector3 normal = t.TransformDirection({0.0f, 0.0f, -1.0f});
  cam->GetTransform().SetPosition(target + normal * 5.0f);
  const jw::Vector3 up = std::abs(normal.y) > 0.99f ? jw::Vector3::Forward() : jw::Vector3::Up();
  cam->GetTransform().SetRotation(jw::Quaternion::LookRotation(normal * -1.0f, up));
}

// Cleaned pixels of a part, as a count and their bounding rectangle.
struct CleanedArea {
  int count = 0;
  int xMin = 1 << 30, yMin = 1 << 30, xMax = -1, yMax = -1;
};
inline CleanedArea Cleaned(const LevelItemPart* part) {
  CleanedArea a;
  for (int y = 0; y < part->textureHeight; ++y) {
    for (int x = 0; x < part->textureWidth; ++x) {
      if (!part->IsPixelCleaned(x, y)) continue;
      ++a.count;
      a.xMin = std::min(a.xMin, x);
      a.yMin = std::min(a.yMin, y);
      a.xMax = std::max(a.xMax, x);
      a.yMax = std::max(a.yMax, y);
    }
  }
  return a;
}

}  // namespace cleaningtest

#include "engine/core/Template.h"
#include "game/model/tools/ToolDataContainer.h"

namespace cleaningtest {

struct GunSize {
  int x, y;
};

// A model template that makes one empty object named `name`.
inline jw::Template ModelTemplate(const std::string& name) {
  return jw::Template(name, [name](jw::Transform* parent) { return jw::CreateObject(name, parent); });
}

// A catalogue with the given wash guns (position 0) and two nozzles (position 1).
inline std::shared_ptr<ToolDataContainer> Catalogue(const std::vector<GunSize>& guns) {
  auto c = std::make_shared<ToolDataContainer>();
  ToolCategoryData gunCategory;
  gunCategory.category = ToolCategories::Categories::WashGun;
  for (size_t i = 0; i < guns.size(); ++i) {
    ToolData gun;
    gun.id = "gun" + std::to_string(i);
    gun.category = ToolCategories::Categories::WashGun;
    gun.sizeX = guns[i].x;
    gun.sizeY = guns[i].y;
    gun.modelTemplate = ModelTemplate("Gun" + std::to_string(i));
    gunCategory.toolList.push_back(gun);
  }
  ToolCategoryData nozzleCategory;
  nozzleCategory.category = ToolCategories::Categories::Nozzle;
  for (int i = 0; i < 2; ++i) {
    ToolData nozzle;
    nozzle.id = "nozzle" + std::to_string(i);
    nozzle.category = ToolCategories::Categories::Nozzle;
    nozzle.sizeX = 50;  // never read: the nozzle does not size the footprint
    nozzle.sizeY = 50;
    nozzle.modelTemplate = ModelTemplate("Nozzle" + std::to_string(i));
    nozzleCategory.toolList.push_back(nozzle);
  }
  c->toolCategoryDataList = {gunCategory, nozzleCategory};
  return c;
}

}  // namespace cleaningtest
