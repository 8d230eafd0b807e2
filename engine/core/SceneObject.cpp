/*
 * Keeps each object's effective active state and scene in step with the hierarchy.
 * activeInHierarchy caches the object's own flag combined with its parent's; SetActive and
 * reparenting both recompute it through PropagateActive, which notifies the engine for the
 * components and then walks down the children.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Engine.h"

namespace jw {

SceneObject::SceneObject(std::string objectName) : name(std::move(objectName)) {}

SceneObject::~SceneObject() = default;

Scene* SceneObject::GetScene() const { return scene; }

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // The owner link and the ownership are both in place before the engine hears of the component.
  raw->sceneObject = this;
  components.push_back(std::move(component));
  Engine& engine = Engine::Get();
  engine.RegisterComponent(raw);
  if (activeInHierarchy) engine.NotifyActivation(raw);
}

void SceneObject::SetActive(bool value) {
  if (activeSelf == value) return;
  activeSelf = value;
  const Transform* p = transform.Parent();
  // Under an inactive parent only activeSelf changes; the effective state stays false and no
  // component is notified.
  PropagateActive(p == nullptr || p->GetSceneObject()->activeInHierarchy);
}

void SceneObject::PropagateActive(bool parentActive) {
  const bool now = parentActive && activeSelf;
  // Descendants depend on this object only through this value, so an unchanged result ends the
  // walk here.
  if (now == activeInHierarchy) return;
  activeInHierarchy = now;
  Engine& engine = Engine::Get();
  // Index loop: a hook may add components to this object.
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (now) {
      engine.NotifyActivation(c);
    } else {
      engine.NotifyDeactivation(c);
    }
  }
  // Iterates a copy, because a hook may reparent children and so change the live list.
  const std::vector<Transform*> kids = transform.Children();
  for (Transform* child : kids) child->GetSceneObject()->PropagateActive(now);
}

void SceneObject::OnParentChanged() {
  const Transform* p = transform.Parent();
  if (p == nullptr) return;  // an object taken out to the root stays in its scene
  Scene* newScene = p->GetSceneObject()->scene;
  // Stamps the whole subtree, since every object holds its own scene pointer.
  std::vector<SceneObject*> stack{this};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->scene = newScene;
    for (Transform* c : o->transform.Children()) stack.push_back(c->GetSceneObject());
  }
}

void SceneObject::OnHierarchyActiveMaybeChanged(bool) {
  const Transform* p = transform.Parent();
  PropagateActive(p == nullptr || p->GetSceneObject()->activeInHierarchy);
}

}  // namespace jw
