// Builds a level from its record and takes it down again. ShowLevel spreads over four frames:
// the loading cover in the frame of the call (the object's dirt masks are made on a worker
// meanwhile, unless Start had them made for the level last unlocked); the object, the
// environment, the hose and the HUD in the next; nothing in the third; the walls, the game
// state, the tools and the player in the fourth. CloseLevel undoes it all (water, object, tools, walls, game state). It also
// unlocks the next level when one is won (always saving; the first win of a level also pays a
// gem) and plays the reveal-dirt highlight:
// four legs of 0.5 s with the back-in ease, 0 to 0.5 to 0 twice, presses meanwhile ignored.
// The level's place (garage, yard or driveway) picks the environment shown. It times the
// job: play counts while the game is being played, the hose is not held under a menu and dirt
// is left; a won level's time is kept as its best when faster (SaveData::RecordLevelTime).
// Scene singleton; main thread only.
#pragma once

#include <memory>

#include "engine/core/Coroutine.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "game/model/levels/LevelContainer.h"
#include "game/model/util/Singleton.h"

class Cleaning;
class LevelItem;
struct LevelData;

class LevelController : public Singleton<LevelController> {
 public:
  // Authored.
  std::shared_ptr<const LevelContainer> levelDataContainer;
  jw::Handle<jw::SceneObject> levelContainer;
  jw::Handle<LevelItem> createdLevel;
  int currentLevelIndex = 0;
  jw::Handle<jw::SceneObject> indoorEnvironment;
  jw::Handle<jw::SceneObject> outdoorEnvironment;
  jw::Handle<jw::SceneObject> drivewayEnvironment;  // the outdoor place in front of the house
  jw::Handle<jw::SceneObject> loadingScreen;
  bool isAnimatingDirt = false;
  // Seconds the level shown last has been played so far.
  float levelPlaySeconds = 0.0f;

  static constexpr int kTargetFrameRate = 60;
  static constexpr float kRevealLegSeconds = 0.5f;
  static constexpr float kRevealPeak = 0.5f;
  // Gems paid when a level is won for the first time (UnlockNextLevel): with the gems a new
  // player starts with, winning every shipped level once pays for every character.
  static constexpr int kGemsForFirstCompletion = 2;

  // A timed sequence; the caller starts it on a component of its own. An index outside the
  // list is a caller error: it is logged and nothing is built.
  jw::Coroutine ShowLevel(int _levelIndex);
  void CloseLevel();
  // Also keeps the won level's time as its best when faster, saved with the unlock.
  void UnlockNextLevel();
  void PlayRevealDirtAnim();

 protected:
  void Start() override;
  void Update() override;

 private:
  void ShowEnvironment(const LevelData* level);

  jw::Handle<Cleaning> hose;  // found once, for the play clock
};
