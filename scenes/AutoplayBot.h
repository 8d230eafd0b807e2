// The demo player: the game plays itself. Each frame, through the game's public operations
// only, it picks a still-dirty spot (the part with the most dirt left, then a point of its mesh
// whose mask pixel is still dirty), walks the body around the object on the floor to a
// standing point in front of that spot (PlayerMovement's own walking and looking calls, so it
// moves at the player's speed and never passes through the object), aims the camera at it,
// runs the water (the HUD's water button when there is a HUD, so the level's own completion
// check can turn it off again, else the hose's own call) and moves on when the spot's pixel is
// clean. It stops when every part is clean; the level object's completion check then opens the
// end screen.
//
// Content loading already clears dirt no spray can reach, so the shipped levels finish. Should a
// spot still be out of sight from every standing point, it is given up, not retried forever:
// when only such dirt is left the bot turns the water off and reports OutOfReach, and presses
// the HUD's auto-complete button if the level offers it, as a player would.
//
// Runs in Update on the main thread; finds the hose, the player and the level object lazily,
// so it can be attached before its scene is built. Repeatable for a seed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"

class Cleaning;
class LevelItem;
class LevelItemPart;
class PlayerMovement;
struct LevelData;
struct ToolDataContainer;

namespace jw {
class Button;
class SceneObject;
}

class AutoplayBot : public jw::Component {
 public:
  enum class State { Waiting, Walking, Aiming, Finished, OutOfReach };

  uint64_t seed = 1;
  float standDistance = 1.3f;   // preferred distance from the spot, metres
  float reach = 3.0f;           // never sprays from further (capped by the spray's own reach)
  float turnSpeed = 240.0f;     // degrees per second at most
  float spotPatience = 1.5f;    // seconds aiming at one spot before giving it up from here
  // When set, the HUD's water and auto-complete buttons are pressed through this (a pointer
  // click at the button on the screen, as a player taps it) instead of their handlers. It
  // answers false while it cannot take a press yet; the bot asks again on a later frame.
  std::function<bool(jw::Button*)> pressButton;
  // In the main scene a level comes up over several frames (the player is placed last): the
  // bot starts on a level only once the game is being played.
  bool waitForPlaying = false;

  State GetState() const { return state; }
  int SpotsCleaned() const { return spotsCleaned; }
  int SpotsGivenUp() const { return spotsGivenUp; }
  int StandsChosen() const { return standsChosen; }
  int PatienceLost() const { return patienceLost; }
  // Frames spent in a state so far.
  int FramesIn(State s) const { return framesInState[static_cast<size_t>(s)]; }
  // Wall time of the bot's own last Update, seconds (benchmarks subtract it from the frame).
  double LastThinkSeconds() const { return lastThinkSeconds; }

 protected:
  void Update() override;

 private:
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

  bool Setup();
  void Think(float dt);
  int AddSpots(size_t part, int cell, bool onlyDirty);
  bool HasCandidates(size_t part) const;
  bool LevelDone() const;
  void SetWater(bool on);
  bool PickLocalSpot();
  // Aims at the first spot in sight among the `limit` best of `order` (lowest key first).
  bool AimAtFirstVisible(std::vector<std::pair<float, int>>& order, size_t limit, jw::Vector3 eye);
  bool PickNearby(jw::Vector3 centre, jw::Vector3 eye);
  size_t CellOf(jw::Vector3 p) const;
  bool PlanNewStand();
  bool FindStand(const Spot& spot, Stand& out);
  bool CanSee(const Spot& spot, jw::Vector3 eye);
  bool Hidden(const Spot& spot);
  bool SpotDirty(const Spot& spot) const;
  void PlanPath(jw::Vector3 from, jw::Vector3 to);
  bool SegmentHitsObstacle(jw::Vector3 a, jw::Vector3 b, float grow) const;
  bool InsideObstacle(jw::Vector3 p, float grow) const;
  void Walk(float dt);
  void TurnToward(jw::Vector3 direction, float dt);
  float EyeHeight(bool crouched) const;
  jw::Vector3 EyePosition() const;

  State state = State::Waiting;
  jw::Handle<Cleaning> hose;
  jw::Handle<PlayerMovement> player;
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
  bool ready = false;
  float obstacleMinX = 0, obstacleMaxX = 0, obstacleMinZ = 0, obstacleMaxZ = 0;
  float floorY = 0.0f;
  float pitchMin = -35.0f, pitchMax = 55.0f;  // degrees, down positive
  int spacing = 6;                             // pixels between spots
  float maxReach = 3.0f;

  Stand stand{};
  unsigned standId = 0;
  std::vector<jw::Vector3> path;
  int current = -1;        // spot being cleaned
  float aimTime = 0.0f;
  int spotsCleaned = 0;
  int spotsGivenUp = 0;
  int standsChosen = 0;
  int patienceLost = 0;
  int raysThisFrame = 0;
  std::array<int, 5> framesInState{};
  double lastThinkSeconds = 0.0;
};

// Puts an AutoplayBot on `root` (or, when `root` is none, on a new object kept across scene
// changes) and returns it. The bot drives whatever level the hose was initialised with, from
// the next frame on, and waits while there is none.
AutoplayBot* AttachAutoplay(jw::SceneObject* root, uint64_t seed = 1);

// A headless play scene for the bot, tests and benchmarks: a floor, the player's body and head
// with the main camera, the hose, the tool menu with `tools`, the in-game HUD and the level-end
// screen on a menu stack, and `level`'s object, initialised and with the player at the level's
// start. Returns the level object (none when the record has no template).
LevelItem* BuildAutoplayLevel(const LevelData& level, std::shared_ptr<const ToolDataContainer> tools);
