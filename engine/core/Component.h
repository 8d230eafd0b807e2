// Base of every behaviour attached to a scene object. The engine calls the hooks:
//   Awake      once, when the object is first active in the hierarchy
//   OnEnable   each time the component becomes enabled on an active object
//   OnDisable  each time that ends (and before OnDestroy)
//   Start      once, before the first Update: in the first frame of the component's scene, or in
//              the frame after it was created during play
//   FixedUpdate every physics step; Update every frame; LateUpdate after all Updates
//   OnDestroy  once, when the component or its object is freed (end of frame)
// Only enabled components on active objects get Start, FixedUpdate, Update and LateUpdate.
#pragma once

#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace jw {

class SceneObject;
class Transform;

class Component : public Object {
 public:
  ~Component() override = default;

  SceneObject* GetSceneObject() const { return sceneObject; }
  Transform& GetTransform() const;

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  bool IsActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Starts a timed sequence owned by this component; it runs at once up to its first wait.
  CoroutineId StartCoroutine(Coroutine routine);
  void StopCoroutine(CoroutineId id);
  void StopAllCoroutines();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}

 private:
  friend class Engine;
  friend class SceneObject;

  SceneObject* sceneObject = nullptr;
  bool enabled = true;
  bool awoken = false;
  bool started = false;
  bool enableNotified = false;  // OnEnable delivered and OnDisable not yet
};

}  // namespace jw
