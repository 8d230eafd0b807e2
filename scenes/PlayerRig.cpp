#include "scenes/PlayerRig.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/Listen.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/cleaning/CleaningEvents.h"
#include "game/model/cleaning/WatersprayController.h"
#include "game/flow/player/PlayerMovement.h"
#include "game/flow/tools/GunController.h"
#include "game/model/economy/CharacterData.h"
#include "game/model/save/SaveData.h"
#include "scenes/SceneKit.h"

using namespace jetwash;

using namespace jw;

namespace scenekit {
namespace {

// A flat disc in the XY plane facing -Z (towards whoever sprays it), for the splash.
std::shared_ptr<Mesh> SplashDisc(float radius, int segments) {
  auto mesh = std::make_shared<Mesh>("SplashDisc");
  std::vector<Vector3> v{{0, 0, 0}};
  std::vector<Vector3> n{{0, 0, -1}};
  std::vector<Vector2> uv{{0.5f, 0.5f}};
  std::vector<uint32_t> t;
  for (int i = 0; i < segments; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
    // A ragged rim reads as spray rather than a plate.
    const float r = radius * (0.75f + 0.25f * std::fabs(std::sin(a * 3.5f)));
    v.push_back({std::cos(a) * r, std::sin(a) * r, 0});
    n.push_back({0, 0, -1});
    uv.push_back({0.5f + 0.5f * std::cos(a), 1.0f});
  }
  for (int i = 0; i < segments; ++i) {
    t.insert(t.end(), {0u, static_cast<uint32_t>(1 + (i + 1) % segments), static_cast<uint32_t>(1 + i)});
  }
  mesh->SetVertices(std::move(v));
  mesh->SetNormals(std::move(n));
  mesh->SetUv(std::move(uv));
  mesh->SetTriangles(std::move(t));
  return mesh;
}

// Stretches the water jet (a unit cylinder along the spray's forward) from the nozzle to the
// splash, or to the spray's full reach when the splash is hidden.
class WaterJet : public Component {
 public:
  Handle<WatersprayController> spray;

 protected:
  void LateUpdate() override {
    const WatersprayController* s = spray.Get();
    if (s == nullptr) return;
    float length = s->maxDistance;
    const MeshRenderer* splash = s->WaterSplashMeshrenderer();
    if (splash != nullptr && splash->Enabled()) {
      length = Vector3::Distance(s->GetTransform().Position(), splash->GetTransform().Position());
    }
    length = std::max(length, 0.05f);
    Transform& t = GetTransform();
    t.SetLocalPosition({0, 0, length * 0.5f});
    t.SetLocalScale({1.8f, length, 0.7f});
  }
};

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

// On a spot with nothing left to clean the splash turns from water to a dry glitter: the
// player sees at the nozzle's target that the spot is done.
class CleanSpotSplash : public Component {
 public:
  static constexpr Color kWet{0.92f, 0.97f, 1.0f, 0.45f};
  static constexpr Color kWetDrops{0.85f, 0.93f, 1.0f, 0.8f};
  static constexpr Color kDry{1.0f, 0.86f, 0.4f, 0.55f};
  static constexpr Color kDryDrops{1.0f, 0.95f, 0.6f, 0.9f};

  std::shared_ptr<Material> material;
  Handle<ParticleSystem> particles;

  CleanSpotSplash() {
    listener = Listen(this, CleaningEvents::Current().sprayOnCleanSpot, [](CleanSpotSplash& c, bool clean) { c.Write(clean); });
  }

  void Write(bool clean) {
    if (material) material->SetColor("_BaseColor", clean ? kDry : kWet);
    if (ParticleSystem* p = particles.Get()) p->Main().startColor = clean ? kDryDrops : kWetDrops;
  }

 private:
  Subscription listener;
};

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

  auto water = Material::Create("Water");
  water->SetColor("_BaseColor", {0.75f, 0.88f, 1.0f, 0.7f});
  SceneObject* jet = MeshObject("WaterJet", &spray->GetTransform(), MeshBuilder::Cylinder(0.012f, 1.0f, 10), water, {0, 0, 0.5f},
                                {90.0f, 0.0f, 0.0f});
  jet->SetLayer(Layers::IgnoreRaycast);
  jet->AddComponent<WaterJet>()->spray = controller;

  auto splashMaterial = Material::Create("Splash");
  splashMaterial->SetColor("_BaseColor", CleanSpotSplash::kWet);
  SceneObject* splash = MeshObject("WaterSplash", &spray->GetTransform(), SplashDisc(0.09f, 18), splashMaterial, {0, 0, 10.0f});
  splash->SetLayer(Layers::IgnoreRaycast);
  controller->waterSplash = splash;
  SceneObject* particlesObject = CreateObject("SplashParticles", &splash->GetTransform());
  particlesObject->GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});  // back towards the player
  auto* particles = particlesObject->AddComponent<ParticleSystem>();
  particles->Main().startLifetime = 0.45f;
  particles->Main().startSpeed = 2.0f;
  particles->Main().startSize = 0.04f;
  particles->Main().gravityModifier = 0.6f;
  particles->Main().playOnAwake = false;
  particles->Main().startColor = CleanSpotSplash::kWetDrops;
  particles->Emission().rateOverTime = 140.0f;
  particles->Shape().angle = 60.0f;
  controller->waterSplashParticle = particles;
  auto* cue = splash->AddComponent<CleanSpotSplash>();
  cue->material = splashMaterial;
  cue->particles = particles;

  auto* view = hands->AddComponent<ViewModelFollowsCamera>();
  view->camera = camera;
  view->held = gun;

  SceneObject* hose = CreateObject("Hose", root);
  auto* cleaning = hose->AddComponent<Cleaning>();
  cleaning->waterSpray = spray;
  cleaning->playerBody = body;
  spray->SetActive(false);
  return {body, head, spray, hose};
}

}  // namespace scenekit
