// Position, rotation and scale of a scene object, relative to its parent. Every scene object
// owns exactly one. World values are derived through the parent chain and cached until a local
// value of this transform or of an ancestor changes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace jw {

class SceneObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(SceneObject* owner) : sceneObject(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject* GetSceneObject() const { return sceneObject; }

  // Local pose, relative to the parent.
  Vector3 LocalPosition() const { return localPosition; }
  void SetLocalPosition(Vector3 p);
  Quaternion LocalRotation() const { return localRotation; }
  void SetLocalRotation(Quaternion q);
  Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
  Vector3 LocalScale() const { return localScale; }
  void SetLocalScale(Vector3 s);

  // World pose.
  Vector3 Position() const;
  void SetPosition(Vector3 p);
  Quaternion Rotation() const;
  void SetRotation(Quaternion q);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  Vector3 LossyScale() const;
  void SetPositionAndRotation(Vector3 p, Quaternion q);

  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

  void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::Up());
  void LookAt(const Transform& target, Vector3 worldUp = Vector3::Up()) { LookAt(target.Position(), worldUp); }
  void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
  void Translate(Vector3 delta, Space relativeTo = Space::Self);

  const Matrix4x4& LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
  Vector3 TransformPoint(Vector3 p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return WorldToLocalMatrix().MultiplyPoint3x4(p); }
  Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(Rotation()) * d; }

  // Hierarchy. worldPositionStays keeps the world pose across the change.
  Transform* Parent() const { return parent; }
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children.size()); }
  Transform* GetChild(int index) const { return children.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& Children() const { return children; }
  bool IsChildOf(const Transform& ancestor) const;
  Transform* Root();
  // Direct child by name, or a path "a/b/c" of names.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // Bumped whenever the world matrix may have changed (colliders cache on it).
  unsigned Version() const;
  // Changes of any transform so far (the physics broad phase refreshes its boxes when this moves).
  static uint64_t ChangeCount();

 private:
  friend class Engine;
  void MarkDirty();
  // Unhooks this transform from its parent without touching anything else (objects being freed).
  void DetachFromParent();

  SceneObject* sceneObject;
  Transform* parent = nullptr;
  std::vector<Transform*> children;
  Vector3 localPosition{};
  Quaternion localRotation{};
  Vector3 localScale{1.0f, 1.0f, 1.0f};
  mutable Matrix4x4 worldMatrix{};
  mutable bool worldDirty = true;
  unsigned version = 1;
};

}  // namespace jw
