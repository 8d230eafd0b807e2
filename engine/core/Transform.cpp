/*
 * Treats the local pose as the source and derives world values through the parent chain. Only the
 * world matrix is cached: a local change ends in MarkDirty, which flags the subtree, and
 * LocalToWorldMatrix rebuilds on the next read. World setters convert into the parent's space and
 * then use the local setters. SetParent also passes the change on to the SceneObject, which
 * updates its scene and active state.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <atomic>

#include "engine/core/SceneObject.h"

namespace jw {

namespace {
// Shared by all transforms. Relaxed order is enough because the counter orders no other data.
std::atomic<uint64_t> transformChanges{0};
}  // namespace

uint64_t Transform::ChangeCount() { return transformChanges.load(std::memory_order_relaxed); }

void Transform::MarkDirty() {
  // Children are marked even if this one already was: versions must move for every descendant.
  worldDirty = true;
  ++version;
  // Counts once per transform reached: moving a parent with two leaf children adds 3.
  transformChanges.fetch_add(1, std::memory_order_relaxed);
  for (Transform* c : children) c->MarkDirty();
}

unsigned Transform::Version() const { return version; }

void Transform::DetachFromParent() {
  if (parent == nullptr) return;
  auto& siblings = parent->children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent = nullptr;
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition = p;
  MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
  // Normalizing on each store keeps rounding errors from piling up over repeated rotations.
  localRotation = q.Normalized();
  MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
  localScale = s;
  MarkDirty();
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
  if (worldDirty) {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
    // The recursive call refreshes stale ancestors first. The parent's matrix stands on the left,
    // so the local transform is applied before it.
    worldMatrix = parent != nullptr ? parent->LocalToWorldMatrix() * local : local;
    worldDirty = false;
  }
  return worldMatrix;
}

Vector3 Transform::Position() const {
  if (parent == nullptr) return localPosition;
  // The local position is expressed in the parent's space, so the parent's matrix maps it, not
  // this transform's own.
  return parent->LocalToWorldMatrix().MultiplyPoint3x4(localPosition);
}

void Transform::SetPosition(Vector3 p) {
  SetLocalPosition(parent == nullptr ? p : parent->InverseTransformPoint(p));
}

Quaternion Transform::Rotation() const {
  return parent == nullptr ? localRotation : (parent->Rotation() * localRotation).Normalized();
}

void Transform::SetRotation(Quaternion q) {
  // World rotation is parent times local, so the parent's inverse on the left gives the local one.
  SetLocalRotation(parent == nullptr ? q : Quaternion::Inverse(parent->Rotation()) * q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::LossyScale() const {
  if (parent == nullptr) return localScale;
  // Multiplies axis by axis and ignores rotation: a parent at (2,1,1) and a local (3,1,1) give
  // (6,1,1).
  return Vector3::Scale(parent->LossyScale(), localScale);
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
  const Vector3 dir = worldTarget - Position();
  // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
  // was.
  if (dir.SqrMagnitude() < 1.0e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
  const Quaternion r = Quaternion::Euler(eulerDegrees);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world axes.
    SetLocalRotation(localRotation * r);
  } else {
    SetRotation(r * Rotation());
  }
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
  // Self follows the object's rotation but not its scale, so a delta of length 2 moves it 2 world
  // units.
  SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent) return;
  // Refuse cycles: a transform cannot go under itself or one of its descendants.
  for (Transform* t = newParent; t != nullptr; t = t->parent) {
    if (t == this) return;
  }
  // Must be read while the old parent is still linked, since all three are derived through it.
  const Vector3 worldPos = Position();
  const Quaternion worldRot = Rotation();
  const Vector3 worldScale = LossyScale();
  const bool wasActive = sceneObject->ActiveInHierarchy();

  if (parent != nullptr) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent = newParent;
  if (parent != nullptr) parent->children.push_back(this);
  sceneObject->OnParentChanged();

  if (worldPositionStays) {
    localPosition = parent == nullptr ? worldPos : parent->InverseTransformPoint(worldPos);
    localRotation = parent == nullptr ? worldRot : (Quaternion::Inverse(parent->Rotation()) * worldRot).Normalized();
    if (parent == nullptr) {
      localScale = worldScale;
    } else {
      const Vector3 ps = parent->LossyScale();
      // A world scale of 6 under a parent scale of 2 becomes 3. An axis the parent flattens to 0
      // gets 0 instead of a division by zero.
      localScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                    ps.z != 0 ? worldScale.z / ps.z : 0};
    }
  }
  // Needed even when the local pose is kept, because a new parent changes the world matrix of the
  // whole subtree.
  MarkDirty();
  // Comes last, so activation hooks see the final parent and pose.
  sceneObject->OnHierarchyActiveMaybeChanged(wasActive);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent) {
    if (t == &ancestor) return true;
  }
  return false;
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent != nullptr) t = t->parent;
  return t;
}

Transform* Transform::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* c : children) {
    // Siblings may share a name: for "arm/hand", if the first "arm" has no "hand", the search goes
    // on to the next "arm".
    if (c->sceneObject->Name() == head) {
      if (slash == std::string_view::npos) return c;
      if (Transform* found = c->Find(path.substr(slash + 1))) return found;
    }
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  if (parent == nullptr) return 0;
  const auto& s = parent->children;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parent == nullptr) return;
  auto& s = parent->children;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // This transform is already out of the list, so with four siblings the valid range is 0 to 3,
  // and 3 puts it last.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  // The full count is one past the last index; the clamp in SetSiblingIndex brings it back.
  if (parent != nullptr) SetSiblingIndex(static_cast<int>(parent->children.size()));
}

}  // namespace jw
