#include "game/flow/levels/LevelController.h"

#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FreedMemory.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/RenderWorld.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenSequence.h"
#include "engine/tween/Tweens.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/flow/GameController.h"
#include "game/model/levels/ObjectMasks.h"
#include "game/flow/levels/RoomController.h"
#include "game/model/save/KTSaveUtility.h"
#include "game/model/save/SaveData.h"
#include "game/model/state/GameEvents.h"
#include "game/model/state/TempData.h"
#include "game/flow/player/PlayerMovement.h"
#include "game/model/services/AudioController.h"
#include "game/flow/tools/GunController.h"

using namespace jetwash;

namespace {

void SetActive(const jw::Handle<jw::SceneObject>& o, bool active) {
  if (jw::SceneObject* object = o.Get()) object->SetActive(active);
}

}  // namespace

void LevelController::Start() {
  jw::Application::SetTargetFrameRate(kTargetFrameRate);
  GameEvents::Current().levelsLoaded.Invoke(levelDataContainer);
  // The level the player most likely plays next gets its masks made while the menus show.
  if (levelDataContainer && !levelDataContainer->levelList.empty()) {
    const int last = static_cast<int>(levelDataContainer->levelList.size()) - 1;
    const int likely = std::clamp(SaveData::LastUnlockedLevel(), 0, last);
    ObjectMasks::Prepare(levelDataContainer->levelList[static_cast<size_t>(likely)].levelItemRecipe);
  }
}

jw::Coroutine LevelController::ShowLevel(int _levelIndex) {
  if (!levelDataContainer || _levelIndex < 0 ||
      static_cast<size_t>(_levelIndex) >= levelDataContainer->levelList.size()) {
    jw::Log::Error("LevelController:: ShowLevel(): no level " + std::to_string(_levelIndex));
    co_return;
  }
  // The records live as long as the container this controller keeps.
  const std::shared_ptr<const LevelContainer> levels = levelDataContainer;
  // Made on a worker thread while the cover shows (nothing to do when they are kept already).
  ObjectMasks::Prepare(levels->levelList[static_cast<size_t>(_levelIndex)].levelItemRecipe);
  GameEvents::Current().levelLoading.Invoke(true);
  SetActive(loadingScreen, true);
  co_await jw::NextFrame{};

  currentLevelIndex = _levelIndex;
  const LevelData& level = levels->levelList[static_cast<size_t>(_levelIndex)];
  jw::SceneObject* parent = levelContainer.Get();
  createdLevel = level.levelItemTemplate.Instantiate(parent != nullptr ? &parent->GetTransform() : nullptr);
  ShowEnvironment(&level);
  Cleaning::Instance()->Initialize(createdLevel.Get(), level);
  // Built and its masks copied, behind the cover: what making them (and the level before) freed
  // goes back.
  jw::ReleaseFreedMemory();
  GameEvents::Current().levelBuilt.Invoke();
  co_await jw::NextFrame{};

  co_await jw::NextFrame{};

  RoomController::Instance()->SetWallPositions(level.size);
  if (GameController* game = GameController::Instance()) game->StartGame();
  PlayerMovement* player = PlayerMovement::Instance();
  player->SetInitialPosition(level.playerStartPosition);
  player->SetInitialRotation(level.playerStartRotation);
  player->SetMovementSpeedMultipler(level.speedMultiplier);
  levelPlaySeconds = 0.0f;
  SetActive(loadingScreen, false);
  GameEvents::Current().levelLoading.Invoke(false);
}

