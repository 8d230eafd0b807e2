// The hose. While the water runs, every physics step casts one ray from the main camera along
// its forward; on a cleanable part it re-aims the spray, turns the hit's texture coordinate
// into a mask pixel and cleans a footprint around it (size from the equipped wash gun, the
// level's multiplier and the hose orientation, swapped on up-facing surfaces depending on the
// player's yaw), then reports the dirt removed to the part. Every frame it uploads the
// selected part's mask, but only when changes were already pending at the end of the previous
// frame, so continuous spraying uploads every second frame and idling never. A part the spray
// leaves with changes pending keeps that cadence until they are uploaded.
// The water's one owner: on and off through ToggleCleaning (announced as
// CleaningEvents waterChanged), off by itself when every part is clean and when the level is
// won. While paused (the game's pause panel or a menu over the level) the water keeps its on/off
// but nothing is sprayed or counted, the spray is hidden and its sound stops; unpausing brings
// back what was on.
// Scene singleton; main thread only.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Listen.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/model/util/Singleton.h"

class LevelItem;
class LevelItemPart;
struct LevelData;

class Cleaning : public Singleton<Cleaning> {
 public:
  Cleaning();

  // The visible water spray, shown while the water runs. Authored.
  jw::Handle<jw::SceneObject> waterSpray;
  // The player's body: its yaw turns the footprint. Authored.
  jw::Handle<jw::SceneObject> playerBody;

  // The footprint of one hit: `columns` x `rows` pixels from (x0, y0).
  struct Footprint {
    int x0 = 0;
    int y0 = 0;
    int columns = 0;
    int rows = 0;
    bool swapped = false;
  };
  // The footprint rule: pixel from (u, v) by truncation, W and H from the multiplier by
  // truncation, the swap from the normal, the body's yaw and the part's flip, and the anchor
  // from the unswapped W and H.
  static Footprint ComputeFootprint(jw::Vector2 uv, int textureWidth, int textureHeight, float multipler,
                                    int hoseWidth, int hoseHeight, jw::Vector3 normal, float yawDegrees, bool flip);

  void Initialize(LevelItem* _levelItem, const LevelData& _levelData);
  void UpdateTool();
  void ToggleCleaning(bool _waterOn);
  void ToggleHoseRotation();
  bool IsHoseVertical() const { return isHoseVertical; }
  void AutoCompletePart();
  void SetHoseSize(int _width, int _height);

  bool IsWaterOn() const { return isWaterOn; }
  // Holds the water while the game is paused; the water's on/off is kept.
  void SetPaused(bool _paused);
  bool IsPaused() const { return paused; }
  int StartHoseWidth() const { return startHoseWidth; }
  int StartHoseHeight() const { return startHoseHeight; }
  int CurrentHoseWidth() const { return currentHoseWidth; }
  int CurrentHoseHeight() const { return currentHoseHeight; }
  float Multipler() const { return multipler; }
  LevelItem* CurrentLevelItem() const { return currentLevelItem.Get(); }
  LevelItemPart* SelectedPart() const { return selectedPart.Get(); }
  // Where the camera aims at a part: the long side, in metres, of the footprint the spray
  // cleans there (the hose's mask pixels through the part's texture mapping at the hit) and
  // the distance to it. False when it aims at no part.
  bool AimedFootprint(float& _longSide, float& _distance);

  // Steps in a row that clean nothing before the spray announces a clean spot: sweeping over a
  // half-clean patch must not flicker the cue.
  static constexpr int kCleanStepsForCue = 10;
  bool IsOnCleanSpot() const { return onCleanSpot; }

  // One physics step of spraying (FixedUpdate runs it); public for benchmarks.
  void SprayStep();

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  void ApplyCurrentSizeRule();
  // The spray and its sound follow the water, unless paused.
  void ApplyWater();
  void RollSpray();
  // Counts a step on clean (or dirty) ground and announces the change.
  void NoteCleanStep(bool _clean);
  jw::Transform* CameraTransform();

  jw::Handle<LevelItem> currentLevelItem;
  jw::Handle<LevelItemPart> selectedPart;
  int startHoseWidth = 0;
  int startHoseHeight = 0;
  int currentHoseWidth = 0;
  int currentHoseHeight = 0;
  float multipler = 1.0f;
  bool isWaterOn = false;
  bool requestUpdateBefore = false;
  bool isHoseVertical = false;
  bool paused = false;
  int cleanSteps = 0;
  bool onCleanSpot = false;
  jw::Handle<jw::SceneObject> mainCameraTransform;  // the main camera's object
  // Parts the spray left with changes pending, each with its own requestUpdateBefore.
  struct LeftPart {
    jw::Handle<LevelItemPart> part;
    bool requestUpdateBefore = false;
  };
  std::vector<LeftPart> leftParts;
  jw::Subscription onAllPartsCleaned, onLevelWon;
};
