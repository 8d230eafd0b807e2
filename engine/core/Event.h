// A broadcast: listeners subscribe and are called in subscription order on Invoke. Listeners may
// subscribe or unsubscribe during Invoke; changes apply from the next Invoke.
//   Event<int> changed;  auto id = changed.Subscribe([](int v) {...});  changed.Invoke(3);
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace jw {

using ListenerId = unsigned long long;

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  ListenerId Subscribe(Listener listener) {
    const ListenerId id = nextId++;
    listeners.push_back({id, std::move(listener)});
    return id;
  }
  void Unsubscribe(ListenerId id) {
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(), [id](const Entry& e) { return e.id == id; }),
                    listeners.end());
  }
  void Clear() { listeners.clear(); }
  size_t Count() const { return listeners.size(); }
  bool Empty() const { return listeners.empty(); }

  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = listeners;
    for (const Entry& e : snapshot) {
      if (e.listener) e.listener(args...);
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Listener listener;
  };
  std::vector<Entry> listeners;
  ListenerId nextId = 1;
};

// A subscription that ends with its owner: a listener's member, so a destroyed listener is never
// called. The event must outlive it.
//   jw::Subscription onChanged{changed, [this](int v) {...}};
class Subscription {
 public:
  Subscription() = default;
  template <class... Args, class F>
  Subscription(Event<Args...>& event, F&& listener)
      : end([&event, id = event.Subscribe(std::forward<F>(listener))] { event.Unsubscribe(id); }) {}
  Subscription(Subscription&& o) noexcept : end(std::exchange(o.end, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      end = std::exchange(o.end, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (end) std::exchange(end, nullptr)();
  }

 private:
  std::function<void()> end;
};

}  // namespace jw
