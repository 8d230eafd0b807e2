// What the autoplay aims at and where it stands to do it. It lays a level's cleanable parts out
// as spots (mask pixels half a footprint apart, with their world point and normal, filed in a
// grid by position), picks the part with the most dirt left and a standing point on the floor
// from which one of its spots is in sight, plans the walk there round the object's footprint,
// and from a standing point picks the next dirty spot in sight, round the last one first.
// Spots that no standing point sees, or that do not come clean from two of them, are given up.
//
// It reads the level, the hose and the player and casts rays; it moves and presses nothing.
// Main thread only. Repeatable for a seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"

class Cleaning;
class LevelItem;
class LevelItemPart;
class PlayerMovement;

namespace jw {
class Camera;
class Transform;
}

namespace autoplay {

class AimPlanner {
 public:
  struct Spot {
    int part = 0;            // index into parts
    int px = 0, py = 0;      // mask pixel
    jw::Vector3 point{};     // world
    jw::Vector3 normal{};
    int failures = 0;        // stands that could not clean it
    bool unreachable = false;
    unsigned blockedStand = 0;  // stand id from which it was seen to be blocked
  };
  struct Stand {
    jw::Vector3 position{};  // body position on the floor
    bool crouched = false;
  };
  enum class Plan { Chosen, Later, NothingLeft };

  // Lays out the spots of `item` for this hose and player (the player standing on the floor at
  // the level's start); `reach` caps the spray's own. No spot is chosen yet.
  void Reset(LevelItem& item, const Cleaning& hose, const PlayerMovement& player, uint64_t seed, float reach);
  // Ray casts are budgeted per frame.
  void BeginFrame() { raysThisFrame = 0; }

  // The part with the most dirt left, a few of its dirty spots and, of those, the one whose
  // standing point (about `standDistance` metres out, crouched only with `canCrouch`) lies
  // nearest the body; then the way there. Later: none found within this frame's ray budget.
  // NothingLeft: no part has a spot worth trying.
  Plan PlanNewStand(jw::Vector3 body, float standDistance, bool canCrouch);
  // The current spot came clean: the next one in sight from here. False (and no current spot)
  // when there is none.
  bool NextAfterCleaned(jw::Vector3 eye, const jw::Camera* camera);
  // Aiming at the current spot took too long: it is marked as blocked from this stand (given
  // up for good the second time), then the next one in sight. False (and no current spot)
  // when none is, or after too many in a row: time to walk on.
  bool GiveUpCurrent(jw::Vector3 eye, const jw::Camera* camera);

  // The spot being cleaned; none between stands.
  const Spot* Current() const { return current >= 0 ? &spots[static_cast<size_t>(current)] : nullptr; }
  int CurrentIndex() const { return current; }
  bool CurrentDirty() const { return current >= 0 && SpotDirty(spots[static_cast<size_t>(current)]); }
  const Stand& ChosenStand() const { return stand; }
  // Drops the corners of the way the body has reached; false once it is at the stand.
  bool StillWalking(jw::Vector3 body);
  jw::Vector3 NextCorner() const { return path.front(); }
  bool OnLastStretch() const { return path.size() == 1; }

  // The head's tilt the level allows, degrees, down positive (a little inside its limits).
  float ClampPitch(float pitch) const;
  // Dirty pixels under the hose's footprint on `spot`, with the hose as it is or turned a
  // quarter, for the body as it faces; 0 without a hose or a body.
  int DirtUnderFootprint(const Spot& spot, const Cleaning* hose, const jw::Transform* body, bool turned) const;
  // The level the spots were laid out on, and whether every part of it is clean.
  const LevelItem* Level() const { return level.Get(); }
  bool LevelDone() const;

  int SpotsGivenUp() const { return spotsGivenUp; }
  int StandsChosen() const { return standsChosen; }

 private:
  int AddSpots(size_t part, int cell, bool onlyDirty);
  bool HasCandidates(size_t part) const;
  bool PickLocalSpot(jw::Vector3 eye, const jw::Camera* camera);
  // Aims at the first spot in sight among the `limit` best of `order` (lowest key first).
  bool AimAtFirstVisible(std::vector<std::pair<float, int>>& order, size_t limit, jw::Vector3 eye);
  bool PickNearby(jw::Vector3 centre, jw::Vector3 eye);
  size_t CellOf(jw::Vector3 p) const;
  bool FindStand(const Spot& spot, float standDistance, bool canCrouch, Stand& out);
  bool CanSee(const Spot& spot, jw::Vector3 eye);
  bool Hidden(const Spot& spot);
  bool SpotDirty(const Spot& spot) const;
  void PlanPath(jw::Vector3 from, jw::Vector3 to);
  bool SegmentHitsObstacle(jw::Vector3 a, jw::Vector3 b, float grow) const;
  bool InsideObstacle(jw::Vector3 p, float grow) const;
  float EyeHeight(bool crouched) const;

  jw::Handle<LevelItem> level;
  std::vector<jw::Handle<LevelItemPart>> parts;
  std::vector<Spot> spots;
  std::vector<std::vector<int>> spotsOfPart;
  std::vector<int> refineRounds;
  // Spots by position, so the next spot is looked for around the last one.
  std::vector<std::vector<int>> cells;
  jw::Vector3 gridOrigin{};
  int gridX = 1, gridY = 1, gridZ = 1;
  unsigned fullScanStand = 0;  // stand id of the last whole-object search
  jw::Random random{1};
  float obstacleMinX = 0, obstacleMaxX = 0, obstacleMinZ = 0, obstacleMaxZ = 0;
  float floorY = 0.0f;
  float pitchMin = -35.0f, pitchMax = 55.0f;  // degrees, down positive
  int spacing = 6;                             // pixels between spots
  float maxReach = 3.0f;

  Stand stand{};
  unsigned standId = 0;
  std::vector<jw::Vector3> path;
  int current = -1;        // spot being cleaned
  int spotsGivenUp = 0;
  int standsChosen = 0;
  int givenUpHere = 0;     // spots given up in a row at this stand
  int raysThisFrame = 0;
};

}  // namespace autoplay
