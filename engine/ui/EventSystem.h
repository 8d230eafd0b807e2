// Routes this frame's pointer events (jw::Input, written by the backend) to the interface.
//
// Press: the top-most raycast-target graphic under the point (last canvas in draw order, last
// element in the tree) is the element hit; walking up from it, the first object with a pointer
// handler becomes that pointer's press target and gets OnPointerDown. A hit graphic with no
// handler above it still takes the press (that is how panels block what lies under them).
// Drag and release of the pointer go to its press target, wherever the pointer is. The
// release is a click when the element under the release resolves to the same press target.
// A press target that takes no drags (a button) hands a pointer that moves DragThreshold()
// pixels from its press to the nearest object above it that takes drags (a scroll view): the
// button hears a release (no click), and that object gets the drag, measured from the press
// point, and every later drag and the release.
// A second press of a pointer id that is still down first releases the old press (no click).
// A press target that is destroyed, hidden, disabled, on a disabled canvas or under a canvas
// group that stops interaction while held loses the pointer before the next event is routed:
// one that is still shown gets OnPointerUp (no click), a hidden one learns it from OnDisable.
// Hit tests use the tree as last laid out (the UiSystem lays it out just before routing).
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"

namespace jw {

class Graphic;

class EventSystem {
 public:
  // Delivers the events in order (the UiSystem calls this from its early frame hook).
  void Process(const std::vector<PointerEvent>& events);
  void Process(const PointerEvent& e);

  // The top-most raycast-target graphic under the point, or none.
  Graphic* RaycastTop(Vector2 screenPoint) const;
  // The object that would receive a press at the point, or none.
  SceneObject* PressTargetAt(Vector2 screenPoint) const;
  // The press target a held pointer is bound to, or none (also none when that pointer is up).
  SceneObject* PressTargetOf(int pointerId) const;
  bool IsPointerDown(int pointerId) const { return pointers.count(pointerId) != 0; }
  // True when a held pointer pressed on the interface (desktop controls leave it alone).
  bool IsPointerOverUi(int pointerId) const;
  // Pixels a pointer moves before a press on a button becomes a drag of what holds it.
  float DragThreshold() const { return dragThreshold; }
  void SetDragThreshold(float pixels) { dragThreshold = pixels; }
  // Forget every held pointer without sending releases (tests, scene change).
  void Reset() { pointers.clear(); }

  // The back key went down this frame (Escape, the phone's back button, a gamepad's back).
  // False while a back-key holder is active: what lies under a full-screen layer must not hear it.
  bool BackPressed() const;
  // A full-screen layer (an advert, the consent form) takes the back key whenever `holder` is
  // active in the hierarchy; of several active holders the highest `order` has it. Only
  // BackPressedFor(that holder) then sees the key. Who holds it is settled at the first look in
  // a frame and kept for that frame. A destroyed holder drops out by itself.
  void AddBackKeyHolder(SceneObject* holder, int order);
  bool BackPressedFor(const SceneObject* holder) const;
  // The active holder with the highest order, or none.
  SceneObject* BackKeyHolder() const;

 private:
  struct PointerState {
    Handle<SceneObject> pressTarget;
    bool hitUi = false;
    Vector2 pressPosition;
    Vector2 lastPosition;
  };

  void ReleaseLostPresses();
  void LetGoIfLost(int pointerId, PointerState& s);
  void Press(const PointerEvent& e);
  void Drag(const PointerEvent& e);
  void Release(const PointerEvent& e, bool allowClick);

  struct BackKeyHolderEntry {
    Handle<SceneObject> holder;
    int order = 0;
  };

  void RefreshBackKeyHolder() const;

  std::unordered_map<int, PointerState> pointers;
  float dragThreshold = 12.0f;
  mutable std::vector<BackKeyHolderEntry> backKeyHolders;
  mutable long long heldFrame = -1;
  mutable Handle<SceneObject> backKeyHolder;
  mutable bool backKeyHeld = false;
};

}  // namespace jw
