// The desktop's two front-ends of the one game loop (app/Game); each returns the process exit
// code. The window front-end opens the window and the renderer while the content loads on a
// worker thread, then calls `contentReady` (which waits for it; not 0: the exit code, the
// content or an option naming a level was bad and its message printed) before the game starts.
// Both may complete `options` from the content (--levels all) before the game's Init.
#pragma once

#include <functional>

#include "app/Options.h"

int RunHeadless(Options& options);
int RunWindowed(Options& options, const std::function<int()>& contentReady);
