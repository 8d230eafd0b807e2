// Drives the real main scene headless the way a player would: pointer clicks at the screen
// position of named buttons, and the camera aimed through PlayerMovement at each part of the
// level's object until it is clean (real ray casts, the hose's own spray step).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <memory>
#include <string>

#include "tests/support/ShippedContent.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/cleaning/LevelItemPart.h"
#include "game/model/state/SceneIds.h"
#include "game/model/state/TempData.h"
#include "game/model/levels/ContentDatabase.h"
#include "game/flow/levels/LevelController.h"
#include "game/model/levels/LevelObjectFactory.h"
#include "game/ui/levels/MenuLevelSelection.h"
#include "game/model/save/SaveData.h"
#include "game/flow/player/PlayerMovement.h"
#include "game/model/services/KTAdvertManager.h"
#include "game/model/services/RuntimeUtility.h"
#include "tests/support/game/ScriptedServices.h"
#include "game/ui/MenuManager.h"
#include "scenes/main/MainScene.h"
#include "tests/engine/ui/UiTestHelpers.h"
#include "tests/game/model/cleaning/CleaningTestScene.h"
#include "tests/support/EngineFixture.h"

namespace maintest {

constexpr double kFrame = 1.0 / 60.0;

// The authored levels, with the spray's footprint scaled up so one hit cleans a whole part:
// the road through the menus is under test here, not the patience of a player.
inline std::shared_ptr<const LevelContainer> QuickLevels() {
  const auto content = jw::test::SharedShippedContent();
  if (!content) return nullptr;
  auto levels = std::make_shared<LevelContainer>(jetwash::LevelObjectFactory::WithTemplates(content->Levels()));
  for (LevelData& level : levels->levelList) level.cleanRadiusMultiplier = 200.0f;
  return levels;
}

// `count` small levels, each a single dirty 1 x 1 panel in front of the start; the levels in
// `outdoor` (by index) are in the yard.
inline std::shared_ptr<const LevelContainer> PanelLevels(int count, std::vector<int> outdoor = {}) {
  auto levels = std::make_shared<LevelContainer>();
  for (int i = 0; i < count; ++i) {
    LevelData data;
    data.levelName = "Panel " + std::to_string(i);
    data.outdoor = std::find(outdoor.begin(), outdoor.end(), i) != outdoor.end();
    data.size = 1.0f + 0.5f * static_cast<float>(i % 2);
    data.playerStartPosition = {0.0f, 1.0f, -3.0f};
    data.levelItemTemplate = jw::TemplateOf<LevelItem>(jw::Template("Panel", [](jw::Transform* parent) {
      jw::SceneObject* root = jw::CreateObject("Panel", parent);
      root->AddComponent<LevelItem>();
      cleaningtest::PartSetup panel{"Panel", cleaningtest::Mask(8, 8, 1.0f)};
      panel.position = {-0.5f, 0.9f, -1.0f};
      cleaningtest::AddPart(&root->GetTransform(), panel);
      return root;
    }));
    levels->levelList.push_back(std::move(data));
  }
  return levels;
}

class MainGameDriver {
 public:
  explicit MainGameDriver(jw::Engine& e) : engine(e), feed(e) {}

  // Without the desktop controls unless asked: most tests drive the screen's own controls.
  void Load(std::shared_ptr<const LevelContainer> levels, int width = 1280, int height = 720,
            bool desktopControls = false) {
    engine.Service<jw::Input>().SetScreenSize(width, height);
    RuntimeUtility::Install(engine);
    MainSceneOptions options;
    options.overlays = false;
    options.desktopControls = desktopControls;
    options.levels = std::move(levels);
    RegisterMainScene(engine.Scenes(), options);
    engine.Scenes().LoadSceneNow(static_cast<int>(SceneIds::Ids::MainGame));
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }

  // The first active button under an object of that name.
  static jw::Button* FindButton(const std::string& name) {
    for (jw::Button* b : jw::Engine::Get().FindObjectsOfType<jw::Button>()) {
      if (b->GetSceneObject()->Name() == name && b->GetSceneObject()->ActiveInHierarchy()) return b;
    }
    return nullptr;
  }

  // Press and release at the button's centre on the screen, one frame each.
  bool Click(const std::string& name) {
    jw::Button* b = FindButton(name);
    if (b == nullptr) return false;
    const jw::Rect r = jw::RectOf(b->GetSceneObject())->WorldRect();
    const jw::Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    feed.Press(1, centre).Frame(kFrame);
    feed.Release(1, centre).Frame(kFrame);
    return true;
  }

  // The back key: down for a frame, up the next.
  void PressBack() {
    jw::Input& input = engine.Service<jw::Input>();
    input.BeginFrame();
    input.SetKey(jw::Key::Escape, true);
    Step();
    input.BeginFrame();
    input.SetKey(jw::Key::Escape, false);
    Step();
  }

