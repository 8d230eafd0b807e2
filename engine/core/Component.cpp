/*
 * Forwards a component's requests to its scene object and the engine, and turns a change of the
 * enabled flag into the matching hook.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace jw {

Transform& Component::GetTransform() const { return sceneObject->GetTransform(); }

bool Component::IsActiveAndEnabled() const { return enabled && sceneObject->ActiveInHierarchy(); }

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  // On an inactive object only the flag changes and no hook runs.
  if (!sceneObject->ActiveInHierarchy()) return;
  if (value) {
    Engine::Get().NotifyActivation(this);
  } else if (enableNotified) {
    // Cleared before the hook, so OnDisable answers one delivered OnEnable.
    enableNotified = false;
    OnDisable();
  }
}

CoroutineId Component::StartCoroutine(Coroutine routine) {
  return Engine::Get().StartCoroutine(this, std::move(routine));
}

void Component::StopCoroutine(CoroutineId id) { Engine::Get().StopCoroutine(id); }

void Component::StopAllCoroutines() { Engine::Get().StopCoroutines(this); }

}  // namespace jw
