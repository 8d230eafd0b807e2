// Hands actions from any thread to the main thread. AddThreadSafeAction only locks and
// queues; the queue is drained once per frame in the engine's early phase, in the order the
// actions were added. Actions added while the queue drains run in the next frame.
// Install(engine) must be called once for every engine that runs the game (the app's engine,
// each test fixture's engine); calling it again for the same engine does nothing.
#pragma once

#include <cstddef>
#include <functional>

namespace jw {
class Engine;
}

class RuntimeUtility {
 public:
  static void AddThreadSafeAction(std::function<void()> action);

  static void Install(jw::Engine& engine);
  // Runs every queued action now (main thread); returns how many ran.
  static size_t RunPendingActions();
  static size_t PendingActionCount();

  // Tests: drops every queued action.
  static void ClearForTests();
};
