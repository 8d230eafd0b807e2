// What the event system tells interface components about a pointer (the mouse is pointer 0,
// touches 1, 2, ...). A component takes part by also deriving from one or more handler
// interfaces; the event system finds the handler by walking up from the graphic that was hit.
// The element that received a pointer's press receives that pointer's drags and its release,
// wherever the pointer goes; a click follows when the release lands on the same element.
#pragma once

#include "engine/math/Vector2.h"

namespace jw {

class SceneObject;

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;       // screen pixels, origin lower left
  Vector2 pressPosition;  // where this pointer pressed
  Vector2 delta;          // movement since the previous event of this pointer
  SceneObject* pressTarget = nullptr;  // the element that got the press (valid during the call)
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};

}  // namespace jw
