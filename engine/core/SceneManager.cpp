/*
 * Loads a scene in two phases: an optional preload, then an activation that swaps the active
 * scene. LoadSceneAsync starts the preload and parks the operation in pending; ProcessLoads polls
 * it and activates once that is allowed. LoadSceneNow runs both phases in one call and does not
 * touch pending.
 */
#include "engine/core/SceneManager.h"

#include <chrono>
#include <exception>

#include "engine/core/Background.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace jw {

float AsyncOperation::Progress() const {
  if (done) return 1.0f;
  // Preload progress fills the first nine tenths: a report of 0.5 reads as 0.45.
  if (!loaded && preload.valid()) return progress->Value() * 0.9f;
  return 0.9f;
}

void SceneManager::RegisterScene(SceneDefinition definition) {
  // Read before the move below empties the definition. Registering an index again replaces its
  // earlier definition.
  const int index = definition.buildIndex;
  definitions[index] = std::move(definition);
}

void SceneManager::LoadScene(int buildIndex) {
  auto op = LoadSceneAsync(buildIndex);
  if (op) op->SetAllowSceneActivation(true);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto it = definitions.find(buildIndex);
  if (it == definitions.end()) {
    Log::Error("SceneManager: no scene with build index " + std::to_string(buildIndex));
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->buildIndex = buildIndex;
  if (it->second.preload) {
    auto preload = it->second.preload;
    auto progress = op->progress;
    // Captures its own copy of the preload function and shares the progress object, so the work
    // does not depend on the map entry.
    auto work = [preload, progress] {
      preload(*progress);
      progress->Report(1.0f);
    };
    // Without threads (the web build) it loads in place; activation still waits for the caller.
    op->preload = RunInBackground(work);
  }
  pending = op;
  return op;
}

bool SceneManager::ProcessLoads() {
  if (!pending) return false;
  if (pending->preload.valid()) {
    // A zero wait only polls, so an unfinished preload does not hold up the frame.
    if (pending->preload.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    try {
      // get() rethrows what the preload threw and leaves the future invalid, so later calls skip
      // this block while activation is held back.
      pending->preload.get();
    } catch (const std::exception& e) {
      Log::Error("SceneManager: loading scene " + std::to_string(pending->buildIndex) + " failed: " + e.what());
      pending.reset();
      return false;
    }
  }
  pending->loaded = true;
  if (!pending->allowSceneActivation) return false;
  auto op = pending;
  // Cleared before activation, so a load requested by the scene's builder lands in an empty slot
  // and is kept for a later call.
  pending.reset();
  Activate(op->buildIndex);
  op->done = true;
  return true;
}

void SceneManager::LoadSceneNow(int buildIndex) {
  auto it = definitions.find(buildIndex);
  if (it == definitions.end()) {
    Log::Error("SceneManager: no scene with build index " + std::to_string(buildIndex));
    return;
  }
  if (it->second.preload) {
    LoadProgress progress;
    it->second.preload(progress);
  }
  Activate(buildIndex);
}

void SceneManager::Activate(int buildIndex) {
  const SceneDefinition& def = definitions.at(buildIndex);
  // The old scene stays allocated until this function returns, so its pointer is still valid while
  // the engine removes its objects.
  std::unique_ptr<Scene> old = std::move(active);
  if (old) Engine::Get().RemoveFromScene(old.get(), true);
  active = std::make_unique<Scene>(def.buildIndex, def.name);
  if (def.build) {
    try {
      def.build(*active);
    } catch (const std::exception& e) {
      Log::Error("SceneManager: building scene '" + def.name + "' failed: " + e.what());
    }
  }
}

void SceneManager::EnsureActive() {
  if (!active) active = std::make_unique<Scene>(-1, "Untitled");
}

void SceneManager::Clear() {
  if (pending && pending->preload.valid()) pending->preload.wait();
  pending.reset();
  active.reset();
}

}  // namespace jw
