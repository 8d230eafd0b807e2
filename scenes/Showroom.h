// The showroom behind the menus: while no level is open the garage shows, with the next job's
// object (ChooseLevel) turning slowly on a turntable and, while the tool menu is on top, the
// selected tool on a stand beside it; the player's camera stands at the garage's front facing it.
//
// Kept cheap: the object is its recipe built without colliders or cleaning parts, and every
// cleanable part draws one picture the showroom owns (a small dirty one while the job is still to
// do, a clean one once every job is done). No mask is made, copied or counted for it, so the
// level masks made ahead and the mask copies' warm-up are left alone.
//
// It comes up the frame after the first menu shows (start-up is timed to that menu taking taps).
// A level's build (levelLoading) takes it all down at once: the object and the tool are
// destroyed, the stage and the garage hidden (the level then shows its own place). The level's
// close brings it back on the next frame, with the object chosen again (the level just finished
// may have moved it on). It turns on unscaled time, so a paused game clock does not stop it.
// It turns while the player is at the menus (for kTurnSeconds after it opens, a menu changes or
// the player touches, clicks or presses anything), then eases to rest: a menu left alone draws
// no new frame, and a phone on the menu stays cool.
// Scene component; main thread only.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Listen.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture2D.h"
#include "game/model/levels/LevelContainer.h"

struct ToolData;

namespace scenekit {

class Showroom : public jw::Component {
 public:
  static constexpr float kDegreesPerSecond = 12.0f;
  static constexpr float kTurnSeconds = 6.0f;  // at full speed after the last input
  static constexpr float kEaseSeconds = 1.5f;  // then slowing to rest
  // The object is scaled down (never up) until its footprint fits on the turntable.
  static constexpr float kTurntableRadius = 2.1f;
  static constexpr float kTurntableHeight = 0.08f;

  // Authored.
  std::shared_ptr<const LevelContainer> levels;
  jw::Handle<jw::SceneObject> garage;     // shown behind the menus; a level shows its own place
  jw::Handle<jw::SceneObject> stage;      // the turntable and the stand
  jw::Handle<jw::SceneObject> turntable;  // turns, with the object standing on it
  jw::Handle<jw::SceneObject> toolStand;  // shown while it holds a tool
  jw::Handle<jw::SceneObject> toolHolder; // the selected tool hangs under it
  // Where the player's body stands (its height is the floor's) and looks (pitch, yaw) meanwhile.
  jw::Vector3 viewPosition{0.0f, 1.0f, -5.5f};
  jw::Vector3 viewRotation{14.0f, 0.0f, 0.0f};

  Showroom();
  ~Showroom() override;

  // The showroom of the running scene, none without one.
  static Showroom* Current();
  // The level whose object is shown: the first not yet finished, the last once all are; -1
  // for no levels.
  static int ChooseLevel(int levelCount);

  bool IsOpen() const { return open; }
  // Degrees per second it turns now (0 while closed): the frame loop's idle check reads it to
  // know that something on screen is moving.
  float TurnSpeed() const { return open && ShownObject() != nullptr ? kDegreesPerSecond * SpeedFactor(idleSeconds) : 0.0f; }
  // Full speed, then easing to 0 over kEaseSeconds once the player has been idle kTurnSeconds.
  static float SpeedFactor(float idleSeconds);
  float Angle() const { return angle; }
  int ShownLevel() const { return open ? shownLevel : -1; }
  // Whether the object wears the clean picture (every job done).
  bool ShowsClean() const { return shownClean; }
  jw::SceneObject* ShownObject() const { return Live(object); }
  jw::SceneObject* ShownTool() const { return Live(tool); }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static jw::SceneObject* Live(const jw::Handle<jw::SceneObject>& h) {
    jw::SceneObject* o = h.Get();
    return o != nullptr && !o->IsDestroyRequested() ? o : nullptr;
  }
  void Open();
  void Close();
  void BuildObject(int level);
  void ShowTool(const ToolData* data);
  // Puts the player's rig in the showroom's view (true), or back where it was (false).
  void PlaceCamera(bool showroom);

  bool open = false;
  bool wanted = true;  // no level open: the showroom should be up
  bool menuWasShown = false;
  float angle = 0.0f;
  float idleSeconds = 0.0f;  // since it opened, a menu changed or the player's last input
  const void* lastTop = nullptr;
  int shownLevel = -1;
  bool shownClean = false;
  const ToolData* shownTool = nullptr;
  struct Pose {
    bool kept = false;
    jw::Vector3 bodyPosition{};
    jw::Vector3 bodyAngles{};
    jw::Vector3 headAngles{};
  } restPose;
  jw::Handle<jw::SceneObject> object;
  jw::Handle<jw::SceneObject> tool;
  std::shared_ptr<jw::Texture2D> dirtyPicture;
  std::shared_ptr<jw::Texture2D> cleanPicture;
  jw::Subscription loading;
  jw::Subscription closed;
};

// The turntable, the stand and the showroom on `root`, behind the menus in `garage`.
Showroom* BuildShowroom(jw::Transform* root, jw::SceneObject* garage, std::shared_ptr<const LevelContainer> levels);

}  // namespace scenekit
