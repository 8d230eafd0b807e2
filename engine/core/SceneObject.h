// A named node of a scene: an own active flag, a layer, one transform and a list of components.
// Created through Engine::CreateObject or a Template; freed at the end of the frame it is
// destroyed in (with all its children).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace jw {

class Scene;

// Layers the engine knows by number.
namespace Layers {
constexpr int Default = 0;
constexpr int IgnoreRaycast = 2;
constexpr int UI = 5;
}  // namespace Layers

class SceneObject : public Object {
 public:
  explicit SceneObject(std::string objectName);
  ~SceneObject() override;

  const std::string& Name() const { return name; }
  void SetName(std::string n) { name = std::move(n); }

  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  void SetActive(bool value);

  int Layer() const { return layer; }
  void SetLayer(int value) { layer = value; }

  Transform& GetTransform() { return transform; }
  const Transform& GetTransform() const { return transform; }
  Scene* GetScene() const;

  // The component is constructed before it is attached, so its constructor runs before sceneObject
  // is set. This object owns the component; the returned pointer is only a view of it.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AttachComponent(std::move(owned));
    return raw;
  }
  // Returns the first match in attachment order. The dynamic_cast also lets T be a base class or
  // interface of the component.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components) {
      // A component waiting to be freed is still in the list but no longer counts as present.
      if (c->IsDestroyRequested()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;

  void AttachComponent(std::unique_ptr<Component> component);
  void OnParentChanged();
  void OnHierarchyActiveMaybeChanged(bool wasActive);
  void PropagateActive(bool parentActive);

  std::string name;
  // The object's own switch, kept even while an inactive parent overrides it.
  bool activeSelf = true;
  // Cached result of activeSelf and all ancestors. Change it only through PropagateActive, or
  // components miss their notifications.
  bool activeInHierarchy = true;
  int layer = Layers::Default;
  // Held by value, so it lives exactly as long as the object, and the pointers that parent and
  // children keep to it stay valid for that time.
  Transform transform{this};
  // In attachment order, which decides what GetComponent finds first. Growing the vector moves the
  // owning pointers, not the components.
  std::vector<std::unique_ptr<Component>> components;
  Scene* scene = nullptr;  // meaningful on roots; children use their root's
};

// Defined here rather than with Component because it needs the complete SceneObject.
template <class T>
T* Component::GetComponent() const {
  return sceneObject->GetComponent<T>();
}

// Searches depth first, starting with this object. If the first child has a match deep in its
// subtree, that one wins over a match directly on the second child.
template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  // Nothing below an inactive object can be active in the hierarchy, so the whole subtree is
  // skipped.
  if (!includeInactive && !activeInHierarchy) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* c : transform.Children()) {
    if (T* t = c->GetSceneObject()->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

// Appends to out without clearing it, parents before their children, so results of several calls
// can be gathered in one vector.
template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy) return;
  for (const auto& c : components) {
    if (c->IsDestroyRequested()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  for (Transform* c : transform.Children()) c->GetSceneObject()->GetComponentsInChildren<T>(out, includeInactive);
}

// Starts with this object and climbs to the root; the nearest match wins, whether or not its
// object is active.
template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const Transform* t = &transform; t != nullptr; t = t->Parent()) {
    if (T* found = t->GetSceneObject()->GetComponent<T>()) return found;
  }
  return nullptr;
}

}  // namespace jw
