// What every run of the game sets up on its engine, whichever backend drives it: the scenes,
// the main-thread hand-over of worker-thread results, and the scene to start with.
#pragma once

#include <functional>
#include <memory>

#include "app/Options.h"

class AutoplaySession;

namespace jw {
class Engine;
}

void SetUpEngine(jw::Engine& engine, const Options& options);
void StartScene(jw::Engine& engine, const Options& options);
// For --autoplay: the session that plays --level / --levels with --seed and prints to stdout
// (started: the first level is loaded). None without --autoplay or outside the sandbox.
std::unique_ptr<AutoplaySession> StartAutoplay(jw::Engine& engine, const Options& options);
// True once the main scene's main menu is on top and shown, with no advert blocker over it: the
// player can tap it (start-up benchmarks time the process to this frame).
bool MainMenuInteractive();

// The two frame loops; each returns the process exit code. The window loop opens the window
// and the renderer while the content loads on a worker thread, then calls `contentReady`
// (which waits for it; not 0: the exit code, the content or an option naming a level was bad
// and its message printed) before the scene starts.
int RunHeadless(const Options& options);
int RunWindowed(const Options& options, const std::function<int()>& contentReady);
