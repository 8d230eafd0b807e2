#include "scenes/Showroom.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MaskGenerator.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/player/PlayerMovement.h"
#include "game/model/levels/ObjectMasks.h"
#include "game/model/levels/ObjectRecipeBuilder.h"
#include "game/model/save/SaveData.h"
#include "game/model/state/GameEvents.h"
#include "game/ui/MenuManager.h"
#include "game/ui/tools/MenuToolSelection.h"
#include "scenes/SceneKit.h"

using namespace jetwash;
using namespace jw;

namespace scenekit {
namespace {

Handle<Showroom> current;

// Union of the world bounds of every renderer under `root`.
Bounds RenderedBounds(const SceneObject& root) {
  std::vector<MeshRenderer*> renderers;
  root.GetComponentsInChildren(renderers, true);
  Bounds out;
  for (const MeshRenderer* r : renderers) out.Encapsulate(r->WorldBounds());
  return out;
}

// Every part of a showroom object draws the same picture: dirt on the parts that hold it, in the
// colour of their main dirt.
ObjectMasks SharedPicture(const ObjectRecipe& recipe, const std::shared_ptr<Texture2D>& picture) {
  ObjectMasks masks;
  masks.byPart.resize(recipe.parts.size());
  masks.redSums.assign(recipe.parts.size(), 0.0f);
  masks.dirtColors.resize(recipe.parts.size());
  for (size_t i = 0; i < recipe.parts.size(); ++i) {
    const PartRecipe& part = recipe.parts[i];
    if (!part.cleanable) continue;
    masks.byPart[i] = picture;
    if (!part.dirt.empty()) {
      masks.dirtColors[i] = part.dirt.front().color;
    } else if (!recipe.dirt.empty()) {
      masks.dirtColors[i] = recipe.dirt.front().color;
    }
  }
  return masks;
}

}  // namespace

Showroom::Showroom() {
  loading = Listen(this, GameEvents::Current().levelLoading, [](Showroom& s, bool building) {
    if (!building) return;
    s.wanted = false;
    s.Close();
  });
  closed = Listen(this, GameEvents::Current().levelClosed, [](Showroom& s) { s.wanted = true; });
}

Showroom::~Showroom() {
  if (current.Get() == this) current = {};
}

Showroom* Showroom::Current() {
  Showroom* s = current.Get();
  return s != nullptr && !s->IsDestroyRequested() ? s : nullptr;
}

int Showroom::ChooseLevel(int levelCount) {
  if (levelCount <= 0) return -1;
  for (int i = 0; i < levelCount; ++i) {
    if (!SaveData::HasCompletedLevel(i)) return i;
  }
  return levelCount - 1;
}

void Showroom::Start() { current = this; }

void Showroom::OnDestroy() {
  if (current.Get() == this) current = {};
}

void Showroom::Update() {
  // It comes up the frame after a menu is showing: the first menu is on screen and takes taps
  // before the garage's first (costly) draw and the object's build.
  const MenuManager* menus = MenuManager::Instance();
  const bool menuShown = menus != nullptr && menus->Top() != nullptr && menus->Top()->IsMenuShowing();
  if (wanted && !open && menuWasShown) Open();
  menuWasShown = menuShown;
  if (!open) return;
  // A level finished elsewhere (a test, a cheat) moves the showroom on as well.
  const int next = levels ? ChooseLevel(static_cast<int>(levels->levelList.size())) : -1;
  const bool clean = next >= 0 && SaveData::HasCompletedLevel(next);
  if (next != shownLevel || clean != shownClean) BuildObject(next);

  const Input& input = Engine::Get().Service<Input>();
  const void* top = menus != nullptr ? static_cast<const void*>(menus->Top()) : nullptr;
  if (!input.PointerEvents().empty() || input.AnyKeyDown() || top != lastTop) idleSeconds = 0.0f;
  lastTop = top;
  const float speed = TurnSpeed();
  idleSeconds += Time::UnscaledDeltaTime();
  if (speed > 0.0f) {
    angle = std::fmod(angle + Time::UnscaledDeltaTime() * speed, 360.0f);
    if (SceneObject* t = turntable.Get()) t->GetTransform().SetLocalRotation(Quaternion::Euler({0.0f, angle, 0.0f}));
  }

  // The stand holds the tool the tool menu has selected, while it is on top.
  const ToolData* wantedTool = nullptr;
  if (menus != nullptr && menus->Top() != nullptr && menus->Top() == menus->toolSelectionMenu.Get()) {
    if (const MenuToolSelection* toolMenu = MenuToolSelection::Instance()) wantedTool = toolMenu->selectedToolData;
  }
  if (wantedTool != shownTool || (wantedTool != nullptr && ShownTool() == nullptr)) ShowTool(wantedTool);
  if (SceneObject* stand = toolStand.Get(); stand != nullptr && stand->ActiveSelf() != (wantedTool != nullptr)) {
    stand->SetActive(wantedTool != nullptr);
  }
}

float Showroom::SpeedFactor(float idle) {
  if (!(idle > kTurnSeconds)) return 1.0f;
  const float t = std::min((idle - kTurnSeconds) / kEaseSeconds, 1.0f);
  return (1.0f - t) * (1.0f - t);
}

void Showroom::Open() {
  open = true;
  idleSeconds = 0.0f;
  if (SceneObject* g = garage.Get()) g->SetActive(true);
  if (SceneObject* s = stage.Get()) s->SetActive(true);
  PlaceCamera(true);
  BuildObject(levels ? ChooseLevel(static_cast<int>(levels->levelList.size())) : -1);
}

void Showroom::Close() {
  if (!open) return;
  open = false;
  PlaceCamera(false);
  if (SceneObject* o = ShownObject()) Destroy(o);
  if (SceneObject* o = ShownTool()) Destroy(o);
  object = {};
  tool = {};
  shownTool = nullptr;
  shownLevel = -1;
  // The pictures are small, but nothing of the showroom stays while a level plays.
  dirtyPicture.reset();
  cleanPicture.reset();
  if (SceneObject* s = stage.Get()) s->SetActive(false);
  // The garage stays as it is: the level shows its own place in its next frame (hiding it here
  // would only have a garage level show it again).
}

void Showroom::BuildObject(int level) {
  if (SceneObject* o = ShownObject()) Destroy(o);
  object = {};
  shownLevel = level;
  shownClean = false;
  SceneObject* table = turntable.Get();
  if (level < 0 || !levels || table == nullptr) return;
  const std::shared_ptr<const ObjectRecipe>& recipe = levels->levelList[static_cast<size_t>(level)].levelItemRecipe;
  if (!recipe) return;
  shownClean = SaveData::HasCompletedLevel(level);
  std::shared_ptr<Texture2D>& picture = shownClean ? cleanPicture : dirtyPicture;
  if (!picture) {
    if (shownClean) {
      picture = Texture2D::Create(1, 1, Color::Clear(), TextureFormat::RGBA8);
    } else {
      MaskSettings settings;
      settings.width = 64;
      settings.height = 64;
      settings.seed = 7;
      settings.coverage = 0.6f;
      settings.scale = 7.0f;
      settings.strength = 0.85f;
      picture = MaskGenerator::Generate(settings, TextureFormat::RGBA8);
    }
    picture->SetName(shownClean ? "ShowroomClean" : "ShowroomDirty");
  }
  const ObjectMasks masks = SharedPicture(*recipe, picture);

  // Built upright at the table's centre, then fitted: scaled down to the table's size and
  // stood on its top.
  table->GetTransform().SetLocalRotation(Quaternion::Identity());
  SceneObject* holder = CreateObject("ShowroomObject", &table->GetTransform());
  SceneObject* built = ObjectRecipeBuilder::Build(*recipe, &holder->GetTransform(), false, {}, &masks);
  const Bounds bounds = RenderedBounds(*built);
  if (!bounds.IsEmpty()) {
    const Vector3 size = bounds.Size();
    const float radius = 0.5f * std::max(size.x, size.z);
    const float scale = radius > kTurntableRadius ? kTurntableRadius / radius : 1.0f;
    const Vector3 base = table->GetTransform().Position();
    const Vector3 centre = bounds.Center();
    holder->GetTransform().SetLocalScale({scale, scale, scale});
    holder->GetTransform().SetLocalPosition(
        {(base.x - centre.x) * scale, kTurntableHeight + (base.y - bounds.min.y) * scale, (base.z - centre.z) * scale});
  }
  table->GetTransform().SetLocalRotation(Quaternion::Euler({0.0f, angle, 0.0f}));
  object = holder;
}

void Showroom::ShowTool(const ToolData* data) {
  if (SceneObject* o = ShownTool()) Destroy(o);
  tool = {};
  shownTool = data;
  SceneObject* holder = toolHolder.Get();
  if (data == nullptr || holder == nullptr || !data->modelTemplate.IsValid()) return;
  SceneObject* model = Instantiate(data->modelTemplate, &holder->GetTransform());
  if (model == nullptr) return;
  // Tool models point along their own +Z; on the stand it lies across the view, tilted up.
  model->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  model->GetTransform().SetLocalScale({0.9f, 0.9f, 0.9f});
  tool = model;
}

void Showroom::PlaceCamera(bool showroom) {
  PlayerMovement* player = Engine::Get().FindObjectOfType<PlayerMovement>();
  if (player == nullptr || player->Body() == nullptr || player->Head() == nullptr) return;
  Transform* body = player->Body();
  Transform* head = player->Head();
  if (showroom) {
    restPose = {true, body->Position(), body->LocalEulerAngles(), head->LocalEulerAngles()};
    player->SetInitialPosition(viewPosition);
    player->SetInitialRotation(viewRotation);
    return;
  }
  // A level places the player itself, partly after its start has looked at the rig (the
  // tutorial's look step): it finds the rig as it was before the showroom moved it.
  if (!restPose.kept) return;
  body->SetPosition(restPose.bodyPosition);
  body->SetLocalEulerAngles(restPose.bodyAngles);
  head->SetLocalEulerAngles(restPose.headAngles);
  player->SetInitialAngle();
  restPose = {};
}

Showroom* BuildShowroom(Transform* root, SceneObject* garage, std::shared_ptr<const LevelContainer> levels) {
  SceneObject* stage = CreateObject("ShowroomStage", root);
  Transform* s = &stage->GetTransform();
  MeshObject("TurntableBase", s, MeshBuilder::Cylinder(Showroom::kTurntableRadius + 0.12f, 0.04f, 48),
             Lit({0.12f, 0.13f, 0.15f, 1.0f}, 0.4f), {0.0f, 0.02f, 0.0f});
  SceneObject* table = CreateObject("Turntable", s);
  MeshObject("Disc", &table->GetTransform(), MeshBuilder::Cylinder(Showroom::kTurntableRadius, Showroom::kTurntableHeight, 48),
             Lit({0.62f, 0.64f, 0.68f, 1.0f}, 0.7f), {0.0f, Showroom::kTurntableHeight * 0.5f, 0.0f});
  // The stand for the tool menu: a step in front of the camera, low on the left, where the
  // landscape tool menu leaves the view free under its rows.
  SceneObject* stand = CreateObject("ToolStand", s);
  stand->GetTransform().SetLocalPosition({-0.42f, 0.0f, -4.4f});
  const auto standMetal = Lit({0.2f, 0.22f, 0.26f, 1.0f}, 0.55f);
  MeshObject("StandFoot", &stand->GetTransform(), MeshBuilder::Cylinder(0.2f, 0.04f, 32), standMetal, {0.0f, 0.025f, 0.0f});
  MeshObject("StandPole", &stand->GetTransform(), MeshBuilder::Cylinder(0.025f, 0.45f, 16), standMetal, {0.0f, 0.225f, 0.0f});
  MeshObject("StandCradle", &stand->GetTransform(), MeshBuilder::RoundedBox({0.24f, 0.03f, 0.12f}, 0.012f), standMetal,
             {0.0f, 0.45f, 0.0f});
  SceneObject* holder = CreateObject("ToolHolder", &stand->GetTransform());
  holder->GetTransform().SetLocalPosition({0.0f, 0.55f, 0.0f});
  holder->GetTransform().SetLocalEulerAngles({-12.0f, 65.0f, 0.0f});
  stand->SetActive(false);
  stage->SetActive(false);

  // On its own object: it stays awake while the stage is hidden.
  auto* showroom = CreateObject("Showroom", root)->AddComponent<Showroom>();
  showroom->levels = std::move(levels);
  showroom->garage = garage;
  showroom->stage = stage;
  showroom->turntable = table;
  showroom->toolStand = stand;
  showroom->toolHolder = holder;
  return showroom;
}

}  // namespace scenekit
