// The one game loop and start-up every front-end runs: the window (WindowLoop.cpp), headless
// (HeadlessLoop.cpp) and the browser (web/WebMain.cpp). A front-end makes its Platform and the
// Game, opens the platform (and its renderer), then calls Init, hands Frame to
// Platform::RunFrames and, when that returns, calls Shutdown. The front-ends differ only in
// their platform and in the hooks below; every platform starts and runs the same frames.
//
// Init, the start-up: the options kept as the player's settings (--quality, --fullscreen),
// the scenes, the safe area, then the first scene. The game opens at its preloader, whose
// controller runs the start-up proper: the saved quality applied, advert consent settled (its
// form before play where it is needed, answered through the form itself by a player, a
// --tap or the autoplay), the adverts started whenever consent is answered, then the main
// scene. The test scenes (sandbox, gallery, solar) open directly, with the saved quality
// applied as the preloader would. Last the autoplay (--autoplay) and the scripted taps.
//
// Frame, in this order on every platform:
//   1. Platform::PumpEvents   the frame's Input starts and the device's events fill it
//   2. scripted taps          --tap presses and releases, after the device's own
//   3. autoplay BeforeFrame   its pointer event for this frame
//   4. Engine::RunFrame       by --frame-step when given, else by the platform's delta
//   5. draw                   the front-end's renderer (none headless), when FramePacer says
//                             the frame is drawn (headless: always)
//   6. autoplay AfterFrame    sees the frame as drawn and decides its next gesture
//   7. afterFrame             the front-end's own: screenshots, statistics, save stress
//   8. Platform::EndFrame     present what was drawn, pace as FramePacer planned
//   9. presented              the front-end's figures of the presented frame
// It answers false (the run is over) when a quit was asked for, --frames were run, or the
// autoplay is done and `autoplayLinger` more frames have run.
#pragma once

#include <functional>
#include <memory>

#include "app/FramePacer.h"
#include "app/Options.h"
#include "app/ScriptedInput.h"
#include "engine/core/Engine.h"
#include "autoplay/AutoplaySession.h"

namespace jw {
class Platform;
}

class Game {
 public:
  // `options` must outlive the game (a front-end may still complete them, e.g. --levels all,
  // before Init).
  Game(jw::Platform& platform, const Options& options);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Frames the run goes on after the autoplay is done (a window shows its last screen); below
  // 0: it goes on (a page's test carries on after it).
  long long autoplayLinger = 0;
  // A front-end's changes to what the options give the autoplay.
  std::function<void(AutoplaySession::Settings&)> adjustAutoplay;
  // The front-end's steps of the frame (see above); `beforeFrame` runs before the platform's
  // events (window tests resize there).
  std::function<void()> beforeFrame;
  std::function<void()> draw;
  std::function<void()> afterFrame;
  std::function<void()> presented;
  // The front-end needs the picture of this frame (counted from 1, as FrameCount after it): a
  // screenshot. Such a frame is always drawn.
  std::function<bool(long long frame)> needsPicture;

  void Init();
  bool Frame();
  // The exit code: the autoplay's verdict, 0 without one. Logs how far the run got.
  int Shutdown();

  jw::Engine& GetEngine() { return engine; }
  AutoplaySession* Autoplay() const { return autoplay.get(); }
  // Frames run so far (counting the one in progress once its engine frame ran).
  long long FrameCount() const { return frame; }
  // The frame in progress is the run's last.
  bool Over() const { return over; }
  double LastLogicSeconds() const { return logicSeconds; }
  double LastDrawSeconds() const { return drawSeconds; }
  // The last frame was drawn (FramePacer); headless always.
  bool LastFrameDrawn() const { return lastPlan.draw; }
  const jw::FramePlan& LastPlan() const { return lastPlan; }

 private:
  void StartUp();
  void StartAutoplay();
  FramePacer::Frame Facts() const;

  jw::Engine engine;
  jw::Platform& platform;
  const Options& options;
  std::unique_ptr<AutoplaySession> autoplay;
  TapScript taps;
  long long frame = 0;
  long long autoplayDoneAt = -1;
  bool over = false;
  double logicSeconds = 0.0;
  double drawSeconds = 0.0;
  FramePacer pacer;
  jw::FramePlan lastPlan;
};

// True once the main scene's main menu is on top and shown, with no advert blocker over it: the
// player can tap it (start-up benchmarks time the process to this frame).
bool MainMenuInteractive();
