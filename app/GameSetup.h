// What every run of the game sets up on its engine, whichever backend drives it: the scenes,
// the main-thread hand-over of worker-thread results, and the scene to start with.
#pragma once

#include <functional>

#include "app/Options.h"

namespace jw {
class Engine;
}

void SetUpEngine(jw::Engine& engine, const Options& options);
void StartScene(jw::Engine& engine, const Options& options);

// The two frame loops; each returns the process exit code. The window loop opens the window
// and the renderer while the content loads on a worker thread, then calls `contentReady`
// (which waits for it; false: the content is bad, its message printed) before the scene starts.
int RunHeadless(const Options& options);
int RunWindowed(const Options& options, const std::function<bool()>& contentReady);
