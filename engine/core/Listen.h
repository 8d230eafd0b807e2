// Subscribes a scene component to an event for as long as it lives: the listener is called with
// the component, and not at all once the component is destroyed (from the frame it was asked to
// go, as every handle reads). Keep the result as a member of the component.
//   onLevelBuilt = jw::Listen(this, events.levelBuilt, [](Menu& m) { m.Show(); });
#pragma once

#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace jw {

template <class T, class... Args, class F>
Subscription Listen(T* owner, Event<Args...>& event, F listener) {
  return Subscription(event, [self = Handle<T>(owner), listener = std::move(listener)](Args... args) {
    if (T* o = self.Get()) listener(*o, args...);
  });
}

}  // namespace jw
