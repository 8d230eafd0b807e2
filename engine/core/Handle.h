// Weak reference to a scene object or component. Reads as none (nullptr) once the target has
// been freed at the end of the frame it was destroyed in. Never dangles.
#pragma once

#include <memory>
#include <type_traits>

namespace jw {

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : ptr(target) {
    if (target != nullptr) token = target->LifeToken();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}

  T* Get() const { return token.expired() ? nullptr : ptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return Get() == o.Get(); }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() {
    ptr = nullptr;
    token.reset();
  }

 private:
  T* ptr = nullptr;
  std::weak_ptr<char> token;
};

}  // namespace jw
