// Scene registry and loading. Each build index has a builder (main thread, creates the scene's
// objects) and an optional preload step that runs on a worker thread (content loading, mask
// generation) and reports progress. Loading replaces the active scene when it is activated;
// objects marked with DontDestroyOnLoad survive.
#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>

namespace jw {

class Scene;

// Handed to a preload step so it can report how far it is (0..1).
class LoadProgress {
 public:
  void Report(float fraction) { value.store(fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction)); }
  float Value() const { return value.load(); }

 private:
  std::atomic<float> value{0.0f};
};

struct SceneDefinition {
  int buildIndex = 0;
  std::string name;
  std::function<void(LoadProgress&)> preload;  // worker thread; may be empty
  std::function<void(Scene&)> build;           // main thread
};

// A background scene load. Progress runs 0 to 0.9 while loading, stays at 0.9 while the
// activation is held back, and is 1 once the scene has replaced the old one.
class AsyncOperation {
 public:
  float Progress() const;
  bool IsDone() const { return done; }
  // The background part has finished; only the activation is left.
  bool IsLoaded() const { return loaded; }
  bool AllowSceneActivation() const { return allowSceneActivation; }
  void SetAllowSceneActivation(bool allow) { allowSceneActivation = allow; }

 private:
  friend class SceneManager;
  int buildIndex = 0;
  bool allowSceneActivation = true;
  bool done = false;
  bool loaded = false;
  std::shared_ptr<LoadProgress> progress = std::make_shared<LoadProgress>();
  std::future<void> preload;
};

class SceneManager {
 public:
  void RegisterScene(SceneDefinition definition);
  bool HasScene(int buildIndex) const { return definitions.count(buildIndex) != 0; }

  // Loads at the start of the next frame (preload runs on the main thread).
  void LoadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  Scene* ActiveScene() const { return active.get(); }
  // A scene is loading and will replace the active one once loaded (not held back by
  // SetAllowSceneActivation(false)).
  bool Loading() const { return pending != nullptr && pending->AllowSceneActivation(); }

  // Frame loop: activates a finished load whose activation is allowed. Returns true if a scene
  // was replaced.
  bool ProcessLoads();
  // Immediate load (start-up and tests).
  void LoadSceneNow(int buildIndex);

  void Clear();
  void EnsureActive();

 private:
  void Activate(int buildIndex);

  std::map<int, SceneDefinition> definitions;
  std::unique_ptr<Scene> active;
  std::shared_ptr<AsyncOperation> pending;
};

}  // namespace jw
