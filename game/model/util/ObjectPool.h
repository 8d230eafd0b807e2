// Keeps copies of one template alive and hands them out and back, so list rows and flying coins
// are not created and destroyed during play. The pool never destroys a copy and has no upper
// size; the most recently returned copy is handed out first.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

template <class T>
class ObjectPool {
 public:
  ObjectPool(jw::TemplateOf<T> _template, int _initialSize, jw::Transform* _parentTransform)
      : template_(std::move(_template)), parentTransform(_parentTransform) {
    pool.reserve(static_cast<size_t>(std::max(_initialSize, 0)));
    for (int i = 0; i < _initialSize; ++i) {
      T* copy = template_.Instantiate(parentTransform);
      if (copy == nullptr) continue;
      copy->GetSceneObject()->SetActive(false);
      pool.emplace_back(copy);
    }
  }

  // A pooled copy comes back inactive; a new one has the template's active state.
  T* Get() {
    Prune();
    T* copy = nullptr;
    if (!pool.empty()) {
      copy = pool.front().Get();
      pool.erase(pool.begin());
    } else {
      copy = template_.Instantiate(parentTransform);
      if (copy == nullptr) return nullptr;
    }
    reservedItems.emplace_back(copy);
    return copy;
  }

  std::vector<T*> GetActiveObjects() const {
    std::vector<T*> out;
    out.reserve(reservedItems.size());
    for (const auto& h : reservedItems) {
      if (T* t = h.Get()) out.push_back(t);
    }
    return out;
  }

  void Return(T* _obj) {
    if (_obj == nullptr) return;
    _obj->GetSceneObject()->SetActive(false);
    auto it = std::find_if(reservedItems.begin(), reservedItems.end(), [&](const auto& h) { return h.Get() == _obj; });
    if (it != reservedItems.end()) reservedItems.erase(it);
    pool.insert(pool.begin(), jw::Handle<T>(_obj));
    _obj->GetTransform().SetParent(parentTransform, true);
  }

  // Copies keep whatever parent they have now (unlike Return).
  void ReturnAll() {
    for (const auto& h : reservedItems) {
      T* t = h.Get();
      if (t == nullptr) continue;
      t->GetSceneObject()->SetActive(false);
      pool.insert(pool.begin(), h);
    }
    reservedItems.clear();
  }

  size_t IdleCount() const { return pool.size(); }

 private:
  // Copies destroyed with their parent are forgotten rather than handed out dead.
  void Prune() {
    pool.erase(std::remove_if(pool.begin(), pool.end(), [](const auto& h) { return !h; }), pool.end());
  }

  jw::TemplateOf<T> template_;  // "template" is a C++ keyword
  std::vector<jw::Handle<T>> pool;
  std::vector<jw::Handle<T>> reservedItems;
  jw::Transform* parentTransform;
};
