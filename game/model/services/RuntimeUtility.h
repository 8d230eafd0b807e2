// Hands actions to the main thread. The queue is the current engine's (its GameContext) and is
// drained once per frame in that engine's early phase, in the order the actions were added;
// actions added while it drains run in the next frame.
// AddThreadSafeAction is for the main thread. A worker thread adds through the queue it was
// handed on the main thread (CurrentQueue()): adding only locks, and a queue whose engine has
// gone takes the action and never runs it.
// Install(engine) must be called once for every engine that runs the game (the app's engine,
// each test fixture's engine); calling it again for the same engine does nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace jw {
class Engine;
}

class RuntimeUtility {
 public:
  class Queue {
   public:
    // Any thread.
    void Add(std::function<void()> action);
    size_t Count() const;
    // Main thread: runs what was added before the call; returns how many ran.
    size_t RunAll();

   private:
    mutable std::mutex mutex;
    std::vector<std::function<void()>> actions;
  };

  static void AddThreadSafeAction(std::function<void()> action);
  // The current engine's queue, for a worker thread to add to.
  static std::shared_ptr<Queue> CurrentQueue();

  static void Install(jw::Engine& engine);
  // Runs every queued action now (main thread); returns how many ran.
  static size_t RunPendingActions();
  static size_t PendingActionCount();
};
