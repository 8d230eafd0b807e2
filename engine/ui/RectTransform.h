// Rectangle layout of an interface element, laid out inside its parent's rectangle.
//
// The element's rectangle is anchored to a sub-rectangle of the parent (anchorMin..anchorMax,
// fractions of the parent's size). Its size is the anchored span plus sizeDelta; anchoredPosition
// is the pivot's offset from the anchors' reference point. offsetMin/offsetMax are the corners'
// offsets from the anchor corners (a second view of the same values).
//
// The scene object's Transform stays the truth for drawing and hit testing: the layout writes
// the local x and y of the Transform. A position written to the Transform from outside (a move
// tween, a stick following a finger) is adopted as the new anchoredPosition on the next layout
// read, so both ways of moving an element agree. A new rectangle's own values win over
// whatever local position its object had. World space of a screen canvas is screen pixels
// (origin lower left), so GetWorldCorners answers in pixels.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Rect.h"

namespace jw {

class Graphic;
class CanvasGroup;

class RectTransform : public Component {
 public:
  Vector2 AnchorMin() const { return anchorMin; }
  void SetAnchorMin(Vector2 v);
  Vector2 AnchorMax() const { return anchorMax; }
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  Vector2 Pivot() const { return pivot; }
  void SetPivot(Vector2 v);  // keeps the rectangle's corners where they are relative to anchors
  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 v);
  Vector2 SizeDelta() const { return sizeDelta; }
  void SetSizeDelta(Vector2 v);
  Vector2 OffsetMin() const;
  void SetOffsetMin(Vector2 v);
  Vector2 OffsetMax() const;
  void SetOffsetMax(Vector2 v);
  // Fills the parent (anchors 0..1, offsets 0).
  void Stretch();
  // Anchors at one point of the parent with a fixed size at a position.
  void Place(Vector2 anchor, Vector2 size, Vector2 position = {}, Vector2 pivotPoint = {0.5f, 0.5f});

  // The rectangle in this element's local space, relative to its pivot (canvas units).
  Rect GetRect() const;
  // Lower-left, upper-left, upper-right, lower-right, in world space (screen pixels on a canvas).
  std::array<Vector3, 4> GetWorldCorners() const;
  // Axis-aligned bounds of the world corners.
  Rect WorldRect() const;
  // True when the screen point lies inside the (possibly rotated) world rectangle.
  bool ContainsScreenPoint(Vector2 screenPoint) const;
  // The same for a local rectangle of this element, as the Transform stands now.
  bool ContainsScreenPointIn(Vector2 screenPoint, const Rect& localRect) const;

  // The nearest RectTransform on an ancestor, or none.
  RectTransform* ParentRect() const;
  // Brings this element's Transform in line with its layout (and its ancestors first).
  void ApplyLayout() const;
  // The layout pass's step: this element alone, its parent's rectangle already known.
  // Returns this element's rectangle, for its children.
  Rect ApplyLayoutWithin(const Rect& parentRect) const;
  // The rectangle this element would have inside a parent rectangle (local, pivot-relative).
  Rect RectWithin(const Rect& parentRect) const;
  // World corners of a local rectangle of this element, as the Transform stands now.
  std::array<Vector3, 4> WorldCornersOf(const Rect& localRect) const;

  // Tests and the canvas: forget the layout's memory of what it wrote.
  void ResetLayoutMemory() { hasWritten = false; }

  // The graphics and canvas groups on this element's object, in the order they were added, so
  // the draw list and hit tests need not search the object's components. Kept by the
  // components themselves as they wake and are destroyed.
  const std::vector<Graphic*>& Graphics() const { return graphics; }
  const std::vector<CanvasGroup*>& Groups() const { return groups; }
  void Register(Graphic* g);
  void Unregister(Graphic* g);
  void Register(CanvasGroup* g);
  void Unregister(CanvasGroup* g);

 protected:
  void Awake() override;

 private:
  Vector2 AnchorReference(const Rect& parentRect) const;
  Rect ParentRectangle() const;
  void SyncSelf() const;
  void SyncSelf(const Rect& parentRect) const;

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  mutable Vector2 anchoredPosition{};
  Vector2 sizeDelta{100.0f, 100.0f};
  // What the layout last wrote into the Transform, and against which parent rectangle.
  mutable Vector2 lastWritten{};
  mutable Rect lastParentRect{};
  mutable bool hasWritten = false;
  std::vector<Graphic*> graphics;
  std::vector<CanvasGroup*> groups;
};

// The object's RectTransform, added when it has none yet.
RectTransform* RectOf(SceneObject* object);

}  // namespace jw
