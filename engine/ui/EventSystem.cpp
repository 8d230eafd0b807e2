#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiSystem.h"

namespace jw {

namespace {

bool HasHandler(const SceneObject* o) {
  for (const auto& c : o->Components()) {
    if (c->IsDestroyRequested() || !c->Enabled()) continue;
    Component* comp = c.get();
    if (dynamic_cast<IPointerDownHandler*>(comp) || dynamic_cast<IDragHandler*>(comp) ||
        dynamic_cast<IPointerUpHandler*>(comp) || dynamic_cast<IPointerClickHandler*>(comp))
      return true;
  }
  return false;
}

bool TakesDrags(const SceneObject* o) {
  for (const auto& c : o->Components()) {
    if (!c->IsDestroyRequested() && c->Enabled() && dynamic_cast<IDragHandler*>(c.get()) != nullptr) return true;
  }
  return false;
}

// The nearest object above `o` that takes drags, or none.
SceneObject* DragTakerAbove(const SceneObject* o) {
  for (Transform* t = o->GetTransform().Parent(); t != nullptr; t = t->Parent()) {
    if (TakesDrags(t->GetSceneObject())) return t->GetSceneObject();
  }
  return nullptr;
}

// The receiving object for a hit: the first one up the tree with a handler, else the hit itself.
SceneObject* ResolveTarget(Graphic* hit) {
  if (hit == nullptr) return nullptr;
  for (Transform* t = &hit->GetTransform(); t != nullptr; t = t->Parent()) {
    if (HasHandler(t->GetSceneObject())) return t->GetSceneObject();
  }
  return hit->GetSceneObject();
}

// Calls `fn` on every live, enabled handler of type H on the object (in component order).
template <class H, class F>
void Send(const Handle<SceneObject>& target, F&& fn) {
  SceneObject* o = target.Get();
  if (o == nullptr || o->IsDestroyRequested() || !o->ActiveInHierarchy()) return;
  std::vector<Handle<Component>> receivers;
  for (const auto& c : o->Components()) {
    if (!c->IsDestroyRequested() && c->Enabled() && dynamic_cast<H*>(c.get()) != nullptr) receivers.emplace_back(c.get());
  }
  for (const auto& h : receivers) {
    // A handler may disable or destroy the others; re-check each before calling.
    Component* c = h.Get();
    if (c == nullptr || c->IsDestroyRequested() || !c->Enabled() || !o->ActiveInHierarchy()) continue;
    fn(*dynamic_cast<H*>(c));
  }
}

// Whether this object's enabled canvas groups let presses through (and if one stops the walk).
bool OwnGroupsBlock(const RectTransform* rect, bool& resets) {
  bool blocks = true;
  resets = false;
  if (rect == nullptr) return blocks;
  for (const CanvasGroup* g : rect->Groups()) {
    if (!g->Enabled() || g->IsDestroyRequested()) continue;
    blocks = blocks && g->BlocksRaycasts();
    if (g->IgnoreParentGroups()) resets = true;
  }
  return blocks;
}

// Depth-first in draw order; the last hit wins, so the result is the top-most graphic. The
// parent's rectangle and the groups' verdict are handed down, so nothing walks back up.
void CollectHit(Transform& t, const Rect& parentRect, bool parentBlocks, Vector2 p, Graphic*& best) {
  SceneObject* o = t.GetSceneObject();
  if (!o->ActiveInHierarchy()) return;
  const RectTransform* rect = o->GetComponent<RectTransform>();
  const Rect own = rect != nullptr ? rect->RectWithin(parentRect) : Rect{};
  bool resets = false;
  const bool ownBlocks = OwnGroupsBlock(rect, resets);
  const bool blocks = (resets || parentBlocks) && ownBlocks;
  if (blocks && rect != nullptr) {
    bool inside = false;
    bool tested = false;
    for (Graphic* g : rect->Graphics()) {
      if (!g->RaycastTarget() || !g->Enabled() || g->IsDestroyRequested()) continue;
      if (!tested) {
        inside = rect->ContainsScreenPointIn(p, own);
        tested = true;
      }
      if (inside) best = g;
    }
  }
  for (Transform* child : t.Children()) CollectHit(*child, own, blocks, p, best);
}

// Whether a held press target can still take its pointer: alive, shown, with an enabled
// handler, on an enabled canvas, and neither made non-interactable nor see-through by a canvas
// group.
bool CanTakePointer(const SceneObject* o) {
  if (o == nullptr || o->IsDestroyRequested() || !o->ActiveInHierarchy() || !HasHandler(o)) return false;
  for (const Transform* t = &o->GetTransform(); t != nullptr; t = t->Parent()) {
    if (const Canvas* c = t->GetSceneObject()->GetComponent<Canvas>(); c != nullptr && !c->Enabled()) return false;
  }
  return CanvasGroup::EffectiveInteractable(o) && CanvasGroup::EffectiveBlocksRaycasts(o);
}

}  // namespace

Graphic* EventSystem::RaycastTop(Vector2 screenPoint) const {
  Graphic* best = nullptr;
  for (Canvas* canvas : UiSystem::Get().CanvasesInDrawOrder()) {
    if (!canvas->IsRootCanvas()) continue;
    CollectHit(canvas->GetTransform(), Rect{}, true, screenPoint, best);
  }
  return best;
}

SceneObject* EventSystem::PressTargetAt(Vector2 screenPoint) const { return ResolveTarget(RaycastTop(screenPoint)); }

SceneObject* EventSystem::PressTargetOf(int pointerId) const {
  const auto it = pointers.find(pointerId);
  return it == pointers.end() ? nullptr : it->second.pressTarget.Get();
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
  const auto it = pointers.find(pointerId);
  return it != pointers.end() && it->second.hitUi;
}

bool EventSystem::BackPressed() const {
  RefreshBackKeyHolder();
  return !backKeyHeld && Engine::Get().Service<Input>().BackPressed();
}

void EventSystem::AddBackKeyHolder(SceneObject* holder, int order) {
  if (holder == nullptr) return;
  for (const BackKeyHolderEntry& e : backKeyHolders) {
    if (e.holder.Get() == holder) return;
  }
  backKeyHolders.push_back({Handle<SceneObject>(holder), order});
  heldFrame = -1;  // look again
}

void EventSystem::RefreshBackKeyHolder() const {
  // Decided once a frame: a layer that closes on this frame's back key still has it for the
  // rest of the frame, so the key cannot fall through to what the layer uncovers.
  const long long frame = Time::FrameCount();
  if (frame == heldFrame) return;
  heldFrame = frame;
  std::erase_if(backKeyHolders, [](const BackKeyHolderEntry& e) { return e.holder.Get() == nullptr; });
  SceneObject* best = nullptr;
  int bestOrder = 0;
  for (const BackKeyHolderEntry& e : backKeyHolders) {
    SceneObject* o = e.holder.Get();
    if (!o->ActiveInHierarchy() || (best != nullptr && e.order < bestOrder)) continue;
    best = o;
    bestOrder = e.order;
  }
  backKeyHolder = best;
  backKeyHeld = best != nullptr;
}

SceneObject* EventSystem::BackKeyHolder() const {
  RefreshBackKeyHolder();
  return backKeyHolder.Get();
}

bool EventSystem::BackPressedFor(const SceneObject* holder) const {
  RefreshBackKeyHolder();
  return holder != nullptr && backKeyHeld && backKeyHolder.Get() == holder && Engine::Get().Service<Input>().BackPressed();
}

void EventSystem::Process(const std::vector<PointerEvent>& events) {
  ReleaseLostPresses();
  for (const PointerEvent& e : events) Process(e);
}

void EventSystem::ReleaseLostPresses() {
  for (auto& [id, s] : pointers) LetGoIfLost(id, s);
}

void EventSystem::LetGoIfLost(int pointerId, PointerState& s) {
  SceneObject* o = s.pressTarget.Get();
  if (o == nullptr || CanTakePointer(o)) return;
  // A control hidden, disabled or made non-interactable while held lets go now: the release
  // would otherwise go nowhere and the control would stay held. A hidden or disabled one was
  // told by OnDisable; one that is still shown hears a release (never a click). The pointer
  // stays down but holds nothing.
  const Handle<SceneObject> target = s.pressTarget;
  s.pressTarget = nullptr;
  if (o->IsDestroyRequested() || !o->ActiveInHierarchy()) return;
  const PointerEventData data{pointerId, s.lastPosition, s.pressPosition, {}, o};
  Send<IPointerUpHandler>(target, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
}

void EventSystem::Process(const PointerEvent& e) {
  if (const auto it = pointers.find(e.pointerId); it != pointers.end()) LetGoIfLost(e.pointerId, it->second);
  switch (e.phase) {
    case PointerPhase::Press: Press(e); break;
    case PointerPhase::Drag: Drag(e); break;
    case PointerPhase::Release: Release(e, true); break;
  }
}

void EventSystem::Press(const PointerEvent& e) {
  if (pointers.count(e.pointerId) != 0) Release(e, false);
  Graphic* hit = RaycastTop(e.position);
  PointerState state;
  state.hitUi = hit != nullptr;
  state.pressTarget = ResolveTarget(hit);
  state.pressPosition = e.position;
  state.lastPosition = e.position;
  pointers[e.pointerId] = state;
  PointerEventData data{e.pointerId, e.position, e.position, {}, state.pressTarget.Get()};
  Send<IPointerDownHandler>(state.pressTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::Drag(const PointerEvent& e) {
  auto it = pointers.find(e.pointerId);
  if (it == pointers.end()) return;  // a drag without a press (the press landed before we ran)
  Vector2 delta = e.position - it->second.lastPosition;
  SceneObject* held = it->second.pressTarget.Get();
  if (held != nullptr && !TakesDrags(held) && (e.position - it->second.pressPosition).Magnitude() >= dragThreshold) {
    SceneObject* taker = DragTakerAbove(held);
    if (taker != nullptr && CanTakePointer(taker)) {
      const Handle<SceneObject> old = it->second.pressTarget;
      it->second.pressTarget = taker;
      const PointerEventData up{e.pointerId, it->second.lastPosition, it->second.pressPosition, {}, held};
      Send<IPointerUpHandler>(old, [&](IPointerUpHandler& h) { h.OnPointerUp(up); });
      it = pointers.find(e.pointerId);  // the handler may have changed what is held
      if (it == pointers.end()) return;
      delta = e.position - it->second.pressPosition;  // the taker follows the pointer from its press
    }
  }
  PointerState& s = it->second;
  const PointerEventData data{e.pointerId, e.position, s.pressPosition, delta, s.pressTarget.Get()};
  s.lastPosition = e.position;
  const Handle<SceneObject> target = s.pressTarget;
  Send<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(const PointerEvent& e, bool allowClick) {
  const auto it = pointers.find(e.pointerId);
  if (it == pointers.end()) return;
  const PointerState s = it->second;
  pointers.erase(it);
  const PointerEventData data{e.pointerId, e.position, s.pressPosition, e.position - s.lastPosition, s.pressTarget.Get()};
  Send<IPointerUpHandler>(s.pressTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  if (!allowClick || s.pressTarget.Get() == nullptr) return;
  if (PressTargetAt(e.position) != s.pressTarget.Get()) return;
  Send<IPointerClickHandler>(s.pressTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

}  // namespace jw
