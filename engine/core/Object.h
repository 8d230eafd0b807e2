// Base of everything that lives in a scene (scene objects and components). Each carries a
// life token; Handle<T> watches it, so a handle reads as none once the object is freed.
#pragma once

#include <memory>
#include <string>

namespace jw {

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  const std::shared_ptr<char>& LifeToken() const { return lifeToken; }
  // True between Destroy() and the end of the frame that frees it.
  bool IsDestroyRequested() const { return destroyRequested; }

 protected:
  friend class Engine;
  bool destroyRequested = false;

 private:
  std::shared_ptr<char> lifeToken = std::make_shared<char>(0);
};

}  // namespace jw