void LevelController::CloseLevel() {
  AudioController::StopWater();
  ShowEnvironment(nullptr);
  // The hose, not a menu, owns the water; a scene without one has none running.
  if (Cleaning* hose = jw::Engine::Get().FindObjectOfType<Cleaning>(); hose != nullptr && hose->IsWaterOn()) {
    hose->ToggleCleaning(false);
  }
  GameEvents::Current().levelClosed.Invoke();
  if (LevelItem* level = createdLevel.Get(); level != nullptr && !level->GetSceneObject()->IsDestroyRequested()) {
    level->DestroyLevel();
  }
  GunController::Instance()->HideOldGun(ToolCategories::Categories::WashGun);
  GunController::Instance()->HideOldGun(ToolCategories::Categories::Nozzle);
  RoomController::Instance()->ResetPosition();
  if (GameController* game = GameController::Instance()) game->EndGame();
}

void LevelController::ShowEnvironment(const LevelData* level) {
  const LevelPlace place = level != nullptr ? level->Place() : LevelPlace::Garage;
  SetActive(indoorEnvironment, level != nullptr && place == LevelPlace::Garage);
  SetActive(outdoorEnvironment, level != nullptr && place == LevelPlace::Yard);
  SetActive(drivewayEnvironment, level != nullptr && place == LevelPlace::Driveway);
  // What paint and glass reflect: the sky outdoors, the room in the garage.
  jw::Engine::Get().Service<jw::RenderWorld>().SetGlobalFloat(jw::RenderWorld::kSkyVisible,
                                                              level != nullptr && place == LevelPlace::Garage ? 0.0f : 1.0f);
}

void LevelController::Update() {
  if (TempData::currentGameState != GameState::Playing) return;
  LevelItem* level = createdLevel.Get();
  if (level == nullptr || level->GetSceneObject()->IsDestroyRequested() || level->GetTotalCleanedPercentile() >= 1.0f) return;
  // Under the pause panel or another menu the hose is held, and so is the clock.
  if (hose.Get() == nullptr) hose = jw::Engine::Get().FindObjectOfType<Cleaning>();
  if (const Cleaning* h = hose.Get(); h != nullptr && h->IsPaused()) return;
  levelPlaySeconds += jw::Time::DeltaTime();
}

void LevelController::UnlockNextLevel() {
  // The unlock, the completion and its gem reach the disk in one write.
  const KTSave::FlushBatch together;
  SaveData::RecordLevelTime(currentLevelIndex, levelPlaySeconds);
  const int next = currentLevelIndex + 1;
  if (SaveData::IsLevelLocked(next)) {
    SaveData::UnlockLevel(next);
    SaveData::SetLastUnlockedLevel(next);
  }
  // Gems are earned by play: a level's first win pays them; winning it again pays coins only.
  if (!SaveData::HasCompletedLevel(currentLevelIndex)) {
    SaveData::SetCompletedLevel(currentLevelIndex);
    SaveData::AddGems(kGemsForFirstCompletion);
  }
  KTSaveUtility::SaveAll();
}

void LevelController::PlayRevealDirtAnim() {
  if (isAnimatingDirt) return;
  isAnimatingDirt = true;
  // The highlight lives with the tween, not the level: closing the level meanwhile skips the
  // updates, and a level shown within the 2 s gets the rest.
  auto highlight = std::make_shared<float>(0.0f);
  const jw::Handle<LevelController> self(this);
  const auto get = [highlight] { return *highlight; };
  const auto set = [highlight, self](const float& h) {
    *highlight = h;
    LevelController* controller = self.Get();
    if (controller == nullptr) return;
    LevelItem* level = controller->createdLevel.Get();
    if (level != nullptr && !level->GetSceneObject()->IsDestroyRequested()) level->SetMaterialHighlight(h);
  };
  auto sequence = jw::Tweens::Sequence();
  const float targets[] = {kRevealPeak, 0.0f, kRevealPeak, 0.0f};
  for (const float target : targets) {
    auto leg = jw::Tweens::To<float>(get, set, target, kRevealLegSeconds);
    leg->SetEase(jw::Ease::InBack);
    sequence->Append(leg);
  }
  sequence->OnComplete([self] {
    if (LevelController* controller = self.Get()) controller->isAnimatingDirt = false;
  });
}
