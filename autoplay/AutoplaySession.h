// The autoplay from start to finish: plays levels in order with one AutoplayBot (kept across
// scene loads), prints a progress bar per level while it plays and the table at the end, and
// answers whether every level asked for ended with the level-end screen.
//
// In the main scene it plays the real game as a new player would, through pointer clicks at
// the buttons' places on the screen, from the preloader's consent form (declined) on, closing
// the adverts once they let it. A first run: the main menu sends it to the tool menu,
// where it buys the first gun, goes next, buys the first nozzle and plays, straight into
// level 0. Then the HUD's water and rotate buttons (and the tutorial's, on top of them), the
// level end's standard payout, and from the level list the next level's row and play. Whenever
// the coins buy a gun dearer than the best it owns, or a better nozzle while the next gun is
// still far off, it goes back from the level list through the main menu to the tool menu,
// opens that category, selects the row and buys it (the purchase equips it). Levels are
// played from level 0 on. In the sandbox each level is the sandbox showing it, loaded once the previous
// one's end screen is up; the bot taps the sandbox HUD's buttons there too. A level that has not ended after `maxLevelSeconds` of game time, or
// menus that lead nowhere for `maxMenuSeconds`, end the run as failed, so a stuck bot cannot
// hang a test run.
//
// Call BeforeFrame after the platform's events and before the engine's frame, and AfterFrame
// after it, on the main thread.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <vector>

#include "engine/core/Input.h"
#include "engine/math/Vector2.h"

#include "engine/core/Handle.h"
#include "autoplay/AutoplayReport.h"
#include "scenes/Sandbox.h"

class AutoplayBot;
class LevelItem;
class MenuBase;
class MenuToolSelection;

namespace jw {
class Button;
class Engine;
}

class AutoplaySession {
 public:
  struct Settings {
    int firstLevel = 0;
    int levelCount = 1;             // levels played from firstLevel on
    uint64_t seed = 1;
    double maxLevelSeconds = 900.0; // game time
    std::FILE* out = nullptr;       // progress and table; none: silent
    bool redrawBar = false;         // one bar redrawn in place (a terminal) instead of a line per 10 %
    bool mainScene = false;         // drive the game from its preloader on instead of the sandbox
    double maxMenuSeconds = 120.0;  // game time in the menus without reaching a level
    // Scripted taps drive the menus before this frame: until then the session and its bot
    // tap nothing (the tutorial's gestures included), so the two never press at once.
    long long menusFromFrame = 0;
    // Scripted taps come until this frame: an end screen shown before it is theirs (the bot
    // presses none of its buttons), so taps there by frame find it still up.
    long long scriptedTapsUntil = 0;
    // Game time on each end screen before the payout is taken, as a player takes it in (and
    // a watcher or a screenshot sees its buttons).
    double endScreenSeconds = 1.5;
    // On each end screen, press SAVE PICTURE once before the payout (--autoplay-pictures).
    bool savePictures = false;
    // On each end screen, press REPLAY once and watch it before the payout (--autoplay-replays).
    bool watchReplays = false;
  };

  AutoplaySession(jw::Engine& engine, SandboxOptions sandbox, Settings settings);

  // Loads the first level and attaches the bot.
  void Start();
  // The session and its bot tap from this frame on (a page's test hands over after its own taps).
  void HandOverAt(long long frame) { settings.menusFromFrame = frame; }
  void BeforeFrame();
  void AfterFrame();
  bool Done() const { return done; }
  // 0 when every level asked for ended with the level-end screen, else 1. A run stopped early
  // on purpose (the frame limit) answers with `stoppedEarly`: 0 unless a level already failed.
  int ExitCode() const;
  int ExitCode(bool stoppedEarly) const;
  const std::vector<AutoplayLevelResult>& Results() const { return results; }
  AutoplayBot* Bot() const;

 private:
  void LoadLevel(int level);
  void FinishLevel(bool ended);
  void Finish();
  // Main scene: one decision a frame about what to tap, from the menu on top.
  void PilotMenus();
  void TrackLevel(LevelItem* current, int index);
  // First run: buy the starter tools and go on; later: buy a better gun or nozzle, then play.
  void PilotToolMenu(MenuToolSelection* menu);
  bool Holding() const;
  // Queues a tap at the button's centre (press this frame, release the next); false while a
  // tap is under way or the button is not on the screen.
  bool Tap(jw::Button* button);
  // Press at `from`, drag in even steps to `to` over `frames` frames, release there.
  bool Drag(jw::Vector2 from, jw::Vector2 to, int frames);
  bool Busy() const { return !gesture.empty() || settle > 0; }
  // The first-time tutorial's hands ask for a stick push, a look drag or the eye: true when
  // one of those is showing (and its gesture was started when the pointer was free).
  bool FollowTutorial();
  // The first active, interactable button of that name under the menu (anywhere: none).
  static jw::Button* ActiveButton(const MenuBase* menu, const char* name);
  void PrintProgress(bool final);
  long long DirtyPixels() const;

  jw::Engine& engine;
  SandboxOptions sandbox;
  Settings settings;
  jw::Handle<AutoplayBot> bot;
  jw::Handle<LevelItem> item;
  int level = 0;
  bool done = false;
  bool tracking = false;
  double startTime = 0.0;
  long long startFrame = 0;
  long long startDirty = 0;
  int lastPrintedStep = -1;
  std::vector<AutoplayLevelResult> results;
  // Main scene.
  std::deque<jw::PointerEvent> gesture;  // one event a frame, front first
  bool sentThisFrame = false;
  int settle = 0;  // frames left for the screen to answer the last gesture
  bool coinsPending = false;  // the last level's payout is read on the next level list
  double menuSince = 0.0;
  double endSince = 0.0;  // when the last level ended
  bool pictureSaved = false;  // on this end screen
  bool replayWatched = false;
  int shoppedBefore = -1;  // the level before which the bot last went back to buy a gun
};
