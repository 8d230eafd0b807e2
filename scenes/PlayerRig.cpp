#include "scenes/PlayerRig.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/StreamRibbon.h"
#include "engine/ui/Screen.h"
#include "engine/core/Listen.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/cleaning/CleaningEvents.h"
#include "game/model/cleaning/WatersprayController.h"
#include "game/flow/player/PlayerMovement.h"
#include "game/flow/tools/GunController.h"
#include "game/model/economy/CharacterData.h"
#include "game/model/save/SaveData.h"
#include "game/ui/look/WaterJetLook.h"
#include "scenes/SceneKit.h"

using namespace jetwash;

using namespace jw;

namespace scenekit {
namespace {

// One limb of the arms: a forearm (sleeve) from `elbow` to `wrist` and a glove at the wrist,
// in the gun container's space (the tool models point along +Z from its origin).
void Limb(Transform* arms, const char* name, Vector3 elbow, Vector3 wrist, Vector3 gloveSize,
          const std::shared_ptr<Material>& sleeve, const std::shared_ptr<Material>& glove) {
  // The sleeve stops at the cuff, so the glove shows whole.
  const Vector3 cuff = wrist - (wrist - elbow).Normalized() * (gloveSize.z * 0.5f);
  const Vector3 along = cuff - elbow;
  SceneObject* forearm = MeshObject(std::string(name) + "Sleeve", arms, MeshBuilder::Cylinder(0.032f, along.Magnitude(), 12),
                                    sleeve, (elbow + cuff) * 0.5f);
  forearm->GetTransform().SetLocalRotation(Quaternion::FromToRotation(Vector3::Up(), along.Normalized()));
  MeshObject(std::string(name) + "Glove", arms, MeshBuilder::RoundedBox(gloveSize, 0.022f, 2), glove, wrist);
}

// The held tool, the arms and the jet belong to the player's own view: whenever another camera
// draws instead (the end screen's replay circling the object), they would float in its picture.
class ViewModelFollowsCamera : public Component {
 public:
  Handle<Camera> camera;
  Handle<SceneObject> held;