  static MenuManager* Menus() { return MenuManager::Instance(); }
  static MenuBase* Top() { return Menus() != nullptr ? Menus()->Top() : nullptr; }
  static LevelItem* Level() {
    LevelController* c = LevelController::Instance();
    LevelItem* level = c->createdLevel.Get();
    return level != nullptr && !level->GetSceneObject()->IsDestroyRequested() ? level : nullptr;
  }
  static bool AllClean() {
    const LevelItem* level = Level();
    if (level == nullptr) return false;
    for (const auto& part : level->levelItemParts) {
      if (part.Get() != nullptr && !part->Cleaned()) return false;
    }
    return true;
  }

  // Puts the body at a standing point around the object and turns it so the camera's ray hits
  // a triangle of `part`; true when one was found.
  static bool AimAt(const LevelItemPart* part) {
    const auto* renderer = part->GetComponent<jw::MeshRenderer>();
    if (renderer == nullptr || !renderer->GetMesh()) return false;
    const auto& vertices = renderer->GetMesh()->Vertices();
    const auto& triangles = renderer->GetMesh()->Triangles();
    const jw::Transform& t = part->GetTransform();
    PlayerMovement* player = PlayerMovement::Instance();
    const jw::Vector3 centre = Level()->GetTransform().Position();
    const size_t count = triangles.size() / 3;
    const size_t stride = count > 48 ? count / 48 : 1;
    for (int ring = 0; ring < 2; ++ring) {
      for (int k = 0; k < 16; ++k) {
        const float a = static_cast<float>(k) * 0.3926991f;
        const float radius = ring == 0 ? 3.4f : 1.8f;
        player->SetInitialPosition({centre.x + std::sin(a) * radius, 1.0f, centre.z + std::cos(a) * radius});
        const jw::Vector3 eye = player->Head()->Position();
        for (size_t i = 0; i < count; i += stride) {
          const jw::Vector3 p = (t.TransformPoint(vertices[triangles[i * 3]]) + t.TransformPoint(vertices[triangles[i * 3 + 1]]) +
                                 t.TransformPoint(vertices[triangles[i * 3 + 2]])) *
                                (1.0f / 3.0f);
          const jw::Vector3 d = p - eye;
          jw::RaycastHit hit;
          if (!jw::Physics::Raycast(eye, d.Normalized(), jw::Physics::Infinity, jw::Physics::DefaultRaycastLayers, hit)) continue;
          if (hit.collider == nullptr || hit.collider->GetComponent<LevelItemPart>() != part) continue;
          const float yaw = std::atan2(d.x, d.z) * 57.29578f;
          const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 57.29578f;
          player->SetInitialRotation({pitch, yaw, 0.0f});
          return true;
        }
      }
    }
    return false;
  }

  // With the water on: aims at every part not yet clean in turn, stepping physics after each,
  // until all are clean. Returns false when some part could not be hit.
  bool SprayUntilClean(int maxRounds = 4) {
    for (int round = 0; round < maxRounds && !AllClean(); ++round) {
      const LevelItem* level = Level();
      if (level == nullptr) return false;
      const auto parts = level->levelItemParts;
      for (const auto& handle : parts) {
        const LevelItemPart* part = handle.Get();
        if (part == nullptr || part->Cleaned()) continue;
        if (!AimAt(part)) continue;
        Step(3);  // at least one physics step sprays; the upload follows a frame later
        if (AllClean()) return true;
      }
    }
    return AllClean();
  }

  jw::Engine& engine;
  jw::test::PointerFeed feed;
};

// A fresh data folder, scripted services and the driver, per test.
class MainSceneFixture : public jw::test::EngineFixture {
 protected:
  void SetUp() override {
    // The scene loads the shared content (characters, catalogue) even for panel levels.
    jetwash::ContentDatabase::SetSharedCacheFolder(jw::test::ContentCacheFolder());
    jw::PreferenceStore::Current().Open(folder.Path());
    jw::PreferenceStore::Current().DeleteAll();
    services = std::make_unique<ScriptedServices>();
  }
  void TearDown() override {
    services.reset();
    jw::PreferenceStore::Current().Close();
  }
  // A returning player: tutorial done, the first run behind them, 160 coins.
  static void ReturningPlayer() {
    for (auto set : {SaveData::SetHasCompletedTurnOnWater, SaveData::SetHasCompletedMovement,
                     SaveData::SetHasCompletedLookAround, SaveData::SetHasCompletedEye, SaveData::SetHasCompletedTutorial}) {
      set(true);
    }
    SaveData::SetFirstOpen(false);
    SaveData::SetCoins(160);
  }
  // A returning player in the main scene with `levels` panel levels (those in `outdoor` in
  // the yard), past the start-up's one-second waits.
  void Load(int levels, std::vector<int> outdoor = {}) {
    ReturningPlayer();
    driver.Load(PanelLevels(levels, std::move(outdoor)));
    driver.Step(70);
  }
  // Shown, playing, with the player placed (the four frames of ShowLevel).
  void StartLevel(int index) {
    LevelController* controller = LevelController::Instance();
    MenuLevelSelection* list = MenuLevelSelection::Instance();
    list->StartCoroutine(controller->ShowLevel(index));
    driver.Step(3);
  }

  jw::test::TempFolder folder;
  std::unique_ptr<ScriptedServices> services;
  MainGameDriver driver{engine};
};

}  // namespace maintest
