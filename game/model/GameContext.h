// Everything the game would otherwise keep for the whole process, one per engine (an engine
// service): a fresh engine is a fresh game, so nothing needs resetting between tests and two
// engines never share a cache, a listener or a service.
//
// It holds the events the model and the controllers announce to the screens (events,
// cleaning) and, through State<T>(), what each static facade keeps for the game, in a type
// private to that facade: SaveData's and PlayerSettings' saved values, TempData's values, the
// quality level, the tool catalogue with the equipped choice (EquippedTools), the advert,
// consent and cloud services with their backends, the remote-configuration values, the
// main-thread queue (RuntimeUtility), AudioController's broadcast and the dev flag.
//
// The game's static names (SaveData::Coins(), TempData::currentGameState,
// KTAdvertManager::Rewarded() ...) forward to the current engine's context; Value<T> and
// Event<Args...> below do that for a static field and a static broadcast.
//
// Main thread only. A worker thread never looks the context up: it is handed what it needs on
// the main thread (RuntimeUtility::CurrentQueue()).
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "game/model/cleaning/CleaningEvents.h"
#include "game/model/state/GameEvents.h"

namespace jetwash {

class GameContext {
 public:
  GameContext() = default;
  ~GameContext();
  GameContext(const GameContext&) = delete;
  GameContext& operator=(const GameContext&) = delete;

  GameEvents events;
  CleaningEvents cleaning;

  // The current engine's, made on first use and freed with the engine after every object.
  static GameContext& Current();

  // A facade's state for this game, made on first use. Freed with the context, newest first
  // (a state another one makes in its constructor outlives that one); a state's destructor
  // must not reach the context again.
  template <class T>
  T& State() {
    return *static_cast<T*>(Slot<T>().get());
  }
  // The same, for a hand-over that must not outlive it (keep it weakly).
  template <class T>
  std::shared_ptr<T> Shared() {
    return std::static_pointer_cast<T>(Slot<T>());
  }

  // A static field that is the current game's (TempData::isCrouched): reads and writes go to
  // the current context.
  template <class T>
  class Value {
   public:
    using Get = T& (*)();
    constexpr explicit Value(Get get) : get(get) {}
    Value(const Value&) = default;
    Value& operator=(const Value& other) { return *this = static_cast<T>(other); }
    Value& operator=(T value) {
      get() = std::move(value);
      return *this;
    }
    operator T() const { return get(); }

   private:
    Get get;
  };

  // A static broadcast that is the current game's (SaveData::currencyUpdated).
  template <class... Args>
  class Event {
   public:
    using Target = jw::Event<Args...>;
    using Get = Target& (*)();
    constexpr explicit Event(Get get) : get(get) {}

    Target& Current() const { return get(); }
    jw::ListenerId Subscribe(typename Target::Listener listener) const { return get().Subscribe(std::move(listener)); }
    void Unsubscribe(jw::ListenerId id) const { get().Unsubscribe(id); }
    void Invoke(Args... args) const { get().Invoke(args...); }
    void Clear() const { get().Clear(); }
    size_t Count() const { return get().Count(); }
    bool Empty() const { return get().Empty(); }

   private:
    Get get;
  };

 private:
  template <class T>
  const std::shared_ptr<void>& Slot();

  std::unordered_map<std::type_index, std::shared_ptr<void>> states;
  std::vector<std::type_index> order;
};

template <class T>
const std::shared_ptr<void>& GameContext::Slot() {
  const std::type_index key(typeid(T));
  auto it = states.find(key);
  if (it == states.end()) {
    std::shared_ptr<void> made = std::make_shared<T>();  // may make the states it needs first
    it = states.emplace(key, std::move(made)).first;
    order.push_back(key);
  }
  return it->second;
}

}  // namespace jetwash
