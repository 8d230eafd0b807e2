/*
 * Finds a scene's roots by filtering the engine's root objects on their scene pointer.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"

namespace jw {

std::vector<SceneObject*> Scene::GetRootObjects() const {
  std::vector<SceneObject*> roots;
  for (SceneObject* o : Engine::Get().FindRoots()) {
    if (o->GetScene() == this) roots.push_back(o);
  }
  return roots;
}

}  // namespace jw
