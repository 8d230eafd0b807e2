// The demo player: the game plays itself. Each frame, through the game's public operations
// only, it picks a still-dirty spot (the part with the most dirt left, then a point of its mesh
// whose mask pixel is still dirty), walks the body around the object on the floor to a
// standing point in front of that spot (a finger on the HUD's movement stick, so it moves at
// the player's speed and never passes through the object; the HUD's crouch button for a low
// standing point), aims the camera at it, runs the water
// (the HUD's water button when there is a HUD, so the level's own completion check can turn it
// off again, else the hose's own call) and moves on when the spot's pixel is clean. It stops
// when every part is clean; the level object's completion check then opens the end screen.
//
// It looks round as a player's thumb does: a finger pressed on the HUD's look pad and dragged
// through the interface's event system, so the pad, the controls and the player's own look
// settings turn the camera. The drag for a wanted turn comes from the degrees per pixel the
// last drag actually gave (read back from the camera), so it needs no knowledge of how the
// game scales a drag. It walks the same way with a second finger on the movement stick: the
// push for a wanted step comes from the speed per pixel the pushes so far gave (read back from
// the body's position), and pushes that gave less than that show where the stick's ring ends. Where the turned hose would clear more of the dirt round the spot than
// the hose as it is (an oblong jet, say, on a face seen from the other side), it taps the
// HUD's rotate button.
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
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class Cleaning;
class LevelItem;
class LevelItemPart;
class Joystick;
class LookPad;
class MenuInGame;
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
  // Taps the HUD's rotate button where the turned footprint clears clearly more dirt.
  bool useRotateButton = true;
  // In the main scene a level comes up over several frames (the player is placed last): the
  // bot starts on a level only once the game is being played.
  bool waitForPlaying = false;

  State GetState() const { return state; }
  int SpotsCleaned() const { return spotsCleaned; }
  int SpotsGivenUp() const { return spotsGivenUp; }
  int StandsChosen() const { return standsChosen; }
  int PatienceLost() const { return patienceLost; }
  int HoseRotations() const { return hoseRotations; }
  int CrouchPresses() const { return crouchPresses; }
  // Look drags sent through the pad, and the turn the last one gave, degrees per pixel.
  int LookDrags() const { return lookDrags; }
  float YawPerPixel() const { return yawPerPixel; }
  // The pointer id of the bot's look finger (far above a real finger's).
  static constexpr int kLookFinger = 78;
  // Its walking finger, on the movement stick at the same time.
  static constexpr int kWalkFinger = 77;
  // Stick drags sent, and the walking speed a pixel of push gave, metres a second.
  int StickDrags() const { return stickDrags; }
  float SpeedPerPixel() const { return speedPerPixel; }
  // The push beyond which the stick gave no more speed, pixels; 0 until seen.
  float StickReachSeen() const { return stickFullPush; }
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
  // Drags the look pad by the pixels that should turn the camera `yaw` degrees right and
  // `pitch` degrees down; false while no pad can be held.
  bool Look(float yaw, float pitch, float dt);
  bool PressLookPad();
  void LiftFinger();
  // Pushes the movement stick so the body moves by `velocity` (flat, metres a second) from
  // the next step on; false while no stick can be held.
  bool Push(jw::Vector3 velocity, float dt);
  bool PressStick();
  void LiftWalkFinger();
  // What the last push did, read back from the body.
  void ReadBackPush(float dt);
  void MaybeRotateHose();
  int DirtUnderFootprint(const Spot& spot, bool turned) const;
  // The HUD button through pressButton, else its handler.
  bool Press(jw::Button* button, void (MenuInGame::*handler)());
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
  int givenUpHere = 0;     // spots given up in a row at this stand
  int raysThisFrame = 0;
  std::array<int, 5> framesInState{};
  // The look finger.
  jw::Handle<LookPad> pad;
  bool fingerDown = false;
  bool lookedThisFrame = false;
  jw::Vector2 fingerAt{};
  jw::Vector2 fingerAnchor{};
  float thumbReach = 100.0f;  // pixels
  float yawPerPixel = 0.0f;
  bool gainMeasured = false;
  float pitchPerPixel = 0.0f;  // degrees down per pixel dragged up (negative unless inverted)
  int lookDrags = 0;
  // The walking finger.
  jw::Handle<Joystick> stick;
  bool walkFingerDown = false;
  bool walkedThisFrame = false;
  jw::Vector2 walkPressAt{};
  float stickRing = 100.0f;       // shown radius of the stick's ring, pixels
  float speedPerPixel = 0.0f;     // metres a second per pixel of push
  bool speedMeasured = false;
  float stickFullPush = 0.0f;     // pixels; 0 while no push has been seen to saturate
  float pushLimit = 0.0f;         // the longest push tried while the edge is unknown, pixels
  float topSpeed = 0.0f;          // the fastest walk seen, metres a second
  float lastPushPixels = 0.0f;    // the push in effect since the last update, 0 for none
  float lastPushDt = 0.0f;
  jw::Vector3 lastPushFrom{};
  int stickDrags = 0;
  // The rotate button.
  int hoseRotations = 0;
  int crouchPresses = 0;
  int rotateJudged = -1;       // the spot last judged for a turn of the hose
  float sinceRotation = 10.0f; // seconds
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
