// Base of a scene component T with one globally reachable instance: found in the scene (first
// T on an active object) or created on first use as a new scene object named after T. The
// lookup runs only while no live instance is known; a destroyed one counts as none.
#pragma once

#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeName.h"

template <class T>
class Singleton : public jw::Component {
 public:
  static T* Instance() {
    std::lock_guard<std::recursive_mutex> lock(_padlock);
    T* current = _instance.Get();
    if (current == nullptr || current->IsDestroyRequested()) {
      current = jw::Engine::Get().FindObjectOfType<T>();
      if (current == nullptr) {
        jw::SceneObject* object = jw::CreateObject(jw::TypeName<T>());
        current = object->AddComponent<T>();
      }
      _instance = current;
    }
    return current;
  }

 private:
  // Recursive: creating T runs its Awake, which may itself ask for Instance.
  static inline std::recursive_mutex _padlock;
  static inline jw::Handle<T> _instance;
};
