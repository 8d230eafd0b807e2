// Controls a whole sub-tree of the interface: its alpha multiplies every graphic below it,
// interactable false makes every button below it ignore clicks, and blocksRaycasts false lets
// presses pass through the sub-tree to whatever lies under it. Nested groups combine
// (alphas multiply; one false wins), unless a group ignores its parents.
#pragma once

#include "engine/core/Component.h"

namespace jw {

class SceneObject;

class CanvasGroup : public Component {
 public:
  float Alpha() const { return alpha; }
  void SetAlpha(float v);
  bool Interactable() const { return interactable; }
  void SetInteractable(bool v) { interactable = v; }
  bool BlocksRaycasts() const { return blocksRaycasts; }
  void SetBlocksRaycasts(bool v) { blocksRaycasts = v; }
  bool IgnoreParentGroups() const { return ignoreParentGroups; }
  void SetIgnoreParentGroups(bool v) { ignoreParentGroups = v; }

  // Combined over the object and its ancestors (enabled groups only).
  static float EffectiveAlpha(const SceneObject* object);
  static bool EffectiveInteractable(const SceneObject* object);
  static bool EffectiveBlocksRaycasts(const SceneObject* object);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

}  // namespace jw
