#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"

namespace jw {
namespace {

Engine* g_current = nullptr;

// Physics steps per frame never exceed what the capped frame delta can ask for.
constexpr int kMaxPhysicsStepsPerFrame = 17;

// The type name is the dynamic one, since typeid is applied to the dereferenced component. It
// needs a live component with its object.
std::string Describe(const Component* c) {
  return DemangleTypeName(typeid(*c).name()) + " on '" + c->GetSceneObject()->Name() + "'";
}

// Destroyed, or on an object marked for destruction, or below one: going at this frame's end.
bool IsGoing(const Component* c) {
  if (c->IsDestroyRequested()) return true;
  for (const Transform* t = &c->GetTransform(); t != nullptr; t = t->Parent()) {
    if (t->GetSceneObject()->IsDestroyRequested()) return true;
  }
  return false;
}

}  // namespace

Engine::Engine() : persistentScene(std::make_unique<Scene>(-2, "DontDestroyOnLoad")) {
  // Engines form a chain through `previous`, so a nested engine hands back to the outer one when
  // it ends. They must therefore end in reverse order of construction.
  previous = g_current;
  g_current = this;
  sceneManager.EnsureActive();
}

Engine::~Engine() {
  // Makes FreeObjectTree leave `objects` alone, so the vector is cleared once below instead of
  // being filtered for every root.
  freeingAll = true;
  for (auto& s : sequences) {
    // A coroutine frame may only be destroyed while suspended, hence the check on `running`.
    if (s->root && !s->running) s->root.destroy();
    s->root = {};
  }
  sequences.clear();
  // Free every object tree (their OnDestroy may still use services), then the services.
  for (SceneObject* root : FindRoots()) FreeObjectTree(root);
  objects.clear();
  components.clear();
  sceneManager.Clear();
  // Reverse order of creation, so a service goes before those that were created earlier.
  for (auto it = serviceOrder.rbegin(); it != serviceOrder.rend(); ++it) services.erase(*it);
  g_current = previous;
}

Engine& Engine::Get() {
  if (g_current == nullptr) {
    Log::Error("Engine::Get(): no engine is running");
    std::terminate();
  }
  return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::RunFrame(double unscaledDelta) {
  if (!(unscaledDelta >= 0.0)) unscaledDelta = 0.0;  // also catches NaN
  clock.unscaledDeltaTime = static_cast<float>(unscaledDelta);
  clock.deltaTime = static_cast<float>(std::min<double>(unscaledDelta, clock.maximumDeltaTime) * clock.timeScale);
  clock.time += clock.deltaTime;
  clock.unscaledTime += unscaledDelta;
  clock.realtimeSinceStartup += unscaledDelta;
  ++clock.frameCount;
  animatingMarked = false;

  // 1. A loaded scene replaces the active one before anything of this frame runs.
  sceneManager.ProcessLoads();
  // 2. Input and main-thread hand-overs, so this frame's logic sees them.
  RunHooks(FramePhase::Early);
  // 3. Start before any step or update of a new component.
  RunStarts();
  // 4. Physics steps catch up with the elapsed (scaled) time, at most a capped number.
  fixedAccumulator += clock.deltaTime;
  int steps = 0;
  while (fixedAccumulator + 1e-9 >= clock.fixedDeltaTime && steps < kMaxPhysicsStepsPerFrame) {
    clock.inFixedStep = true;
    clock.fixedTime += clock.fixedDeltaTime;
    RunPhase(&Component::FixedUpdate);
    clock.inFixedStep = false;
    fixedAccumulator -= clock.fixedDeltaTime;
    ++steps;
  }
  if (steps == kMaxPhysicsStepsPerFrame) fixedAccumulator = 0.0;
  // 5. Frame updates.
  RunPhase(&Component::Update);
  // 6. Sequences resume after the updates they may depend on.
  RunSequences(false);
  // 7. Late updates see the results of updates and sequences (cameras follow here).
  RunPhase(&Component::LateUpdate);
  // 8. Tweens move what the frame's logic left in place.
  RunHooks(FramePhase::Tween);
  // 9. Draw.
  RunHooks(FramePhase::Render);
  // 10. End-of-frame sequences (screenshots, after-draw bookkeeping).
  RunSequences(true);
  // 11. The one place objects are freed: nothing walks the object lists now.
  FlushDestroyed();
}

bool Engine::Animating() const {
  if (animatingMarked) return true;
  return std::any_of(animationSources.begin(), animationSources.end(), [](const auto& source) { return source(); });
}

void Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) { hooks.emplace_back(phase, std::move(hook)); }

void Engine::RunHooks(FramePhase phase) {
  // Indexed and re-reading the size, because a hook may grow the vector. One added for the phase
  // now running is still called in this pass.
  for (size_t i = 0; i < hooks.size(); ++i) {
    if (hooks[i].first != phase) continue;
    auto hook = hooks[i].second;  // a hook may add hooks
    try {
      hook();
    } catch (const std::exception& e) {
      Log::Error(std::string("Engine: frame hook failed: ") + e.what());
    }
  }
}

// One component's exception is logged and the walk goes on to the next. Only types derived from
// std::exception are caught here.
void Engine::CallHook(Component* c, void (Component::*hook)()) {
  try {
    (c->*hook)();
  } catch (const std::exception& e) {
    Log::Error("Exception in " + Describe(c) + ": " + e.what());
  }
}

void Engine::RunStarts() {
  std::vector<Component*> batch;
  // Start may register new components, so the queue is emptied first and the loop walks a private
  // batch.
  batch.swap(pendingStart);
  std::vector<Component*> notReady;
  for (Component* c : batch) {
    // Skipped entries leave the queue for good.
    if (c->started || c->IsDestroyRequested()) continue;
    if (c->enabled && c->awoken && c->sceneObject->ActiveInHierarchy()) {
      // Set before the call, so a Start that throws is not tried again.
      c->started = true;
      CallHook(c, &Component::Start);
    } else {
      // Disabled or inactive components stay queued and are checked again each frame until they
      // can start.
      notReady.push_back(c);
    }
  }
  // Components created during Start wait for the next frame, after the ones not yet ready.
  notReady.insert(notReady.end(), pendingStart.begin(), pendingStart.end());
  pendingStart.swap(notReady);
}

void Engine::RunPhase(void (Component::*hook)()) {
  const size_t n = components.size();  // components created now wait for their Start
  for (size_t i = 0; i < n; ++i) {
    Component* c = components[i];
    // Checked right before each call, so a component that an earlier one has just disabled or
    // destroyed is skipped in the same phase.
    if (!c->started || !c->enabled || c->IsDestroyRequested() || !c->sceneObject->ActiveInHierarchy()) continue;
    CallHook(c, hook);
  }
}

// ---------------------------------------------------------------------------------------------
// Objects and components

SceneObject* Engine::CreateObject(std::string name, Transform* parent) {
  objects.push_back(std::make_unique<SceneObject>(std::move(name)));
  // Each object has its own heap allocation, so this pointer survives growth of the vector.
  SceneObject* o = objects.back().get();
  o->scene = SceneForNewRoots();
  if (parent != nullptr) o->GetTransform().SetParent(parent, false);
  return o;
}

Scene* Engine::SceneForNewRoots() const { return sceneManager.ActiveScene(); }

// Returns a fresh list, which lets callers free trees while walking it.
std::vector<SceneObject*> Engine::FindRoots() const {
  std::vector<SceneObject*> roots;
  for (const auto& o : objects) {
    if (o->GetTransform().Parent() == nullptr) roots.push_back(o.get());
  }
  return roots;
}

void Engine::RegisterComponent(Component* component) {
  // Both lists hold plain pointers; the scene object owns the component. Whoever frees it must
  // remove it from both first.
  components.push_back(component);
  pendingStart.push_back(component);
}

// Awake runs once in a component's life and before its first OnEnable. Each flag is set before its
// callback, so a nested activation does not repeat the call.
void Engine::NotifyActivation(Component* c) {
  if (c->IsDestroyRequested()) return;
  if (!c->awoken) {
    c->awoken = true;
    CallHook(c, &Component::Awake);
  }
  // Awake may have disabled it or deactivated the object.
  if (c->enabled && !c->enableNotified && c->sceneObject->ActiveInHierarchy()) {
    c->enableNotified = true;
    CallHook(c, &Component::OnEnable);
  }
}

void Engine::NotifyDeactivation(Component* c) {
  // OnDisable is sent only to balance an earlier OnEnable. Sequences stop either way.
  if (c->enableNotified) {
    c->enableNotified = false;
    CallHook(c, &Component::OnDisable);
  }
  StopCoroutines(c);
}

void Engine::Destroy(SceneObject* object) {
  // The flag keeps each object in the queue at most once, so destroying it twice is harmless.
  if (object == nullptr || object->destroyRequested) return;
  object->destroyRequested = true;
  pendingDestroyObjects.push_back(object);
}

void Engine::Destroy(Component* component) {
  if (component == nullptr || component->destroyRequested) return;
  component->destroyRequested = true;
  pendingDestroyComponents.push_back(component);
}

void Engine::DontDestroyOnLoad(SceneObject* object) {
  if (object == nullptr) return;
  // Works from the root, so asking for a child keeps its whole tree, siblings included.
  SceneObject* root = object->GetTransform().Root()->GetSceneObject();
  std::vector<SceneObject*> stack{root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->scene = persistentScene.get();
    for (Transform* c : o->GetTransform().Children()) stack.push_back(c->GetSceneObject());
  }
}

void Engine::RemoveFromScene(Scene* scene, bool keepPersistent) {
  for (SceneObject* root : FindRoots()) {
    // Only the root's scene is tested; descendants are freed with it whatever scene they carry.
    if (root->scene == scene || (!keepPersistent && root->scene == persistentScene.get())) FreeObjectTree(root);
  }
  FlushDestroyed();
}

void Engine::FreeObjectTree(SceneObject* root) {
  // Collect the subtree first: hooks below may create or destroy other objects.
  std::vector<SceneObject*> tree;
  std::vector<SceneObject*> stack{root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (std::find(tree.begin(), tree.end(), o) != tree.end()) continue;
    tree.push_back(o);
    // Marked before any callback runs, so a Destroy call on a member of this tree returns at once
    // instead of queueing it.
    o->destroyRequested = true;
    for (Transform* c : o->GetTransform().Children()) stack.push_back(c->GetSceneObject());
  }
  // The whole tree gets OnDisable before anything gets OnDestroy, and nothing is freed until both
  // passes are over, so callbacks can still reach their neighbours.
  for (SceneObject* o : tree) {
    for (auto& c : o->components) {
      if (c->enableNotified) {
        c->enableNotified = false;
        CallHook(c.get(), &Component::OnDisable);
      }
      StopCoroutines(c.get());
    }
  }
  for (SceneObject* o : tree) {
    for (auto& c : o->components) {
      c->destroyRequested = true;
      // A component that never had Awake gets no OnDestroy.
      if (c->awoken) CallHook(c.get(), &Component::OnDestroy);
    }
  }
  // Unlinks from a surviving parent, which would otherwise keep a pointer to a freed child.
  root->GetTransform().DetachFromParent();
  // Gathers the addresses of objects and components alike, so each list below is filtered in one
  // pass.
  std::unordered_set<const void*> dead;
  for (SceneObject* o : tree) {
    dead.insert(o);
    for (auto& c : o->components) dead.insert(c.get());
  }
  auto isDead = [&](const Component* c) { return dead.count(c) != 0; };
  components.erase(std::remove_if(components.begin(), components.end(), isDead), components.end());
  pendingStart.erase(std::remove_if(pendingStart.begin(), pendingStart.end(), isDead), pendingStart.end());
  pendingDestroyComponents.erase(
      std::remove_if(pendingDestroyComponents.begin(), pendingDestroyComponents.end(), isDead),
      pendingDestroyComponents.end());
  pendingDestroyObjects.erase(std::remove_if(pendingDestroyObjects.begin(), pendingDestroyObjects.end(),
                                             [&](const SceneObject* o) { return dead.count(o) != 0; }),
                              pendingDestroyObjects.end());
  if (freeingAll) return;  // the destructor clears everything at once
  objects.erase(std::remove_if(objects.begin(), objects.end(),
                               [&](const std::unique_ptr<SceneObject>& o) { return dead.count(o.get()) != 0; }),
                objects.end());
}

void Engine::FlushDestroyed() {
  // Destroying may destroy more (OnDestroy): repeat until nothing is pending.
  while (!pendingDestroyComponents.empty() || !pendingDestroyObjects.empty()) {
    std::vector<Component*> comps;
    // Callbacks below may queue more components; these land in the emptied list and are handled by
    // the next round of the outer loop.
    comps.swap(pendingDestroyComponents);
    for (Component* c : comps) {
      if (c->enableNotified) {
        c->enableNotified = false;
        CallHook(c, &Component::OnDisable);
      }
      StopCoroutines(c);
      if (c->awoken) CallHook(c, &Component::OnDestroy);
      // The plain pointers go first, because erasing from `owned` below frees the component.
      components.erase(std::remove(components.begin(), components.end(), c), components.end());
      pendingStart.erase(std::remove(pendingStart.begin(), pendingStart.end(), c), pendingStart.end());
      auto& owned = c->sceneObject->components;
      owned.erase(std::remove_if(owned.begin(), owned.end(), [c](const auto& p) { return p.get() == c; }),
                  owned.end());
    }
    if (!pendingDestroyObjects.empty()) {
      SceneObject* o = pendingDestroyObjects.front();
      FreeObjectTree(o);  // also removes o (and its subtree) from the pending list
    }
  }
  CompactSequences();
}

// ---------------------------------------------------------------------------------------------
// Timed sequences

CoroutineId Engine::StartCoroutine(Component* owner, Coroutine routine) {
  Coroutine::Handle h = routine.Release();
  if (!h) return 0;
  if (owner == nullptr || IsGoing(owner) || !owner->sceneObject->ActiveInHierarchy()) {
    Log::Error("StartCoroutine: the owner is inactive or destroyed; the sequence does not run");
    h.destroy();
    return 0;
  }
  auto s = std::make_unique<Sequence>();
  s->id = nextSequenceId++;
  s->owner = owner;
  s->ownerHandle = Handle<Component>(owner);
  s->root = h;
  Sequence& ref = *s;
  sequences.push_back(std::move(s));
  const CoroutineId id = ref.id;
  Drive(ref);
  return id;
}

void Engine::StopCoroutine(CoroutineId id) {
  for (auto& s : sequences) {
    if (s->id != id || !s->root) continue;
    // A sequence that stops itself is still executing, so it is only marked here and Drive
    // destroys it once it has suspended.
    s->stopRequested = true;
    if (!s->running) {
      s->root.destroy();
      s->root = {};
    }
  }
}

void Engine::StopCoroutines(Component* owner) {
  for (auto& s : sequences) {
    if (s->owner != owner || !s->root) continue;
    s->stopRequested = true;
    if (!s->running) {
      s->root.destroy();
      s->root = {};
    }
  }
}

size_t Engine::RunningCoroutineCount() const {
  return static_cast<size_t>(std::count_if(sequences.begin(), sequences.end(),
                                           [](const auto& s) { return s->root && !s->stopRequested; }));
}

// Follows the chain of awaited routines to the innermost one, whose wait decides when the whole
// sequence goes on.
static Coroutine::Handle Leaf(Coroutine::Handle h) {
  while (h.promise().child) h = h.promise().child;
  return h;
}

bool Engine::IsSequenceReady(Coroutine::promise_type& p, bool endOfFrame) const {
  // With a waitFrame of 10, NextFrame is ready from frame 11, while EndOfFrame is already ready in
  // the end pass of frame 10.
  const long long frame = clock.frameCount;
  switch (p.waitKind) {
    case WaitKind::EndOfFrame:
      return endOfFrame && p.waitFrame <= frame;
    case WaitKind::NextFrame:
      return !endOfFrame && p.waitFrame < frame;
    case WaitKind::Seconds:
      return !endOfFrame && p.waitFrame < frame && clock.time + 1e-6 >= p.waitUntil;
    case WaitKind::RealSeconds:
      return !endOfFrame && p.waitFrame < frame && clock.realtimeSinceStartup + 1e-6 >= p.waitUntil;
    case WaitKind::Condition:
      if (endOfFrame || p.waitFrame >= frame) return false;
      // Waits for true, or for false when negated. An empty condition is never ready.
      return static_cast<bool>(p.condition) && (p.condition() != p.conditionNegated);
    case WaitKind::None:
      return false;
  }
  return false;
}

void Engine::RunSequences(bool endOfFrame) {
  const size_t n = sequences.size();  // sequences started now ran already, up to their first wait
  for (size_t i = 0; i < n; ++i) {
    Sequence& s = *sequences[i];
    if (!s.root || s.stopRequested) continue;
    // An owner freed without notice, or one marked for destruction earlier in this frame (freed
    // only at its end): never resume into what is going.
    if (!s.ownerHandle || IsGoing(s.owner)) {
      s.root.destroy();
      s.root = {};
      continue;
    }
    if (IsSequenceReady(Leaf(s.root).promise(), endOfFrame)) Drive(s);
  }
  CompactSequences();
}

void Engine::Drive(Sequence& s) {
  // While set, neither a stop request nor CompactSequences may destroy this entry.
  s.running = true;
  Coroutine::Handle leaf = Leaf(s.root);
  leaf.promise().waitKind = WaitKind::None;
  leaf.resume();
  bool finished = false;
  for (;;) {
    // Looked up again each round, since the resumed code may have awaited a new nested routine.
    leaf = Leaf(s.root);
    // An error in a nested routine ends the whole sequence; it is not passed on to the awaiting
    // one.
    if (leaf.promise().error) {
      try {
        std::rethrow_exception(leaf.promise().error);
      } catch (const std::exception& e) {
        Log::Error("Exception in a sequence of " + Describe(s.owner) + ": " + e.what());
      } catch (...) {
        Log::Error("Exception in a sequence of " + Describe(s.owner));
      }
      finished = true;
      break;
    }
    if (!leaf.done() || s.stopRequested) break;
    if (leaf == s.root) {
      finished = true;
      break;
    }
    // A nested sequence ended: hand control back to the one that awaited it.
    Coroutine::Handle parent = s.root;
    while (parent.promise().child != leaf) parent = parent.promise().child;
    // Unlinked before it is destroyed, so Leaf cannot walk into a freed frame. If A awaits B and B
    // awaits C, the end of C resumes B, and if B then ends too, the next round resumes A within
    // the same call.
    parent.promise().child = {};
    leaf.destroy();
    parent.resume();
  }
  s.running = false;
  if (finished || s.stopRequested) {
    s.root.destroy();
    s.root = {};
  }
}

void Engine::CompactSequences() {
  sequences.erase(std::remove_if(sequences.begin(), sequences.end(),
                                 [](const std::unique_ptr<Sequence>& s) { return !s->root && !s->running; }),
                  sequences.end());
}

}  // namespace jw
