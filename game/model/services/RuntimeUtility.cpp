/*
 * Carries work to the main thread through a locked list of actions. RunAll swaps the list out and
 * runs the batch unlocked, so an action may add another without deadlock. Each engine has its own
 * queue, which Install ties to its frame.
 */
#include "game/model/services/RuntimeUtility.h"

#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/model/GameContext.h"

using namespace jetwash;

namespace {

struct MainThread {
  std::shared_ptr<RuntimeUtility::Queue> queue = std::make_shared<RuntimeUtility::Queue>();
  bool installed = false;
};

MainThread& Current() { return GameContext::Current().State<MainThread>(); }

}  // namespace

void RuntimeUtility::Queue::Add(std::function<void()> action) {
  // An empty function is dropped here, as calling it would throw later.
  if (!action) return;
  std::lock_guard lock(mutex);
  actions.push_back(std::move(action));
}

size_t RuntimeUtility::Queue::Count() const {
  std::lock_guard lock(mutex);
  return actions.size();
}

size_t RuntimeUtility::Queue::RunAll() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex);
    batch.swap(actions);
  }
  for (auto& action : batch) {
    // One failing hand-over must not cost the others their turn.
    try {
      action();
    } catch (const std::exception& e) {
      jw::Log::Error(std::string("RuntimeUtility: a main-thread action failed: ") + e.what());
    }
  }
  // Counts the actions that threw as well.
  return batch.size();
}

void RuntimeUtility::AddThreadSafeAction(std::function<void()> action) { Current().queue->Add(std::move(action)); }

std::shared_ptr<RuntimeUtility::Queue> RuntimeUtility::CurrentQueue() { return Current().queue; }

void RuntimeUtility::Install(jw::Engine& engine) {
  MainThread& main = engine.Service<GameContext>().State<MainThread>();
  if (main.installed) return;
  main.installed = true;
  // The hook holds the queue itself, so draining does not depend on which engine is current.
  engine.AddFrameHook(jw::FramePhase::Early, [queue = main.queue] { queue->RunAll(); });
}

size_t RuntimeUtility::RunPendingActions() { return Current().queue->RunAll(); }

size_t RuntimeUtility::PendingActionCount() { return Current().queue->Count(); }