 protected:
  void LateUpdate() override {
    SceneObject* h = held.Get();
    if (h == nullptr) return;
    const Camera* c = camera.Get();
    const bool shown = c != nullptr && c->Enabled();
    if (h->ActiveSelf() != shown) h->SetActive(shown);
  }
};

}  // namespace

void CharacterArms::LateUpdate() {
  SceneObject* a = arms.Get();
  if (a == nullptr) return;
  // Shown with a tool in hand: in the menus the hands hold nothing and are not there.
  const GunController* hands = GunController::Instance();
  const bool held = hands != nullptr && hands->CurrentGun() != nullptr;
  if (a->ActiveSelf() != held) a->SetActive(held);
  const CharacterIds::Ids id = SaveData::CharacterSelected();
  if (dressed && id == dressedAs) return;
  CharacterData* catalogue = CharacterData::Instance();
  if (catalogue == nullptr || catalogue->dataList.empty()) return;
  const CharacterData::Data* look = catalogue->GetDataForId(id);
  if (look == nullptr) return;
  if (sleeve) sleeve->SetColor("_BaseColor", look->sleeveColor);
  if (glove) glove->SetColor("_BaseColor", look->gloveColor);
  dressed = true;
  dressedAs = id;
}

HeldToolPlacement::Pose HeldToolPlacement::PoseFor(float tanHalfWidth, float tanHalfHeight, float clearLeft) {
  // The buttons' left edge as a slope from the view's axis.
  const float edge = (2.0f * clearLeft - 1.0f) * tanHalfWidth;
  // Held low at the right: the gun's body reaches about 0.1 right of twice its offset (it lies
  // half a metre ahead); keep it a sleeve's width clear of the edge.
  const float x = std::clamp((edge - 0.14f) * 0.5f, 0.0f, 0.2f);
  if (tanHalfHeight <= tanHalfWidth) return {{x, -0.22f, 0.5f}, 1.0f};
  // Upright the forearms come into view, nearer the camera and so wide on the screen: the
  // hands come in smaller and lower, the gun in the middle, clear of the stick and the buttons.
  const float upright = std::clamp((tanHalfHeight - tanHalfWidth) / 0.35f, 0.0f, 1.0f);
  return {{x * (1.0f - upright), -0.22f - 0.2f * upright, 0.5f}, 1.0f - 0.3f * upright};
}

void HeldToolPlacement::LateUpdate() {
  const Camera* c = camera.Get();
  if (c == nullptr) return;
  const float w = static_cast<float>(c->PixelWidth()), h = static_cast<float>(c->PixelHeight());
  const float tanHalfHeight = std::tan(c->FieldOfView() * 0.5f * Mathf::Deg2Rad);
  const float tanHalfWidth = tanHalfHeight * c->Aspect();
  // The HUD lays out on 1080 units across the short side, inside the safe area.
  const Rect safe = Screen::SafeArea();
  const float unit = std::min(w, h) / 1080.0f;
  const float clearLeft = (safe.x + safe.width - clearRight * unit) / w;
  const Pose wanted = PoseFor(tanHalfWidth, tanHalfHeight, clearLeft);
  Transform& t = GetTransform();
  if (Vector3::Distance(t.LocalPosition(), wanted.position) > 1e-5f) t.SetLocalPosition(wanted.position);
  if (std::fabs(t.LocalScale().x - wanted.scale) > 1e-5f) t.SetLocalScale({wanted.scale, wanted.scale, wanted.scale});
}

// The body, the head with the camera, the hands with the gun and nozzle containers, and the
// spray object the hose shows while the water runs.
PlayerRig BuildPlayer(Transform* root) {
  SceneObject* body = CreateObject("Player", root);
  SceneObject* head = CreateObject("Main Camera", &body->GetTransform());
  head->GetTransform().SetLocalPosition({0.0f, 0.4f, 0.0f});
  auto* camera = head->AddComponent<Camera>();
  camera->SetMainCamera(true);
  camera->SetNearClipPlane(0.05f);
  camera->SetFarClipPlane(200.0f);
  camera->SetFieldOfView(60.0f);
  camera->SetClearFlags(CameraClearFlags::Skybox);
  auto* movement = body->AddComponent<PlayerMovement>();
  movement->playerTransform = body;
  movement->playerHeadTransform = head;

  SceneObject* gun = CreateObject("GunContainer", &head->GetTransform());
  gun->GetTransform().SetLocalPosition({0.2f, -0.22f, 0.5f});
  gun->GetTransform().SetLocalEulerAngles({-3.0f, -5.0f, 0.0f});
  gun->AddComponent<HeldToolPlacement>()->camera = camera;
  SceneObject* nozzle = CreateObject("NozzleContainer", &gun->GetTransform());
  // Tool models point along their own +Z (the gun's lance does); the nozzle sits on its end.
  nozzle->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.47f});
  SceneObject* hands = CreateObject("Hands", root);
  auto* gunController = hands->AddComponent<GunController>();
  gunController->gunContainerTransform = gun;
  gunController->nozzleContainerTransform = nozzle;

  // The arms holding the gun, dressed as the chosen character: the right hand on the grip, the
  // left on the lance, the forearms running out of the view below.
  SceneObject* arms = CreateObject("Arms", &gun->GetTransform());
  arms->SetLayer(Layers::IgnoreRaycast);
  auto* dress = hands->AddComponent<CharacterArms>();
  dress->arms = arms;
  dress->sleeve = Lit({0.35f, 0.37f, 0.4f, 1.0f}, 0.15f);
  dress->glove = Lit({0.95f, 0.78f, 0.2f, 1.0f}, 0.35f);
  Limb(&arms->GetTransform(), "Right", {0.05f, -0.26f, -0.2f}, {0.0f, -0.1f, -0.03f}, {0.06f, 0.07f, 0.08f}, dress->sleeve,
       dress->glove);
  Limb(&arms->GetTransform(), "Left", {-0.2f, -0.24f, 0.08f}, {-0.005f, -0.018f, 0.3f}, {0.07f, 0.07f, 0.09f}, dress->sleeve,
       dress->glove);
  for (Transform* part : arms->GetTransform().Children()) part->GetSceneObject()->SetLayer(Layers::IgnoreRaycast);
  arms->SetActive(false);

  // The spray: at the nozzle's tip; the hose turns it towards the hit and rolls it upright.
  SceneObject* spray = CreateObject("WaterSpray", &gun->GetTransform());
  spray->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.52f});
  spray->SetLayer(Layers::IgnoreRaycast);
  auto* controller = spray->AddComponent<WatersprayController>();
  SceneObject* scanStart = CreateObject("ScanStart", &spray->GetTransform());
  scanStart->GetTransform().SetLocalPosition({-0.05f, 0.0f, 0.0f});
  SceneObject* scanEnd = CreateObject("ScanEnd", &spray->GetTransform());
  scanEnd->GetTransform().SetLocalPosition({0.05f, 0.0f, 0.0f});
  controller->raycastScanStart = scanStart;
  controller->raycastScanEnd = scanEnd;
  controller->waterSprayTip = spray;
  controller->waterHitXScaleCurve = AnimationCurve::Linear(0.0f, 0.6f, 1.0f, 2.0f);

  // The splash object marks the hit for the spray (its renderer is shown and hidden with it and
  // draws nothing); the water itself is the look's ribbons and particles.
  SceneObject* splash = CreateObject("WaterSplash", &spray->GetTransform());
  splash->GetTransform().SetLocalPosition({0, 0, 10.0f});
  splash->AddComponent<MeshRenderer>();
  splash->SetLayer(Layers::IgnoreRaycast);
  controller->waterSplash = splash;

  auto* waterLook = spray->AddComponent<look::WaterJetLook>();
  waterLook->spray = controller;
  const auto ribbon = [&](const char* name, StreamRibbon::Style style, Color colour, float additive, float detail, int segments) {
    SceneObject* o = CreateObject(name, &spray->GetTransform());
    o->SetLayer(Layers::IgnoreRaycast);
    auto* r = o->AddComponent<StreamRibbon>();
    r->style = style;
    r->color = colour;
    r->additive = additive;
    r->detail = detail;
    r->segments = segments;
    return r;
  };
  // Mist first: the core draws over it.
  waterLook->mist = ribbon("WaterMist", StreamRibbon::Style::Mist, {0.86f, 0.93f, 1.0f, 0.3f}, 0.3f, 2.5f, 8);
  waterLook->fan = ribbon("WaterFan", StreamRibbon::Style::Core, {0.76f, 0.88f, 1.0f, 0.55f}, 0.4f, 5.0f, 8);
  waterLook->core = ribbon("WaterJet", StreamRibbon::Style::Core, {0.72f, 0.86f, 1.0f, 0.9f}, 0.5f, 7.0f, 12);
  const auto particles = [&](const char* name, int max, float gravity, float drag, ParticleSystem::Alignment alignment,
                             ParticleSystem::SpriteShape sprite, float additive, float endSize, float stretch) {
    SceneObject* o = CreateObject(name, &spray->GetTransform());
    o->SetLayer(Layers::IgnoreRaycast);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->Main().playOnAwake = false;
    ps->Main().maxParticles = max;
    ps->Main().gravityModifier = gravity;
    ps->Main().drag = drag;
    ps->Emission().enabled = false;
    ps->Render().alignment = alignment;
    ps->Render().shape = sprite;
    ps->Render().additive = additive;
    ps->Render().endSize = endSize;
    ps->Render().stretch = stretch;
    return ps;
  };
  using Align = ParticleSystem::Alignment;
  using Sprite = ParticleSystem::SpriteShape;
  waterLook->haze = particles("SprayHaze", 28, -0.02f, 0.6f, Align::Camera, Sprite::SoftDot, 0.3f, 2.2f, 0.0f);
  waterLook->haze->Render().fadeIn = 0.3f;
  waterLook->runoff = particles("WaterRunoff", 32, 0.0f, 0.0f, Align::Velocity, Sprite::Streak, 0.15f, 1.0f, 0.6f);
  waterLook->foam = particles("SplashFoam", 16, 0.0f, 0.0f, Align::Normal, Sprite::Ring, 0.25f, 1.7f, 0.0f);
  waterLook->droplets = particles("SplashParticles", 200, 1.0f, 1.2f, Align::Velocity, Sprite::Streak, 0.35f, 0.8f, 0.025f);

  auto* view = hands->AddComponent<ViewModelFollowsCamera>();
  view->camera = camera;
  view->held = gun;

  SceneObject* hose = CreateObject("Hose", root);
  auto* cleaning = hose->AddComponent<Cleaning>();
  cleaning->waterSpray = spray;
  cleaning->playerBody = body;
  waterLook->hose = cleaning;
  spray->SetActive(false);
  return {body, head, spray, hose};
}

}  // namespace scenekit
