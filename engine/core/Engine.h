// The running engine: owns every scene object, the scene manager, the clock, the timed
// sequences and the per-world services of the other modules (physics, tweens, interface,
// audio). Exactly one is current at a time; tests make a fresh one each.
//
// RunFrame(delta), in order (later steps rely on the earlier ones):
//   1. scene activation     a finished background load replaces the active scene
//   2. early hooks          input, main-thread hand-overs from worker threads
//   3. Start                components created last frame (or just loaded) start
//   4. physics steps        FixedUpdate at the fixed step, as many as elapsed time needs (capped)
//   5. Update
//   6. sequences            those waiting for the next frame, seconds or a condition
//   7. LateUpdate
//   8. tween hooks
//   9. render hooks
//  10. end-of-frame sequences
//  11. destruction          objects and components destroyed this frame are freed
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace jw {

enum class FramePhase { Early, Tween, Render };

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The current engine (the most recently constructed one that is still alive).
  static Engine& Get();
  static bool HasCurrent();

  // One frame of `unscaledDelta` real seconds.
  void RunFrame(double unscaledDelta);

  // Objects.
  SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  void DontDestroyOnLoad(SceneObject* object);
  template <class T>
  T* FindObjectOfType() const;  // first T on an active object
  template <class T>
  std::vector<T*> FindObjectsOfType() const;
  size_t ObjectCount() const { return objects.size(); }
  std::vector<SceneObject*> FindRoots() const;
  Scene* PersistentScene() const { return persistentScene.get(); }

  SceneManager& Scenes() { return sceneManager; }
  TimeState& Clock() { return clock; }
  const TimeState& Clock() const { return clock; }

  // Hooks other engine modules run at their place in the frame (see the list above).
  void AddFrameHook(FramePhase phase, std::function<void()> hook);

  // "Is anything moving?", which the game loop asks after each frame to decide whether a menu
  // needs the next frame soon or may idle until the player does something. Something moves when
  // an object said so this frame (MarkAnimating, e.g. from its Update while it turns, fades or
  // emits) or a module's source answers yes (the tweens: one is playing). Reset as each frame
  // starts; say it again every frame the motion goes on.
  void MarkAnimating() { animatingMarked = true; }
  void AddAnimationSource(std::function<bool()> source) { animationSources.push_back(std::move(source)); }
  bool Animating() const;
  // Whether an object itself said it moved this frame (what the player sees changed), as
  // opposed to a source that may be moving something hidden.
  bool AnimationMarked() const { return animatingMarked; }

  // Per-engine state of another module, created on first use, freed with the engine after
  // every object (so OnDestroy may still reach it).
  template <class T>
  T& Service();

  // Sequences (normally through Component::StartCoroutine).
  CoroutineId StartCoroutine(Component* owner, Coroutine routine);
  void StopCoroutine(CoroutineId id);
  void StopCoroutines(Component* owner);
  size_t RunningCoroutineCount() const;

  // Internal: called by SceneObject and Component.
  void RegisterComponent(Component* component);
  void NotifyActivation(Component* component);
  void NotifyDeactivation(Component* component);
  Scene* SceneForNewRoots() const;
  void RemoveFromScene(Scene* scene, bool keepPersistent);

 private:
  struct Sequence {
    CoroutineId id = 0;
    Component* owner = nullptr;
    Handle<Component> ownerHandle;
    Coroutine::Handle root;
    bool stopRequested = false;
    bool running = false;
  };

  void RunStarts();
  void RunPhase(void (Component::*hook)());
  void RunSequences(bool endOfFrame);
  bool IsSequenceReady(Coroutine::promise_type& p, bool endOfFrame) const;
  void Drive(Sequence& s);
  void CompactSequences();
  void FlushDestroyed();
  void FreeObjectTree(SceneObject* object);
  void RunHooks(FramePhase phase);

  static void CallHook(Component* c, void (Component::*hook)());

  std::vector<std::unique_ptr<SceneObject>> objects;
  std::vector<Component*> components;       // every live component, creation order
  std::vector<Component*> pendingStart;
  std::vector<SceneObject*> pendingDestroyObjects;
  std::vector<Component*> pendingDestroyComponents;
  std::vector<std::unique_ptr<Sequence>> sequences;
  CoroutineId nextSequenceId = 1;
  SceneManager sceneManager;
  TimeState clock;
  double fixedAccumulator = 0.0;
  std::vector<std::pair<FramePhase, std::function<void()>>> hooks;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services;
  std::vector<std::type_index> serviceOrder;
  std::unique_ptr<Scene> persistentScene;
  Engine* previous = nullptr;
  bool freeingAll = false;
  bool animatingMarked = false;
  std::vector<std::function<bool()>> animationSources;
};

// Free functions in the style game code uses.
inline SceneObject* CreateObject(std::string name, Transform* parent = nullptr) {
  return Engine::Get().CreateObject(std::move(name), parent);
}
inline void Destroy(SceneObject* object) { Engine::Get().Destroy(object); }
inline void Destroy(Component* component) { Engine::Get().Destroy(component); }
inline void DontDestroyOnLoad(SceneObject* object) { Engine::Get().DontDestroyOnLoad(object); }
template <class T>
T* FindObjectOfType() {
  return Engine::Get().FindObjectOfType<T>();
}

template <class T>
T* Engine::FindObjectOfType() const {
  for (Component* c : components) {
    if (c->IsDestroyRequested() || !c->GetSceneObject()->ActiveInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType() const {
  std::vector<T*> out;
  for (Component* c : components) {
    if (c->IsDestroyRequested() || !c->GetSceneObject()->ActiveInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}

template <class T>
T& Engine::Service() {
  const std::type_index key(typeid(T));
  auto it = services.find(key);
  if (it == services.end()) {
    it = services.emplace(key, std::make_shared<T>()).first;
    serviceOrder.push_back(key);
  }
  return *static_cast<T*>(it->second.get());
}

}  // namespace jw
