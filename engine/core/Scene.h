// A loaded scene: its build index, name and root objects. Scenes are built in code by the
// builder registered for their build index (see SceneManager).
#pragma once

#include <string>
#include <vector>

namespace jw {

class SceneObject;

class Scene {
 public:
  Scene(int index, std::string sceneName) : buildIndex(index), name(std::move(sceneName)) {}
  int BuildIndex() const { return buildIndex; }
  const std::string& Name() const { return name; }
  std::vector<SceneObject*> GetRootObjects() const;

 private:
  int buildIndex;
  std::string name;
};

}  // namespace jw
