#include "game/model/services/RuntimeUtility.h"

#include <exception>
#include <mutex>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> actions;
};

// Never destroyed: worker threads may still post while the process exits.
Queue& TheQueue() {
  static auto* queue = new Queue();
  return *queue;
}

struct InstalledMarker {
  bool installed = false;
};

}  // namespace

void RuntimeUtility::AddThreadSafeAction(std::function<void()> action) {
  if (!action) return;
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.actions.push_back(std::move(action));
}

void RuntimeUtility::Install(jw::Engine& engine) {
  auto& marker = engine.Service<InstalledMarker>();
  if (marker.installed) return;
  marker.installed = true;
  engine.AddFrameHook(jw::FramePhase::Early, [] { RunPendingActions(); });
}

size_t RuntimeUtility::RunPendingActions() {
  std::vector<std::function<void()>> batch;
  {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    batch.swap(q.actions);
  }
  for (auto& action : batch) {
    // One failing hand-over must not cost the others their turn.
    try {
      action();
    } catch (const std::exception& e) {
      jw::Log::Error(std::string("RuntimeUtility: a main-thread action failed: ") + e.what());
    }
  }
  return batch.size();
}

size_t RuntimeUtility::PendingActionCount() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  return q.actions.size();
}

void RuntimeUtility::ClearForTests() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.actions.clear();
}
